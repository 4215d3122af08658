// Controller state, installation statuses, answers and the catalogue gate.

#include "diagnostics/logging/logging.h"
#include "zpcld/catalogue_store/convert_types.h"
#include "zpcld/link/zpcld_server_api.h"
#include "zpcld/server_api_exception.h"

namespace {

QString optionalText(const std::optional<KioskFilesetInstallability> &value)
{
    return value ? enumText(*value) : QStringLiteral("null");
}

} // namespace

// The last controller state decides first: with none received, or with its connected flag unset or
// false, the answer is notConnected even while the socket is up. The socket matters after that, so
// notConnectedToZPCLD means the last known state said connected but the link to the daemon is
// gone.
ConnectionStatus ZpcldServerApi::connectionStatus() const
{
    if (!m_controllerState || !m_controllerState->connected.value_or(false)) {
        return ConnectionStatus::notConnected;
    }
    return m_socketConnected ? ConnectionStatus::connected : ConnectionStatus::notConnectedToZPCLD;
}

// A live socket means no offline time at all. Otherwise the saved catalogue's time wins over the
// time of the last state received in this run.
std::optional<QDateTime> ZpcldServerApi::offlineCatalogueTime() const
{
    if (m_socketConnected) {
        return std::nullopt;
    }
    if (const std::optional<CachedCatalogue> &saved = m_offlineCatalogue.catalogue()) {
        return saved->receivedAt;
    }
    if (m_controllerState) {
        return m_stateReceivedAt;
    }
    return std::nullopt;
}

CachedCatalogue ZpcldServerApi::catalogueSnapshot() const
{
    CachedCatalogue snapshot;
    snapshot.receivedAt = m_stateReceivedAt;
    snapshot.filesets.reserve(m_filesetOrder.size());
    // Walks m_filesetOrder rather than the map, so the snapshot keeps the order in which the ids
    // first arrived.
    for (const qint64 id : m_filesetOrder) {
        snapshot.filesets.append(m_filesets.value(id));
    }
    if (m_controllerState) {
        if (m_controllerState->categoryResponse) {
            snapshot.categories = m_controllerState->categoryResponse->categories;
        }
        for (const ModelProfile &profile : m_controllerState->profiles) {
            snapshot.profileIds.append(profile.fsId);
        }
    }
    return snapshot;
}

FilesetInstallationStatusPtr ZpcldServerApi::installationStatus(qint64 revisionId)
{
    // The reference points into the map, so a model made here is stored at once. Later calls for
    // the same id share that model, and whoever holds it sees the updates.
    auto &status = m_installationStatuses[revisionId];
    if (!status) {
        status = std::make_shared<FilesetInstallationStatusModel>();
    }
    return status;
}

// The pointer leads into m_filesets, which handleControllerState() clears and refills, so it must
// not be kept across a new state. An unknown id gives null.
const KioskFileset *ZpcldServerApi::fileset(qint64 revisionId) const
{
    const auto it = m_filesets.constFind(revisionId);
    return it == m_filesets.constEnd() ? nullptr : &*it;
}

void ZpcldServerApi::handleControllerState(const Completion &stateReceived, const MsgWrapper &envelope)
{
    if (!envelope.controllerState) {
        m_log.v(QStringLiteral("Received ControllerState message without state, discarding"));
        return;
    }
    const ControllerState &state = *envelope.controllerState;
    // Asked once up front so that the JSON and the lines for each fileset are built only when they
    // will be written.
    const bool finest = m_log.writes(LogLevel::Finest);
    if (finest) {
        m_log.v(QStringLiteral("Received reboot status: ") + QString::fromUtf8(state.rebootStatus.toJson()));
    }
    // Must run before m_controllerState is overwritten below, since it compares the old reboot
    // status with the new one. The first state is reported too.
    if (!m_controllerState || m_controllerState->rebootStatus != state.rebootStatus) {
        emit onReboot(state.rebootStatus);
    }
    m_controllerState = state;
    m_stateReceivedAt = m_settings.clock();
    m_offlineCatalogue.liveStateReceived(state);
    if (finest) {
        m_log.v(QStringLiteral("Received ControllerState: ") + QString::fromUtf8(m_controllerState->toJson()));
    }
    // A connected state replaces the list; any other is merged into it. With 5 and 7 known, a
    // disconnected state carrying 7 and 9 leaves 5, 7, 9, with 7 updated in its old place.
    if (m_controllerState->connected.value_or(false)) {
        m_filesets.clear();
        m_filesetOrder.clear();
    }
    for (const KioskFileset &fileset : std::as_const(m_controllerState->fileset)) {
        const qint64 id = fileset.filesetRevisionId;
        if (!m_filesets.contains(id)) {
            m_filesetOrder.append(id);
        }
        m_filesets.insert(id, fileset);
        if (finest) {
            m_log.v(QStringLiteral("Fileset (") + QString::number(id) + QStringLiteral(", ")
                    + fileset.kioskInfo.title.value_or(QStringLiteral("null")) + QStringLiteral(", ")
                    + enumText(fileset.status) + QLatin1Char(')'));
            m_log.v(QStringLiteral("Installability (") + optionalText(fileset.installability) + QStringLiteral(", ")
                    + optionalText(fileset.uninstallability) + QStringLiteral(", ")
                    + optionalText(fileset.reinstallability) + QLatin1Char(')'));
        }
        // Relies on m_controllerState having been assigned above, because updateStatus() asks
        // connectionStatus(), which reads it.
        updateStatus(fileset);
    }
    if (!stateReceived.isCompleted()) {
        stateReceived.complete({});
    }
    // A readable state ends the failure: a fresh completion takes the place of the failed one, so
    // that later waits do not fail on it. Resetting the count means that only undecodable states
    // in a row add up.
    if (m_statesUnreadable.isCompleted()) {
        m_statesUnreadable = Completion();
    }
    m_undecodableStates = 0;
    emit onUpdate(ServerUpdate::appList);
}

void ZpcldServerApi::undecodableStateReceived()
{
    // Acts just on the state that reaches the limit. Further ones still raise the count but
    // neither fail the completion again nor emit another update.
    if (++m_undecodableStates != undecodableStatesBeforeFailing) {
        return;
    }
    m_statesUnreadable.fail(std::make_exception_ptr(unreadableStateError()));
    emit onUpdate(ServerUpdate::appList);
}

ServerApiException ZpcldServerApi::unreadableStateError()
{
    return ServerApiException(QStringLiteral("the controller states from zpcld cannot be decoded"));
}

void ZpcldServerApi::updateStatus(const KioskFileset &fileset)
{
    const qint64 id = fileset.filesetRevisionId;
    const auto model = installationStatus(id);
    // While not connected, the reported status is not applied to the model; only a pending
    // operation is dropped.
    if (connectionStatus() != ConnectionStatus::connected) {
        model->resetPendingOperation();
        return;
    }
    FilesetStatus newStatus = convert_types::filesetStatusMap(fileset.status);
    if (model->status == FilesetStatus::pendingInstallation
        && fileset.status == KioskFilesetStatus::appStoreLicenseAssociated) {
        // The purchased-app licence the user waited for is there: install now.
        installForLicence(id);
        // Keeps the model pending while the install is under way; otherwise the update below would
        // put the mapped licence status in its place.
        newStatus = FilesetStatus::pendingInstallation;
    }
    model->updateStatus(newStatus, fileset.errorMessage);
}

// updateStatus() starts this without awaiting it, so a failed install has to be caught and logged
// here.
QCoro::Task<> ZpcldServerApi::installForLicence(qint64 revisionId)
{
    // The object may be destroyed while the install is awaited; the guard is checked before m_log
    // is touched.
    QPointer<ZpcldServerApi> self(this);
    try {
        co_await installFileset(revisionId);
    } catch (const std::exception &error) {
        if (self) {
            m_log.e(QStringLiteral("Failed to install fileset ") + QString::number(revisionId), error);
        }
    }
}

void ZpcldServerApi::handleHttpGetResponse(const HttpGetResponse &response)
{
    // The request id finds the waiting request. An answer that matches none is logged and dropped,
    // so the exception does not reach the code that passes messages in. The two handlers below
    // work the same way.
    try {
        m_pendingRequests.handleResponse(response.requestId, response);
    } catch (const RequestNotFoundException &) {
        m_log.e(QStringLiteral("Received httpGetResponse without a pending request, discarding"));
    }
}

void ZpcldServerApi::handleClientStatusResponse(const ClientStatusResponse &response)
{
    try {
        m_pendingRequests.handleResponse(response.requestId, response);
    } catch (const RequestNotFoundException &) {
        m_log.e(QStringLiteral("Received clientStatusResponse without a pending request, discarding"));
    }
}

void ZpcldServerApi::handleGetUserNotificationsResponse(const GetUserNotificationsResponse &response)
{
    try {
        m_pendingRequests.handleResponse(response.requestId, response);
    } catch (const RequestNotFoundException &) {
        m_log.e(QStringLiteral("Received getUserNotificationsResponse without a pending request, discarding"));
    }
}

// Both arguments are taken by value so that the coroutine keeps its own copies while suspended.
// Without a token the wait can end only through the awaitable.
QCoro::Task<> ZpcldServerApi::awaitableOrCancelled(CancelTokenPtr token, Completion awaitable)
{
    if (!token) {
        co_await awaitable;
        co_return;
    }
    co_await firstOf(awaitable, token->throwWhenCancelled());
}

QCoro::Task<> ZpcldServerApi::stateReceivedOrCancelled(CancelTokenPtr token)
{
    QPointer<ZpcldServerApi> self(this);
    // Two outcomes open the gate besides an offered offline catalogue: a received state, or too
    // many undecodable ones.
    const Completion gate = firstOf(m_stateReceived, m_statesUnreadable);
    co_await awaitableOrCancelled(token, eitherOf(gate, m_offlineCatalogue.offered()));
    // Must come before any member is read, since the object may have gone during the wait.
    if (!self) {
        throw ServerApiCancelledException();
    }
    // An offline catalogue lets the caller through without the locked and missing checks below.
    if (m_offlineCatalogue.catalogue()) {
        co_return;
    }
    // The wait can end for another reason than the failure, so the count is checked on its own.
    if (m_undecodableStates >= undecodableStatesBeforeFailing) {
        throw unreadableStateError();
    }
    // Locked and missing are judged only for an enrolled, connected controller; otherwise
    // m_deviceLockedState keeps its last value.
    if (!m_controllerState || !countsAsEnrolled(m_controllerState) || !m_controllerState->connected.value_or(false)) {
        co_return;
    }
    if (m_controllerState->lockedStatus.value_or(false)) {
        m_deviceLockedState->locked = true;
        throw ServerApiDeviceLockedException();
    }
    // Cleared before the tracking check, so a device that is missing but not locked no longer
    // counts as locked. When both hold, locked is the one reported.
    m_deviceLockedState->locked = false;
    if (m_controllerState->trackingState == TrackingState::missing) {
        throw ServerApiDeviceMissingException();
    }
}
