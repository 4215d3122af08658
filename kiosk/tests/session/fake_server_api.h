/*
 * Answers the daemon's requests from public members, so a session test sets the answers first and
 * reads the counters and recorded calls afterwards. Most requests finish without suspending;
 * getUserNotifications() can be held, which lets a test act while a fetch is pending. Requests
 * without a prepared answer give empty results or throw a not-found exception.
 */
#pragma once

#include "zpcld/link/server_api.h"
#include "zpcld/server_api_exception.h"

#include <QCoro/QCoroSignal>

#include <QList>
#include <QString>

#include <functional>
#include <stdexcept>

// A daemon link for the session tests: the restart status, user
// notifications and invitations it answers are set by the test; requests are
// counted. Notification answers can be held until release() is called.
class FakeServerApi : public ServerApi {
    Q_OBJECT

public:
    RebootStatus rebootStatus;
    UiSettingsModel uiSettings = UiSettingsModel::defaults();
    int uiSettingsRequests = 0;
    int rebootRequests = 0;

    // Each fetch takes the first entry, or answers `notifications` when none
    // is left. An entry holding an exception fails the fetch with it.
    QList<std::function<GetUserNotificationsResponse()>> notificationAnswers;
    GetUserNotificationsResponse notifications;
    bool holdNotificationAnswers = false;
    QStringList notificationFetches;
    QList<std::pair<QString, qint64>> acknowledgements;
    bool ackFails = false;

    // Empty until a test sets it, so the link starts without a controller state although it
    // reports itself connected.
    std::optional<ControllerState> state;
    bool socketOpen = true;
    VppInvitesModel vppAnswer = VppInvitesModel::empty();
    // Called before each answer about invitations. It fails the request by throwing; if it
    // returns, vppAnswer is given as usual.
    std::function<void()> vppFailure;
    int vppRequests = 0;

    // Wakes all fetches waiting at that moment. A later fetch waits again while
    // holdNotificationAnswers is set.
    void release() { emit released(); }

    const std::optional<ControllerState> &controllerState() const override { return state; }
    ConnectionStatus connectionStatus() const override { return ConnectionStatus::connected; }
    bool socketConnected() const override { return socketOpen; }
    DeviceLockedStatePtr deviceLockedState() const override { return {}; }
    CancelTokenPtr newCancelToken() override { return {}; }

    QCoro::Task<QList<FilesetModel>> getFilesetsList(CancelTokenPtr) override { co_return {}; }
    QCoro::Task<QList<FilesetCategoryModel>> getCategories() override { co_return {}; }
    QCoro::Task<FilesetDetailsModel> getFilesetDetails(qint64, CancelTokenPtr) override
    {
        throw ServerApiNotFoundException();
        // Never reached, but it makes the function a coroutine. Without it the exception would
        // leave the call itself rather than be stored in the task until it is awaited.
        co_return {};
    }
    QCoro::Task<> installFileset(qint64) override { co_return; }
    QCoro::Task<> uninstallFileset(qint64) override { co_return; }
    QCoro::Task<> reinstallFileset(qint64) override { co_return; }
    QCoro::Task<DesktopInformationModel> getDesktopGeneralInformation(CancelTokenPtr) override
    {
        throw ServerApiNotFoundException();
        co_return {};
    }
    QCoro::Task<InformationScreenModel> getGeneralInformation(CancelTokenPtr) override
    {
        throw ServerApiNotFoundException();
        co_return {};
    }
    QCoro::Task<OrganizationInformationModel> getOrganizationInformation() override
    {
        throw ServerApiNotFoundException();
        co_return {};
    }
    QCoro::Task<VppInvitesModel> getVppInvites(CancelTokenPtr) override
    {
        ++vppRequests;
        if (vppFailure) {
            vppFailure();
        }
        co_return VppInvitesModel(vppAnswer); // copies: GCC 12 moves members named in co_return
    }
    QCoro::Task<GetUserNotificationsResponse> getUserNotifications(QString userName) override
    {
        // Recorded before the wait, so a test can see that a fetch has begun while its answer is
        // still held.
        notificationFetches.append(userName);
        if (holdNotificationAnswers) {
            co_await qCoro(this, &FakeServerApi::released);
        }
        // The answer is chosen after the wait, so a test may still change it while the fetch is
        // held.
        if (!notificationAnswers.isEmpty()) {
            // The entry is removed before it runs, so one that throws fails a single fetch and the
            // next fetch moves on.
            co_return notificationAnswers.takeFirst()();
        }
        co_return GetUserNotificationsResponse(notifications);
    }
    QCoro::Task<> ackUserNotification(QString userName, qint64 messageId) override
    {
        // A failed acknowledgement is not recorded, so the list holds only those that succeeded.
        if (ackFails) {
            throw ServerApiException(QStringLiteral("no answer"));
        }
        acknowledgements.append({userName, messageId});
        co_return;
    }
    QCoro::Task<> requestReboot() override
    {
        ++rebootRequests;
        co_return;
    }
    QCoro::Task<RebootStatus> getRebootStatus() override { co_return RebootStatus(rebootStatus); }
    QCoro::Task<> verifyDevice() override { co_return; }
    QCoro::Task<UiSettingsModel> getUiSettings() override
    {
        ++uiSettingsRequests;
        co_return UiSettingsModel(uiSettings);
    }

signals:
    void released();
};
