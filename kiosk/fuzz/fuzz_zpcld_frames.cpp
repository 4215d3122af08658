// libFuzzer target: bytes from the daemon socket, cut into chunks, through
// the frame parser and the envelope decoder.

#include "api/desktop/msg_wrapper.h"
#include "api/desktop/zpcld_kiosk_message_transformer.h"

#include <cstddef>
#include <cstdint>

namespace {

class DecodeEverything : public MessageParserOutput {
public:
    void addMessage(QJsonObject message) override
    {
        try {
            const MsgWrapper wrapper = MsgWrapper::fromJson(message);
            if (wrapper.controllerState) {
                (void)wrapper.controllerState->toJson();
            }
            (void)wrapper.toJson();
        } catch (const KioskException &) {
            // An undecodable envelope is dropped, as the link does.
        }
    }
    void addError(const ParserException &) override {}
    void close() override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0) {
        return 0;
    }
    // The first byte chooses the chunk size, so splits at every position occur.
    const std::size_t chunk = std::size_t(data[0] % 64) + 1;
    const auto *bytes = reinterpret_cast<const char *>(data + 1);
    const std::size_t total = size - 1;

    DecodeEverything output;
    const auto sink = ZpcldKioskMessageTransformer().bind(output);
    for (std::size_t at = 0; at < total; at += chunk) {
        sink->add(QByteArrayView(bytes + at, qsizetype(std::min(chunk, total - at))));
    }
    sink->close();
    return 0;
}
