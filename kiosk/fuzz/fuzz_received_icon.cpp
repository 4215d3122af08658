// libFuzzer target: icon bytes from the daemon through the icon check and
// decoder. Findings besides crashes and undefined behaviour: a picture
// decoded from bytes that announce no raster format, one larger than the
// pixel cap or than the size it is shown at, and a refusal without a reason.

#include "widgets/raster_image_format.h"
#include "widgets/received_icon.h"

#include <QCoreApplication>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void finding(const char *what)
{
    fprintf(stderr, "finding: %s\n", what);
    abort();
}

} // namespace

// Qt's image readers are plugins found through the application object.
extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QSize shown(64, 64);
    const ReceivedIcon icon = ReceivedIcon::decode(bytes, shown);
    if (icon.image.isNull()) {
        if (icon.problem.isEmpty()) {
            finding("an icon refused without a reason");
        }
        return 0;
    }
    if (rasterImageFormat(bytes).isEmpty()) {
        finding("a picture decoded from bytes that announce no raster format");
    }
    if (qint64(icon.image.width()) * icon.image.height() > ReceivedIcon::maximumPixels
        || icon.image.width() > shown.width() || icon.image.height() > shown.height()) {
        finding("a picture larger than the cap or than it is shown");
    }
    return 0;
}
