// The operations the screens call: catalogue reads and requests, device
// information, notifications, restart and position replies.

#include "json/json_reader.h"
#include "models/model_json.h"
#include "services/platform/ip_address_finder.h"
#include "services/platform/kiosk_platform_service.h"
#include "services/platform/location_service.h"
#include "zpcld/catalogue_store/convert_types.h"
#include "zpcld/link/zpcld_server_api.h"
#include "zpcld/server_api_exception.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

#include <algorithm>
#include <limits>

namespace {

// A saved fileset's status as it was received; nothing is pending offline.
FilesetInstallationStatusPtr savedStatus(const KioskFileset &fileset)
{
    // A fresh model is made on each call and no one else holds it, so it keeps the status saved
    // with the record and takes no later updates, unlike the live models from
    // installationStatus().
    auto status = std::make_shared<FilesetInstallationStatusModel>();
    status->updateStatus(convert_types::filesetStatusMap(fileset.status), fileset.errorMessage);
    return status;
}

} // namespace

// --- Catalogue -------------------------------------------------------------

const QList<KioskCategory> &ZpcldServerApi::shownCategories() const
{
    // The function returns a reference, so the empty case needs a list that outlives the call; a
    // local or temporary one would dangle.
    static const QList<KioskCategory> none;
    // A saved catalogue wins even when a controller state is present. shownProfileIds(),
    // getFilesetsList() and getFilesetDetails() choose in the same order, so that categories,
    // profiles and filesets come from one source; keep the four in step.
    if (const std::optional<CachedCatalogue> &saved = m_offlineCatalogue.catalogue()) {
        return saved->categories;
    }
    if (m_controllerState && m_controllerState->categoryResponse) {
        return m_controllerState->categoryResponse->categories;
    }
    return none;
}

// Collects the profile ids that belong to the catalogue on show. Duplicates collapse in the set,
// and it stays empty when there is neither a saved catalogue nor a controller state.
QSet<qint64> ZpcldServerApi::shownProfileIds() const
{
    QSet<qint64> ids;
    if (const std::optional<CachedCatalogue> &saved = m_offlineCatalogue.catalogue()) {
        ids = QSet<qint64>(saved->profileIds.cbegin(), saved->profileIds.cend());
    } else if (m_controllerState) {
        // as_const makes the loop use const iterators, so iterating does not detach and copy a
        // shared Qt list.
        for (const ModelProfile &profile : std::as_const(m_controllerState->profiles)) {
            ids.insert(profile.fsId);
        }
    }
    return ids;
}

// Waits at the gate, then builds one model per fileset of the shown catalogue, reusing what the
// model and icon caches hold.
QCoro::Task<QList<FilesetModel>> ZpcldServerApi::getFilesetsList(CancelTokenPtr token)
{
    QPointer<ZpcldServerApi> self(this);
    co_await stateReceivedOrCancelled(token);
    // The object may be destroyed while the coroutine is suspended, so no member may be touched
    // after a co_await until the guarded pointer has been checked. The caller sees the loss as a
    // cancellation.
    if (!self) {
        throw ServerApiCancelledException();
    }
    // From here to the end nothing suspends, so profiles, categories and filesets all describe the
    // same moment. A co_await added below would let a new controller state change the containers
    // in the middle of the loops.
    const QSet<qint64> profileIds = shownProfileIds();
    QHash<qint64, QString> categoryNames;
    for (const KioskCategory &category : shownCategories()) {
        // If two categories share an id, the later name replaces the earlier one.
        categoryNames.insert(category.id, category.name);
    }
    QList<FilesetModel> models;
    const auto append = [&](const KioskFileset &fileset, const FilesetInstallationStatusPtr &status) {
        models.append(m_filesetModels.model(fileset, status, m_icons));
    };
    // Every model of the list must be built between the begin and end calls of both caches. The
    // icon pass encloses the model pass because m_filesetModels.model() is handed m_icons to work
    // with.
    m_icons.beginPass();
    m_filesetModels.beginPass(profileIds, categoryNames);
    if (const std::optional<CachedCatalogue> &saved = m_offlineCatalogue.catalogue()) {
        models.reserve(saved->filesets.size());
        for (const KioskFileset &fileset : saved->filesets) {
            append(fileset, savedStatus(fileset));
        }
    } else {
        models.reserve(m_filesetOrder.size());
        // The separate id list gives a stable order, which iterating over the QHash would not.
        for (const qint64 id : std::as_const(m_filesetOrder)) {
            // Each id in m_filesetOrder must have a record in m_filesets: operator[] on a missing
            // key would insert an empty record instead of failing. The status is the shared one
            // for this id, the same that sendFilesetRequest() marks as requested.
            append(m_filesets[id], installationStatus(id));
        }
    }
    m_filesetModels.endPass();
    m_icons.endPass();
    co_return models;
}

QCoro::Task<QList<FilesetCategoryModel>> ZpcldServerApi::getCategories()
{
    QPointer<ZpcldServerApi> self(this);
    // Without a token the caller has no way to cancel this wait.
    co_await stateReceivedOrCancelled(nullptr);
    if (!self) {
        throw ServerApiCancelledException();
    }
    QList<FilesetCategoryModel> categories;
    for (const KioskCategory &category : shownCategories()) {
        categories.append(convert_types::kioskCategoryToCategoryModel(category));
    }
    co_return categories;
}

// Looks the revision up in whichever catalogue is on show and pairs it with the matching kind of
// status: a saved record with its saved status, a live one with the shared model. An unknown id
// ends in ServerApiNotFoundException in both cases.
QCoro::Task<FilesetDetailsModel> ZpcldServerApi::getFilesetDetails(qint64 revisionId, CancelTokenPtr token)
{
    QPointer<ZpcldServerApi> self(this);
    co_await stateReceivedOrCancelled(token);
    if (!self) {
        throw ServerApiCancelledException();
    }
    if (const std::optional<CachedCatalogue> &saved = m_offlineCatalogue.catalogue()) {
        const auto record = std::find_if(saved->filesets.cbegin(), saved->filesets.cend(),
                                         [revisionId](const KioskFileset &f) { return f.filesetRevisionId == revisionId; });
        if (record == saved->filesets.cend()) {
            throw ServerApiNotFoundException();
        }
        co_return convert_types::kioskFilesetAndStatusToDetailsModel(*record, savedStatus(*record), m_icons);
    }
    const KioskFileset *record = fileset(revisionId);
    if (!record) {
        throw ServerApiNotFoundException();
    }
    co_return convert_types::kioskFilesetAndStatusToDetailsModel(*record, installationStatus(revisionId), m_icons);
}

QCoro::Task<> ZpcldServerApi::installFileset(qint64 revisionId)
{
    return sendFilesetRequest(revisionId, FilesetAction::install);
}

QCoro::Task<> ZpcldServerApi::uninstallFileset(qint64 revisionId)
{
    return sendFilesetRequest(revisionId, FilesetAction::uninstall);
}

QCoro::Task<> ZpcldServerApi::reinstallFileset(qint64 revisionId)
{
    return sendFilesetRequest(revisionId, FilesetAction::reinstall);
}

// Shared path of the three fileset operations: find the record, wrap it in the message for the
// action, send it, and mark the status as requested through a callback. The record comes from
// fileset(), not from the saved catalogue.
QCoro::Task<> ZpcldServerApi::sendFilesetRequest(qint64 revisionId, FilesetAction action)
{
    const QString id = QString::number(revisionId);
    switch (action) {
    case FilesetAction::install:
        m_log.v(QStringLiteral("Installing fileset ") + id + QStringLiteral("..."));
        break;
    case FilesetAction::uninstall:
        m_log.v(QStringLiteral("Uninstalling fileset ") + id + QStringLiteral("..."));
        break;
    case FilesetAction::reinstall:
        m_log.v(QStringLiteral("Re-installing fileset ") + id + QStringLiteral("..."));
        break;
    }
    const KioskFileset *record = fileset(revisionId);
    if (!record) {
        throw ServerApiException(QStringLiteral("fileset (id:") + id + QStringLiteral(") not found"));
    }
    // The request takes its own copy of the record. The pointer leads into a container that may
    // change while the send is suspended, so it must not be used after the co_await below.
    const FilesetsRequest request{{*record}};
    MsgWrapper envelope;
    const FilesetInstallationStatusPtr status = installationStatus(revisionId);
    // The callbacks hold the status pointer and the clock by value and do not capture this, so
    // they stay valid even if this object goes away during the send.
    const auto clock = m_settings.clock;
    std::function<void()> afterSending;
    switch (action) {
    case FilesetAction::install:
        envelope.msgType = MsgType::installReq;
        envelope.installReq = InstallRequest{request};
        // The status change is handed to sendMessage() instead of being made here, so a request is
        // not shown as pending before it is sent. The clock is read when the callback runs, not
        // when it is built.
        afterSending = [status, clock] { status->requestInstallation(clock()); };
        break;
    case FilesetAction::uninstall:
        envelope.msgType = MsgType::uninstallReq;
        envelope.uninstallReq = UninstallRequest{request};
        afterSending = [status, clock] { status->requestUninstallation(clock()); };
        break;
    case FilesetAction::reinstall:
        envelope.msgType = MsgType::reinstallReq;
        envelope.reinstallReq = ReinstallRequest{request};
        afterSending = [status, clock] { status->requestReinstallation(clock()); };
        break;
    }
    if (!co_await sendMessage(std::move(envelope), std::move(afterSending))) {
        // Not a success: the card goes back and the user is told.
        throw ServerApiException(QStringLiteral("the request did not reach zpcld"));
    }
}

// --- Questions with answers ------------------------------------------------

QCoro::Task<HttpGetResponse> ZpcldServerApi::sendRequestAndWaitForResponse(QString kind, qint64 id)
{
    // The id travels inside the message and is the key by which the answer is found again, so the
    // same value must go into both the request and waitForResponse().
    MsgWrapper envelope;
    envelope.msgType = MsgType::httpGetReq;
    envelope.httpGetReq = HttpGetRequest{id, kind};
    QPointer<ZpcldServerApi> self(this);
    co_await sendMessage(std::move(envelope));
    if (!self) {
        throw ServerApiCancelledException();
    }
    co_return co_await m_pendingRequests.waitForResponse<HttpGetResponse>(id);
}

// Asks one question by its kind and returns the body of the answer. With a token, whichever comes
// first decides, the answer or the cancellation; without one, only the answer ends the wait.
QCoro::Task<QJsonObject> ZpcldServerApi::requestFromClient(QString kind, CancelTokenPtr token)
{
    // Checked first so that a token that is already cancelled neither takes a request id nor sends
    // a message.
    if (token) {
        token->throwIfCancelled();
    }
    const qint64 id = m_pendingRequests.newRequest();
    // The one-shot form lets the running request be raced against the token in firstOf().
    // Cancelling ends the caller's wait but sends nothing to withdraw the question.
    const OneShot<HttpGetResponse> answer = toOneShot(sendRequestAndWaitForResponse(kind, id));
    // One co_await per statement: GCC 12 miscompiles co_await inside ?:.
    HttpGetResponse response;
    if (token) {
        response = co_await firstOf(answer, token->throwWhenCancelled());
    } else {
        response = co_await answer;
    }
    // A non-empty error text marks the answer as failed, whatever its body holds.
    if (!response.error.isEmpty()) {
        throw ServerApiException(QStringLiteral("Request failed with: ") + response.error);
    }
    co_return response.body;
}

// Uses its own message type rather than a kind of httpGetReq, and takes no token;
// getDesktopGeneralInformation() therefore checks for cancellation itself afterwards.
QCoro::Task<QJsonObject> ZpcldServerApi::fetchClientStatus()
{
    const qint64 id = m_pendingRequests.newRequest();
    MsgWrapper envelope;
    envelope.msgType = MsgType::clientStatusReq;
    envelope.clientStatusReq = ClientStatusRequest{id};
    QPointer<ZpcldServerApi> self(this);
    co_await sendMessage(std::move(envelope));
    if (!self) {
        throw ServerApiCancelledException();
    }
    const ClientStatusResponse response = co_await m_pendingRequests.waitForResponse<ClientStatusResponse>(id);
    co_return response.clientStatus;
}

QCoro::Task<InformationScreenModel> ZpcldServerApi::getGeneralInformation(CancelTokenPtr token)
{
    // The answer is held in a named value: GCC 12 mishandles a co_await
    // result passed on as a temporary.
    const QJsonObject body = co_await requestFromClient(QStringLiteral("get_general_information"), token);
    co_return InformationScreenModel::fromJson(body);
}

QCoro::Task<OrganizationInformationModel> ZpcldServerApi::getOrganizationInformation()
{
    const QJsonObject body = co_await requestFromClient(QStringLiteral("get_organization_information"), nullptr);
    co_return OrganizationInformationModel::fromJson(body);
}

QCoro::Task<VppInvitesModel> ZpcldServerApi::getVppInvites(CancelTokenPtr token)
{
    const QJsonObject body = co_await requestFromClient(QStringLiteral("get_users_to_invite"), token);
    co_return VppInvitesModel::fromJson(body);
}

QCoro::Task<DesktopInformationModel> ZpcldServerApi::getDesktopGeneralInformation(CancelTokenPtr token)
{
    // The last complete model stands in only while the socket is down. When connected, each call
    // asks again, and without a stored model even an unconnected call goes on to the request.
    if (!m_socketConnected && m_cachedDesktopInformation) {
        co_return std::as_const(*m_cachedDesktopInformation);
    }
    QPointer<ZpcldServerApi> self(this);
    ZpcldAppConfiguration configuration;
    QJsonObject status;
    try {
        configuration = co_await getConfiguration();
        // If the object has gone, the second question is skipped and status stays empty; the check
        // after the try block throws before it is read.
        if (self) {
            status = co_await fetchClientStatus();
        }
    } catch (...) {
        // Once the caller has cancelled, any failure of the two steps is reported as a
        // cancellation, so the caller does not have to handle an error for work it gave up.
        if (token && token->isCancelled()) {
            throw ServerApiCancelledException();
        }
        throw;
    }
    // Neither step above receives the token, so a cancellation during a successful run is noticed
    // only here.
    if (token) {
        token->throwIfCancelled();
    }
    if (!self) {
        throw ServerApiCancelledException();
    }
    DesktopInformationModel model;
    for (const BoosterConfig &booster : configuration.boosters) {
        if (booster.isSet()) {
            model.boosters.append(booster.server + QLatin1Char(':') + QString::number(booster.port));
        }
    }
    model.server = configuration.server + QLatin1Char(':') + QString::number(configuration.primaryPort);
    model.clientName = json::requiredString(status, "clientName");
    model.currentStatus = json::requiredString(status, "currentStatus");
    model.connectedToServer = json::requiredBool(status, "connectedToServer");
    model.updatesFound = json::requiredBool(status, "updatesFound");
    model.lastConnected = getLastConnected(status);
    model.ipAddresses = m_services.ipAddressFinder.findMyIps();
    model.version = getVersion(status);
    model.platform = json::requiredString(status, "platform");
    model.modelNumber = json::requiredInt(status, "modelNumber");
    model.isArchived = json::requiredBool(status, "isArchived");
    model.tickleInterval = configuration.tickleInterval;
    model.sslEnabled = true;
    model.fileCheckInterval = configuration.fileCheckInterval;
    // Stored last, so an exception while reading the members above leaves the previous model in
    // place.
    m_cachedDesktopInformation = model;
    co_return model;
}

QString ZpcldServerApi::getVersion(const QJsonObject &clientStatus)
{
    const qint64 version = json::requiredInt(clientStatus, "versionNumber");
    // For example 234947328 is 0x0E010300: the shifts give 14, 1 and 3, so the text is "14.1.3".
    // The lowest byte is dropped. The first part is not masked, so a value above 32 bits gives a
    // first number over 255.
    QString text = QString::number(version >> 24) + QLatin1Char('.') + QString::number((version >> 16) & 255)
        + QLatin1Char('.') + QString::number((version >> 8) & 255);
    const QJsonValue revision = clientStatus.value(QLatin1String("revision"));
    // Only an absent member is undefined. An explicit JSON null counts as present and gives "
    // (Rev. null)".
    if (!revision.isUndefined()) {
        QString revisionText;
        if (revision.isString()) {
            revisionText = revision.toString();
        } else if (revision.isDouble()) {
            const double number = revision.toDouble();
            // Whole numbers go through qint64 to avoid exponent notation: 12345678 stays
            // "12345678", where the double overload with its six significant digits would give
            // "1.23457e+07". A fraction such as 7.5 takes that overload and gives "7.5".
            revisionText = number == double(qint64(number)) ? QString::number(qint64(number)) : QString::number(number);
        } else if (revision.isBool()) {
            revisionText = revision.toBool() ? QStringLiteral("true") : QStringLiteral("false");
        } else if (revision.isNull()) {
            revisionText = QStringLiteral("null");
        } else if (revision.isArray()) {
            revisionText = QString::fromUtf8(QJsonDocument(revision.toArray()).toJson(QJsonDocument::Compact));
        } else {
            revisionText = QString::fromUtf8(QJsonDocument(revision.toObject()).toJson(QJsonDocument::Compact));
        }
        text += QStringLiteral(" (Rev. ") + revisionText + QLatin1Char(')');
    }
    return text;
}

std::optional<QDateTime> ZpcldServerApi::getLastConnected(const QJsonObject &clientStatus)
{
    const auto seconds = json::optionalInt(clientStatus, "lastSuccessfulConnection");
    if (!seconds || *seconds == 0) {
        return std::nullopt;
    }
    // The bound is checked before the multiplication by 1000 below, because signed overflow is
    // undefined. The largest accepted value is 9223372036854775 seconds, and the same size is
    // allowed below zero.
    constexpr qint64 limit = std::numeric_limits<qint64>::max() / 1000;
    if (*seconds > limit || *seconds < -limit) {
        throw ServerApiInvalidDataException(QStringLiteral("member \"lastSuccessfulConnection\" is not a time"));
    }
    // The value counts seconds since the epoch: 86400 becomes 86400000 ms, which is 2 January 1970
    // 00:00 UTC, then shifted to the local zone.
    return QDateTime::fromMSecsSinceEpoch(*seconds * 1000, Qt::UTC).toLocalTime();
}

// --- Notifications, restart, verify ----------------------------------------

QCoro::Task<GetUserNotificationsResponse> ZpcldServerApi::getUserNotifications(QString userName)
{
    m_log.v(QStringLiteral("Requesting available user notifications for ") + userName + QStringLiteral("..."));
    // Same pattern as fetchClientStatus(): the id is taken first, sent along, and then used to
    // wait for the typed response.
    const qint64 id = m_pendingRequests.newRequest();
    MsgWrapper envelope;
    envelope.msgType = MsgType::getUserNotificationsReq;
    envelope.getUserNotificationsReq = GetUserNotificationsRequest{id, userName};
    QPointer<ZpcldServerApi> self(this);
    co_await sendMessage(std::move(envelope));
    if (!self) {
        throw ServerApiCancelledException();
    }
    co_return co_await m_pendingRequests.waitForResponse<GetUserNotificationsResponse>(id);
}

// Sent without a request id, since no answer is awaited; the task ends when the send does.
QCoro::Task<> ZpcldServerApi::ackUserNotification(QString userName, qint64 messageId)
{
    m_log.v(QStringLiteral("Sending ACK to user notification #") + QString::number(messageId) + QStringLiteral(" for ")
            + userName + QStringLiteral("..."));
    MsgWrapper envelope;
    envelope.msgType = MsgType::ackUserNotificationReq;
    envelope.ackUserNotificationReq = AckUserNotificationRequest{userName, messageId};
    co_await sendMessage(std::move(envelope));
}

QCoro::Task<> ZpcldServerApi::requestReboot()
{
    QPointer<ZpcldServerApi> self(this);
    const QString userName = co_await m_services.platform.getLoggedInUserName();
    // Unlike the reads, this ends quietly when the object has gone, as there is no result to
    // deliver.
    if (!self) {
        co_return;
    }
    MsgWrapper envelope;
    envelope.msgType = MsgType::filesetReq;
    // The restart has no message type of its own here; it goes out as a filesetReq with the user's
    // name and the flag set.
    envelope.filesetReq = FilesetRequest{userName, true};
    co_await sendMessage(std::move(envelope));
}

QCoro::Task<RebootStatus> ZpcldServerApi::getRebootStatus()
{
    QPointer<ZpcldServerApi> self(this);
    co_await stateReceivedOrCancelled(nullptr);
    // Passing the gate does not by itself prove that a live state exists, so the optional is
    // checked before use and a default status is returned without one.
    if (!self || !m_controllerState) {
        co_return RebootStatus{};
    }
    co_return std::as_const(m_controllerState->rebootStatus);
}

QCoro::Task<> ZpcldServerApi::verifyDevice()
{
    MsgWrapper envelope;
    envelope.msgType = MsgType::verifyReq;
    co_await sendMessage(std::move(envelope));
}

// Reads the settings file at most until the first result is stored; later calls answer from
// memory. Defaults are stored too, so a file that appears afterwards is not picked up during the
// run.
QCoro::Task<UiSettingsModel> ZpcldServerApi::getUiSettings()
{
    if (!m_cachedUiSettings) {
        QPointer<ZpcldServerApi> self(this);
        const std::optional<UiSettingsModel> fromFile = co_await getUiSettingsFromFile(m_settings.uiSettingsFolder);
        if (!self) {
            co_return fromFile.value_or(UiSettingsModel::defaults());
        }
        // Checked again because another call may have filled the cache while this one was reading.
        // The first stored result stays, so overlapping callers get the same settings.
        if (!m_cachedUiSettings) {
            m_cachedUiSettings = fromFile.value_or(UiSettingsModel::defaults());
        }
    }
    co_return UiSettingsModel(*m_cachedUiSettings);
}

// Replies with a position or, if finding one throws a standard exception, with an error code, so
// the failure is also reported to the other side.
QCoro::Task<> ZpcldServerApi::sendGeolocation()
{
    QPointer<ZpcldServerApi> self(this);
    GeolocationResponse response;
    try {
        const KioskLocation location = co_await m_services.location.getCurrentPosition();
        response.error = GeolocationError::noError;
        response.latitude = location.latitude;
        response.longitude = location.longitude;
        response.altitude = location.altitude;
        response.horizontalAccuracy = location.accuracy;
        const QDateTime time = QDateTime::fromString(location.timestamp, Qt::ISODateWithMs);
        // A timestamp that does not parse as ISO 8601 leaves the field unset instead of sending a
        // wrong time. A valid one becomes milliseconds since the epoch: "1970-01-01T00:00:01.500Z"
        // gives 1500.
        if (time.isValid()) {
            response.timestamp = time.toMSecsSinceEpoch();
        }
        // Zero or a negative value is not sent as an accuracy; the field stays unset.
        if (location.altitudeAccuracy > 0) {
            response.verticalAccuracy = location.altitudeAccuracy;
        }
    } catch (const NoGeolocationPermission &) {
        // Replacing the whole response clears whatever the try block had already filled in. The
        // handlers are tried in order, so the specific ones must stay ahead of std::exception.
        response = GeolocationResponse{GeolocationError::permissionsError, {}, {}, {}, {}, {}, {}};
    } catch (const NoGeolocationService &) {
        response = GeolocationResponse{GeolocationError::closedError, {}, {}, {}, {}, {}, {}};
    } catch (const std::exception &) {
        response = GeolocationResponse{GeolocationError::unknownSourceError, {}, {}, {}, {}, {}, {}};
    }
    if (!self) {
        co_return;
    }
    MsgWrapper envelope;
    envelope.msgType = MsgType::geoLocationResp;
    envelope.geoLocationResp = response;
    // The text is made up front because the callback below holds its own copy and does not depend
    // on this coroutine's locals.
    const QString json = QString::fromUtf8(response.toJson());
    // A named callback: GCC 12 destroys a lambda temporary inside a
    // co_await expression twice.
    std::function<void()> logSent = [self, json] {
        if (self) {
            self->m_log.i(QStringLiteral("Sent position ") + json);
        }
    };
    co_await sendMessage(std::move(envelope), std::move(logSent));
}
