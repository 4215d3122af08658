#include "widgets/received_icon_provider.h"

#include "diagnostics/logging/logging.h"
#include "widgets/received_icon.h"

#include <QMetaObject>

namespace {

// Past this many icons the record of logged ones starts again, so that a
// stream of distinct broken icons cannot grow it without end.
constexpr qsizetype maximumReported = 4096;

} // namespace

ReceivedIconProvider::ReceivedIconProvider()
    : QQuickImageProvider(QQuickImageProvider::Image)
{
}

QImage ReceivedIconProvider::requestImage(const QString &id, QSize *size, const QSize &requestedSize)
{
    const auto bytes = QByteArray::fromBase64Encoding(id.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    ReceivedIcon icon = bytes ? ReceivedIcon::decode(*bytes, requestedSize)
                              : ReceivedIcon{QImage(), QStringLiteral("its data is not Base64")};
    if (!icon.problem.isEmpty()) {
        reportOnce(id, icon.problem);
    }
    if (size) {
        *size = icon.image.size();
    }
    return icon.image;
}

void ReceivedIconProvider::reportOnce(const QString &id, const QString &problem)
{
    const size_t hash = qHash(id);
    {
        const QMutexLocker lock(&m_mutex);
        if (m_reported.contains(hash)) {
            return;
        }
        if (m_reported.size() >= maximumReported) {
            m_reported.clear();
        }
        m_reported.insert(hash);
    }
    // The log belongs to the UI thread; this runs on Qt's image loading
    // threads as well.
    QMetaObject::invokeMethod(this, [problem] { logger().w(QStringLiteral("Icon not shown: ") + problem); });
}
