#pragma once

#include "diagnostics/logging/prefix_logger.h"
#include "models/fileset_installation_status_model.h"
#include "services/config/app_configuration_service.h"
#include "services/config/zpcld_app_configuration.h"
#include "utils/one_shot.h"
#include "zpcld/catalogue_store/background_state_decoder.h"
#include "zpcld/catalogue_store/fileset_model_cache.h"
#include "zpcld/catalogue_store/icon_data_cache.h"
#include "zpcld/catalogue_store/offline_catalogue.h"
#include "zpcld/link/pending_requests.h"
#include "zpcld/link/server_api.h"
#include "zpcld/link/zpcld_server_api_settings.h"
#include "zpcld/records/msg_wrapper.h"
#include "zpcld/server_api_exception.h"

#include <QHash>
#include <QHostAddress>
#include <QPointer>
#include <QTcpSocket>

#include <chrono>
#include <functional>
#include <memory>

class ConnectionResetProbe;
class FastUserSwitchChannel;
class IpAddressFinder;
class KioskPlatformService;
class LocationService;
class OpenUrlService;

// The host services the daemon link uses. All of them outlive it.
struct ZpcldServerApiServices {
    OpenUrlService &urlOpener;
    KioskPlatformService &platform;
    LocationService &location;
    IpAddressFinder &ipAddressFinder;
    FastUserSwitchChannel &fastUserSwitch;
};

// The link to the local daemon zpcld: keeps one TCP connection to it open,
// hands each incoming message to its handler, matches answers to questions,
// tracks installation statuses and offers the operations of the screens.
// Created once by start-up; lives for the whole run.
class ZpcldServerApi : public ServerApi {
    Q_OBJECT

public:
    using ConfigurationService = AppConfigurationService<ZpcldAppConfiguration>;

    ZpcldServerApi(ConfigurationService &configuration, ZpcldServerApiServices services,
                   ZpcldServerApiSettings settings = {}, QObject *parent = nullptr);
    ~ZpcldServerApi() override;

    // Watches the configuration and starts the connection loop.
    void init();
    QCoro::Task<ZpcldAppConfiguration> getConfiguration();
    // Completes when the current loop run has handled its first controller state.
    QCoro::Task<> waitForZpcldConnection();
    // Asks the loop to end and waits for it.
    QCoro::Task<> disconnectFromZpcld();

    const std::optional<ControllerState> &controllerState() const override { return m_controllerState; }
    ConnectionStatus connectionStatus() const override;
    bool socketConnected() const override { return m_socketConnected; }
    DeviceLockedStatePtr deviceLockedState() const override { return m_deviceLockedState; }
    std::optional<QDateTime> offlineCatalogueTime() const override;
    CancelTokenPtr newCancelToken() override;

    // The status model of a revision id, created on first use.
    FilesetInstallationStatusPtr installationStatus(qint64 revisionId);
    // Revision ids of the fileset map, in insertion order.
    const QList<qint64> &filesetIds() const { return m_filesetOrder; }
    const KioskFileset *fileset(qint64 revisionId) const;
    bool isLoopRunning() const { return m_connectionLoop && !m_connectionLoop->isCompleted(); }
    // How many distinct icon texts have been decoded from Base64 so far.
    int iconDecodeCount() const { return m_icons.decodeCount(); }
    // How many records the catalogue passes have converted to list models.
    int filesetConversionCount() const { return m_filesetModels.conversionCount(); }
    // How many filesets of the last controller state were read anew; the
    // others were taken over from the state before.
    int filesetsReadLastState() const { return m_stateDecoder.filesetsRead(); }

    // The gate in front of the catalogue reads.
    QCoro::Task<> stateReceivedOrCancelled(CancelTokenPtr token);

    QCoro::Task<QList<FilesetModel>> getFilesetsList(CancelTokenPtr token) override;
    QCoro::Task<QList<FilesetCategoryModel>> getCategories() override;
    QCoro::Task<FilesetDetailsModel> getFilesetDetails(qint64 revisionId, CancelTokenPtr token) override;
    QCoro::Task<> installFileset(qint64 revisionId) override;
    QCoro::Task<> uninstallFileset(qint64 revisionId) override;
    QCoro::Task<> reinstallFileset(qint64 revisionId) override;

    QCoro::Task<DesktopInformationModel> getDesktopGeneralInformation(CancelTokenPtr token) override;
    QCoro::Task<InformationScreenModel> getGeneralInformation(CancelTokenPtr token) override;
    QCoro::Task<OrganizationInformationModel> getOrganizationInformation() override;
    QCoro::Task<VppInvitesModel> getVppInvites(CancelTokenPtr token) override;
    QCoro::Task<GetUserNotificationsResponse> getUserNotifications(QString userName) override;
    QCoro::Task<> ackUserNotification(QString userName, qint64 messageId) override;
    QCoro::Task<> requestReboot() override;
    QCoro::Task<RebootStatus> getRebootStatus() override;
    QCoro::Task<> verifyDevice() override;
    QCoro::Task<UiSettingsModel> getUiSettings() override;

    // The client version text: three bytes of "versionNumber", most
    // significant first, and " (Rev. x)" when "revision" is present.
    static QString getVersion(const QJsonObject &clientStatus);
    // "lastSuccessfulConnection" as local time; none when absent or 0.
    static std::optional<QDateTime> getLastConnected(const QJsonObject &clientStatus);

signals:
    // A whole frame came off the socket and is about to be handled;
    // lastByteAt is when the read that completed it took its last byte.
    void frameReceived(std::chrono::steady_clock::time_point lastByteAt);

private:
    enum class FilesetAction { install, uninstall, reinstall };

    static constexpr qint64 readBufferSize = 1024 * 1024;
    static constexpr int connectionsBeforeWaiting = 3;
    static constexpr int undecodableStatesBeforeFailing = 3;

    Completion startConnectionLoop();
    QCoro::Task<> runConnectionLoop(Completion ended);
    QCoro::Task<> connectionPasses();
    // A connected socket, or none and the last failure's text.
    struct ConnectAttempt {
        QPointer<QTcpSocket> socket;
        QString error;
    };
    // Tries the host's addresses in order until one connects to a trusted
    // listener.
    QCoro::Task<ConnectAttempt> connectToDaemon(quint16 port);
    QCoro::Task<ConnectAttempt> connectToAddress(QHostAddress address, quint16 port);
    // The owner of the listener that accepted the socket when it is not
    // trusted; empty when it is.
    QString refusedListenerOwner(const QTcpSocket &socket) const;
    // True when at least one whole message came before the stream ended.
    QCoro::Task<bool> readMessages(QPointer<QTcpSocket> socket);
    void logReadFailure(const QTcpSocket &socket, const ConnectionResetProbe &resetProbe);
    void handleMessage(QJsonObject object);
    void handleEnvelope(const MsgWrapper &envelope);
    void undecodableStateReceived();
    static ServerApiException unreadableStateError();
    void cleanUpConnection();
    // Ends the connection loop at its next step.
    void requestStop();
    // The 3-second pause before a new connect; ends early on requestStop.
    Completion waitBeforeReconnecting();
    void destroyZpcldSocket();
    void onFastUserSwitch(const QString &method);
    QCoro::Task<> activate();

    void dispatch(const MsgWrapper &envelope);
    void handleControllerState(const Completion &stateReceived, const MsgWrapper &envelope);
    void updateStatus(const KioskFileset &fileset);
    CachedCatalogue catalogueSnapshot() const;
    // The catalogue on show: the saved one while it is served, else the
    // live state's.
    const QList<KioskCategory> &shownCategories() const;
    QSet<qint64> shownProfileIds() const;
    void handleHttpGetResponse(const HttpGetResponse &response);
    void handleClientStatusResponse(const ClientStatusResponse &response);
    void handleGetUserNotificationsResponse(const GetUserNotificationsResponse &response);
    void logMissingPayload(MsgType type);

    // True once the message is written; a failure is logged.
    QCoro::Task<bool> sendMessage(MsgWrapper envelope, std::function<void()> afterSending = {});
    static QCoro::Task<> sendMsgWrapper(QPointer<QTcpSocket> socket, MsgWrapper envelope);
    QCoro::Task<> sendUsernameToZpcld();
    QCoro::Task<> openTvSessionUrl(QString url);
    QCoro::Task<> sendGeolocation();
    QCoro::Task<> installForLicence(qint64 revisionId);
    QCoro::Task<> sendFilesetRequest(qint64 revisionId, FilesetAction action);

    QCoro::Task<> awaitableOrCancelled(CancelTokenPtr token, Completion awaitable);
    QCoro::Task<HttpGetResponse> sendRequestAndWaitForResponse(QString kind, qint64 id);
    QCoro::Task<QJsonObject> requestFromClient(QString kind, CancelTokenPtr token);
    QCoro::Task<QJsonObject> fetchClientStatus();

    ConfigurationService &m_configuration;
    ZpcldServerApiServices m_services;
    ZpcldServerApiSettings m_settings;
    std::shared_ptr<const ListenerOwnerLookup> m_listenerOwners;
    PrefixLogger m_log;

    std::unique_ptr<ConfigurationSubscription> m_configurationSubscription;
    std::optional<ZpcldAppConfiguration> m_cachedConfiguration;

    Completion m_stateReceived;
    bool m_runStarted = false;
    // Fails the catalogue reads once controller states keep coming that
    // cannot be decoded; renewed by the next readable state.
    Completion m_statesUnreadable;
    int m_undecodableStates = 0;
    int m_connectionsWithoutMessage = 0;
    std::optional<ControllerState> m_controllerState;
    QDateTime m_stateReceivedAt;
    QHash<qint64, KioskFileset> m_filesets;
    QList<qint64> m_filesetOrder;
    QHash<qint64, FilesetInstallationStatusPtr> m_installationStatuses;
    IconDataCache m_icons;
    FilesetModelCache m_filesetModels;
    BackgroundStateDecoder m_stateDecoder;

    QPointer<QTcpSocket> m_socket;
    bool m_socketConnected = false;
    DeviceLockedStatePtr m_deviceLockedState = std::make_shared<DeviceLockedState>();
    PendingRequests m_pendingRequests;
    bool m_stopRequested = false;
    Completion m_reconnectWait;
    std::optional<Completion> m_connectionLoop;
    int m_activationCount = 0;
    std::optional<DesktopInformationModel> m_cachedDesktopInformation;
    std::optional<UiSettingsModel> m_cachedUiSettings;
    OfflineCatalogue m_offlineCatalogue;
};
