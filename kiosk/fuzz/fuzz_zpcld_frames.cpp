// libFuzzer target: bytes from the daemon socket, cut into chunks, through
// the frame parser, the envelope decoder, the record readers and writers,
// the conversion to view models and the readers of the relayed answers.
// Unreadable data must end as ServerApiException; any other exception, a
// crash or undefined behaviour is a finding.

#include "api/desktop/convert_types.h"
#include "api/desktop/msg_wrapper.h"
#include "api/desktop/zpcld_kiosk_message_transformer.h"
#include "api/desktop/zpcld_server_api.h"
#include "models/information_screen_model.h"
#include "models/notification_model.h"
#include "models/organization_information_model.h"
#include "models/vpp_invites_model.h"

#include <QDateTime>

#include <cstddef>
#include <cstdint>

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

class DecodeEverything : public MessageParserOutput {
public:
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
