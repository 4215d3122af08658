// libFuzzer target: bytes from the daemon socket, cut into chunks, through
// the frame parser, the envelope decoder, the record readers and writers,
// the conversion to view models and the readers of the relayed answers.
// Unreadable data must end as ServerApiException; any other exception, a
// crash or undefined behaviour is a finding. Every payload also goes through
// the controller-state decoder the link uses first (one decoder for the
// whole run, so records are taken over from earlier inputs as the link
// takes them over from earlier states): a state it decodes that the full
// decoding reads otherwise, or not at all, is a finding too.

#include "models/information_screen_model.h"
#include "models/notification_model.h"
#include "models/organization_information_model.h"
#include "models/vpp_invites_model.h"
#include "zpcld/catalogue_store/controller_state_decoder.h"
#include "zpcld/catalogue_store/convert_types.h"
#include "zpcld/frames/zpcld_kiosk_message_transformer.h"
#include "zpcld/link/zpcld_server_api.h"
#include "zpcld/records/msg_wrapper.h"

#include <QDateTime>
#include <QJsonDocument>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// Runs one reader; unreadable data is expected, anything else escapes.
template <typename Read>
void tolerateInvalidData(Read read)
{
    try {
        read();
    } catch (const ServerApiException &) {
    }
}

void convertState(const ControllerState &state)
{
    (void)state.toJson();
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    (void)state.rebootStatus.pastDeadline(now);
    (void)state.rebootStatus.deadlineIsForced(now);
    QSet<qint64> profileIds;
    for (const ModelProfile &profile : state.profiles) {
        profileIds.insert(profile.fsId);
    }
    QHash<qint64, QString> categoryNames;
    if (state.categoryResponse) {
        for (const KioskCategory &category : state.categoryResponse->categories) {
            categoryNames.insert(category.id, category.name);
            (void)convert_types::kioskCategoryToCategoryModel(category);
        }
    }
    IconDataCache icons;
    for (const KioskFileset &fileset : state.fileset) {
        const auto status = std::make_shared<FilesetInstallationStatusModel>();
        tolerateInvalidData([&] {
            (void)convert_types::kioskFilesetAndStatusToFilesetModel(fileset, status, profileIds, categoryNames,
                                                                      icons);
        });
        tolerateInvalidData([&] { (void)convert_types::kioskFilesetAndStatusToDetailsModel(fileset, status, icons); });
    }
}

void readAnswers(const MsgWrapper &wrapper)
{
    if (wrapper.httpGetResp) {
        const QJsonObject &body = wrapper.httpGetResp->body;
        tolerateInvalidData([&] { (void)InformationScreenModel::fromJson(body); });
        tolerateInvalidData([&] { (void)OrganizationInformationModel::fromJson(body); });
        tolerateInvalidData([&] { (void)VppInvitesModel::fromJson(body); });
    }
    if (wrapper.clientStatusResp) {
        const QJsonObject &status = wrapper.clientStatusResp->clientStatus;
        tolerateInvalidData([&] { (void)ZpcldServerApi::getVersion(status); });
        tolerateInvalidData([&] { (void)ZpcldServerApi::getLastConnected(status); });
    }
    if (wrapper.getUserNotificationsResp) {
        for (const UserNotificationMessage &message : wrapper.getUserNotificationsResp->notifications) {
            tolerateInvalidData([&] { (void)NotificationModel::fromJsonText(message.jsonMessage); });
        }
    }
}

// The full decoding of a payload the state decoder read: it must give the
// same message.
void checkSameAsFullDecoding(const MsgWrapper &decoded, QByteArrayView payload)
{
    const QJsonDocument document = QJsonDocument::fromJson(payload.toByteArray());
    if (!document.isObject()) {
        std::abort();
    }
    try {
        const MsgWrapper full = MsgWrapper::fromJson(document.object());
        if (full.msgType != decoded.msgType || full.controllerState != decoded.controllerState) {
            std::abort();
        }
    } catch (const ServerApiException &) {
        std::abort();
    }
}

ControllerStateDecoder &stateDecoder()
{
    static ControllerStateDecoder decoder;
    return decoder;
}

class DecodeEverything : public MessageParserOutput {
public:
    bool decodePayload(QByteArrayView payload, const QByteArray &) override
    {
        if (const std::optional<MsgWrapper> decoded = stateDecoder().decode(payload)) {
            checkSameAsFullDecoding(*decoded, payload);
        }
        return false; // the full decoding and everything after it run as well
    }
    void addMessage(QJsonObject message) override
    {
        tolerateInvalidData([&] {
            const MsgWrapper wrapper = MsgWrapper::fromJson(message);
            (void)wrapper.toJson();
            if (wrapper.controllerState) {
                convertState(*wrapper.controllerState);
            }
            readAnswers(wrapper);
        });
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
