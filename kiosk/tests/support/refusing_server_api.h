/*
 * Wraps a real daemon link and lets a test decide how chosen calls end. Install, reinstall and
 * uninstall requests are recorded and stop here, whether refused or not, so the wrapped link never
 * sees them. The two information reads go to the link unless a refusal is set, and the remaining
 * calls and both signals are passed through.
 */
#pragma once

#include "zpcld/link/server_api.h"
#include "zpcld/server_api_exception.h"

#include <functional>

// The daemon link with install, reinstall and uninstall requests that fail
// as `refusal` says, and the information page's two reads that fail as
// `readRefusal` says (nothing when empty); everything else is the real
// link's.
class RefusingServerApi : public ServerApi {
public:
    // Makes a request fail by throwing. When it is empty or returns normally, the request succeeds
    // without any effect on the link.
    std::function<void()> refusal;
    std::function<void()> readRefusal;
    // Revision ids in the order asked, refused ones included. The kind of request is not kept:
    // installing 5 and then reinstalling 5 gives 5, 5.
    QList<qint64> requested;

    explicit RefusingServerApi(ServerApi &link)
        : m_link(link)
    {
        // Signal to signal: listeners connected to this object hear what the wrapped link emits.
        connect(&link, &ServerApi::onUpdate, this, &ServerApi::onUpdate);
        connect(&link, &ServerApi::onReboot, this, &ServerApi::onReboot);
    }

    const std::optional<ControllerState> &controllerState() const override { return m_link.controllerState(); }
    ConnectionStatus connectionStatus() const override { return m_link.connectionStatus(); }
    bool socketConnected() const override { return m_link.socketConnected(); }
    DeviceLockedStatePtr deviceLockedState() const override { return m_link.deviceLockedState(); }
    CancelTokenPtr newCancelToken() override { return m_link.newCancelToken(); }

    QCoro::Task<QList<FilesetModel>> getFilesetsList(CancelTokenPtr token) override
    {
        return m_link.getFilesetsList(token);
    }
    QCoro::Task<QList<FilesetCategoryModel>> getCategories() override { return m_link.getCategories(); }
    QCoro::Task<FilesetDetailsModel> getFilesetDetails(qint64 revisionId, CancelTokenPtr token) override
    {
        return m_link.getFilesetDetails(revisionId, token);
    }
    QCoro::Task<> installFileset(qint64 revisionId) override { return request(revisionId); }
    QCoro::Task<> uninstallFileset(qint64 revisionId) override { return request(revisionId); }
    QCoro::Task<> reinstallFileset(qint64 revisionId) override { return request(revisionId); }

    QCoro::Task<DesktopInformationModel> getDesktopGeneralInformation(CancelTokenPtr token) override
    {
        // Looked up at each call, so a test can set or clear the refusal between two reads.
        return readRefusal ? refusedRead<DesktopInformationModel>() : m_link.getDesktopGeneralInformation(token);
    }
    QCoro::Task<InformationScreenModel> getGeneralInformation(CancelTokenPtr token) override
    {
        return readRefusal ? refusedRead<InformationScreenModel>() : m_link.getGeneralInformation(token);
    }
    QCoro::Task<OrganizationInformationModel> getOrganizationInformation() override
    {
        return m_link.getOrganizationInformation();
    }
    QCoro::Task<VppInvitesModel> getVppInvites(CancelTokenPtr token) override { return m_link.getVppInvites(token); }
    QCoro::Task<GetUserNotificationsResponse> getUserNotifications(QString userName) override
    {
        return m_link.getUserNotifications(userName);
    }
    QCoro::Task<> ackUserNotification(QString userName, qint64 messageId) override
    {
        return m_link.ackUserNotification(userName, messageId);
    }
    QCoro::Task<> requestReboot() override { return m_link.requestReboot(); }
    QCoro::Task<RebootStatus> getRebootStatus() override { return m_link.getRebootStatus(); }
    QCoro::Task<> verifyDevice() override { return m_link.verifyDevice(); }
    QCoro::Task<UiSettingsModel> getUiSettings() override { return m_link.getUiSettings(); }

private:
    // The refusal is called inside a coroutine, so what it throws is kept in the task and reaches
    // the caller at its co_await, not at the call itself.
    template <typename Model>
    QCoro::Task<Model> refusedRead()
    {
        readRefusal();
        // Makes this function a coroutine, and gives an empty model if the refusal returns without
        // throwing.
        co_return Model{};
    }

    QCoro::Task<> request(qint64 revisionId)
    {
        // Recorded before the refusal runs, because a throw would skip the rest.
        requested.append(revisionId);
        if (refusal) {
            refusal();
        }
        co_return;
    }

    // Not owned: the link must outlive this object, which also hands out references to the link's
    // state.
    ServerApi &m_link;
};
