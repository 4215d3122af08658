// libFuzzer target: what a later start hands the running kiosk. The link
// parser reads a started link; the single-instance reader reads a line from
// the channel. Findings besides crashes and undefined behaviour: a link
// taken that is too long, of another scheme or without a usable id, and a
// call taken that a later start does not send, or that reads back otherwise
// once written again.

#include "navigation/deep_link.h"
#include "services/single_instance_channel.h"

#include <QString>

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

void checkLink(const QString &text)
{
    const std::optional<DeepLink> link = DeepLink::parse(text);
    if (!link) {
        return;
    }
    if (text.size() > DeepLink::maxLength || !DeepLink::looksLikeLink(text)) {
        finding("a link taken that is too long or of another scheme");
    }
    const bool hasId = link->page != DeepLink::Page::deviceInfo;
    if (hasId != (link->id > 0)) {
        finding("a page taken without its id, or an id where none belongs");
    }
}

void checkCall(const QByteArray &line)
{
    const std::optional<SingleInstanceChannel::Message> message = SingleInstanceChannel::decode(line);
    if (!message || !SingleInstanceChannel::isCallOfALaterStart(*message)) {
        return;
    }
    const QStringList calls{"showMainWindow", "openDeepLink", "setLanguage"};
    if (!calls.contains(message->method)) {
        finding("a call taken that a later start does not send");
    }
    const QByteArray written = SingleInstanceChannel::encode(*message);
    if (written.count('\n') != 1 || !written.endsWith('\n')) {
        finding("a call written again is not one line");
    }
    const std::optional<SingleInstanceChannel::Message> again = SingleInstanceChannel::decode(written.trimmed());
    if (!again || again->method != message->method || again->argument != message->argument) {
        finding("a call reads back otherwise once written again");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    checkLink(QString::fromUtf8(bytes));
    checkCall(bytes);
    return 0;
}
