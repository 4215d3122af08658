#pragma once

#include "models/desktop_information_model.h"
#include "models/fileset_category_model.h"
#include "models/fileset_model.h"
#include "models/information_screen_model.h"
#include "models/organization_information_model.h"
#include "models/ui_settings_model.h"
#include "models/vpp_invites_model.h"
#include "zpcld/link/cancel_token.h"
#include "zpcld/link/connection_status.h"
#include "zpcld/link/device_locked_state.h"
#include "zpcld/link/server_update.h"
#include "zpcld/records/controller_state.h"
#include "zpcld/records/reboot_status.h"
#include "zpcld/records/response_records.h"

#include <QCoro/QCoroTask>

#include <QDateTime>
#include <QList>
#include <QObject>

#include <optional>

// The kiosk's one link to the daemon, as the screens see it. Every
// operation completes with its result or fails with a ServerApiException
// kind. onUpdate and onReboot are broadcast: events emitted while nobody
// listens are lost.
class ServerApi : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    virtual const std::optional<ControllerState> &controllerState() const = 0;
    virtual ConnectionStatus connectionStatus() const = 0;
    virtual bool socketConnected() const = 0;
    virtual DeviceLockedStatePtr deviceLockedState() const = 0;
    virtual CancelTokenPtr newCancelToken() = 0;
    // While the daemon is away and the catalogue on show is the last one
    // received: when it was received. None while the daemon is there.
    virtual std::optional<QDateTime> offlineCatalogueTime() const { return std::nullopt; }

    virtual QCoro::Task<QList<FilesetModel>> getFilesetsList(CancelTokenPtr token) = 0;
    virtual QCoro::Task<QList<FilesetCategoryModel>> getCategories() = 0;
    virtual QCoro::Task<FilesetDetailsModel> getFilesetDetails(qint64 revisionId, CancelTokenPtr token) = 0;
    virtual QCoro::Task<> installFileset(qint64 revisionId) = 0;
    virtual QCoro::Task<> uninstallFileset(qint64 revisionId) = 0;
    virtual QCoro::Task<> reinstallFileset(qint64 revisionId) = 0;

    virtual QCoro::Task<DesktopInformationModel> getDesktopGeneralInformation(CancelTokenPtr token) = 0;
    virtual QCoro::Task<InformationScreenModel> getGeneralInformation(CancelTokenPtr token) = 0;
    virtual QCoro::Task<OrganizationInformationModel> getOrganizationInformation() = 0;
    virtual QCoro::Task<VppInvitesModel> getVppInvites(CancelTokenPtr token) = 0;
    virtual QCoro::Task<GetUserNotificationsResponse> getUserNotifications(QString userName) = 0;
    virtual QCoro::Task<> ackUserNotification(QString userName, qint64 messageId) = 0;
    virtual QCoro::Task<> requestReboot() = 0;
    virtual QCoro::Task<RebootStatus> getRebootStatus() = 0;
    virtual QCoro::Task<> verifyDevice() = 0;
    // The branding: read from the settings file once per run, the built-in
    // defaults when there is none.
    virtual QCoro::Task<UiSettingsModel> getUiSettings() = 0;

signals:
    void onUpdate(ServerUpdate update);
    void onReboot(const RebootStatus &status);
};
