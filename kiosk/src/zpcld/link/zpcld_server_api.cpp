/*
 * Runs the link to the daemon as one coroutine loop: resolve the host, try its addresses, check
 * who owns the listener, read frames until the connection ends, then start again. Payloads are
 * decoded on the state decoder's thread but reach dispatch in the order they arrived.
 * m_stopRequested ends the loop at its next check, while completing m_reconnectWait or aborting
 * the socket cuts short what it is waiting for. The object may be destroyed during a co_await, so
 * coroutines that need it afterwards hold a QPointer and test it before touching members again.
 */
#include "zpcld/link/zpcld_server_api.h"

#include "diagnostics/logging/loggable_url.h"
#include "diagnostics/logging/logging.h"
#include "services/platform/fast_user_switch_channel.h"
#include "services/platform/kiosk_platform_service.h"
#include "services/platform/open_url_service.h"
#include "zpcld/frames/zpcld_kiosk_message_transformer.h"
#include "zpcld/frames/zpcld_kiosk_message_writer.h"
#include "zpcld/link/connection_reset_probe.h"
#include "zpcld/link/host_lookup.h"
#include "zpcld/link/socket_waits.h"
#include "zpcld/link/zpcld_api_cancel_token.h"
#include "zpcld/listener_owner/listener_owner_decision.h"
#include "zpcld/server_api_exception.h"

#include <QCoro/QCoroTimer>

#include <QTimer>

#include <utility>
#include <variant>

namespace {

// A whole payload handed to the state decoder's thread; `owner` keeps its bytes.
struct TakenPayload {
    QByteArray owner;
    QByteArrayView bytes;
};

// Collects what the sink found in one chunk, for handling in order: every
// whole payload is taken over for the state decoder's thread.
class DecodedFrames : public MessageParserOutput {
public:
    // An object, a payload for the state decoder, the state it decoded, or
    // the text of an error.
    using Frame = std::variant<QJsonObject, TakenPayload, MsgWrapper, QString>;

    void addMessage(QJsonObject message) override { m_frames.emplace_back(std::move(message)); }
    bool decodePayload(QByteArrayView payload, const QByteArray &owner) override
    {
        // The view is stored with its owner because decoding starts only after the sink's add()
        // has returned.
        m_frames.emplace_back(TakenPayload{owner, payload});
        return true;
    }
    // Kept as text only: readMessages neither dispatches it nor counts it as a received message.
    void addError(const ParserException &error) override { m_frames.emplace_back(error.toString()); }
    void close() override {}

    // Leaves an empty list behind, so a frame is handed out once and the sink can add a new one
    // while the caller still walks those it took.
    std::vector<Frame> take() { return std::exchange(m_frames, {}); }

private:
    std::vector<Frame> m_frames;
};

LogError socketError(const QString &text)
{
    return LogError::withText(QStringLiteral("SocketException"), text);
}

// "127.0.0.1:20020", "[::1]:20020".
QString endpointText(const QHostAddress &address, quint16 port)
{
    const QString host = address.protocol() == QAbstractSocket::IPv6Protocol
                             ? QLatin1Char('[') + address.toString() + QLatin1Char(']')
                             : address.toString();
    return host + QLatin1Char(':') + QString::number(port);
}

} // namespace

// The later initialisers read m_settings because the settings parameter has been moved from. A
// listener lookup given in the settings takes precedence over the system's.
ZpcldServerApi::ZpcldServerApi(ConfigurationService &configuration, ZpcldServerApiServices services,
                               ZpcldServerApiSettings settings, QObject *parent)
    : ServerApi(parent)
    , m_configuration(configuration)
    , m_services(services)
    , m_settings(std::move(settings))
    , m_listenerOwners(m_settings.listenerOwners ? m_settings.listenerOwners : createSystemListenerOwnerLookup())
    , m_log(getPrefixLogger(QStringLiteral("[ZPCLD] ")))
    , m_pendingRequests(m_settings.requestTimeout)
    , m_offlineCatalogue(m_settings.catalogueCacheFile, m_settings.catalogueSaveDelay,
                         [this] { return catalogueSnapshot(); })
{
    QPointer<ZpcldServerApi> self(this);
    m_services.fastUserSwitch.setMethodCallHandler([self](const QString &method) {
        if (self) {
            self->onFastUserSwitch(method);
        }
    });
}

// The handler is cleared first, so that no user switch can start a new loop during teardown. A
// destructor cannot await the loop; it raises the stop flag, and a loop that resumes later ends at
// its own QPointer check.
ZpcldServerApi::~ZpcldServerApi()
{
    m_services.fastUserSwitch.setMethodCallHandler({});
    requestStop();
    m_offlineCatalogue.flush();
    // Nobody would end a wait on the gate after this.
    m_stateReceived.fail(std::make_exception_ptr(ServerApiCancelledException()));
}

// The saved catalogue is loaded before the loop starts, because a first failed connect already
// calls daemonUnreachable on it.
void ZpcldServerApi::init()
{
    m_configurationSubscription = m_configuration.onUpdate(
        [this](const ZpcldAppConfiguration &configuration) { m_cachedConfiguration = configuration; });
    m_offlineCatalogue.load();
    m_connectionLoop = startConnectionLoop();
}

// Fetches the configuration once and then answers from the cache. The subscription made in init
// replaces the cached value, so the next pass of the loop connects to a changed port.
QCoro::Task<ZpcldAppConfiguration> ZpcldServerApi::getConfiguration()
{
    if (!m_cachedConfiguration) {
        QPointer<ZpcldServerApi> self(this);
        const ZpcldAppConfiguration configuration = co_await m_configuration.getConfiguration();
        // The caller still gets its value when the owner has gone; only the caching is skipped.
        if (!self) {
            co_return configuration;
        }
        m_cachedConfiguration = configuration;
    }
    // A const value: QCoro 0.8 moves from a non-const lvalue given to co_return.
    co_return std::as_const(*m_cachedConfiguration);
}

// Waits on the gate that dispatch passes to handleControllerState, not on the TCP connect. It
// fails with ServerApiCancelledException when a later run replaces the gate or the object is
// destroyed first.
QCoro::Task<> ZpcldServerApi::waitForZpcldConnection()
{
    // A copy keeps this wait on the gate it began with, as connectionPasses may put a new one into
    // the member.
    const Completion stateReceived = m_stateReceived;
    co_await stateReceived;
}

QCoro::Task<> ZpcldServerApi::disconnectFromZpcld()
{
    if (!m_connectionLoop) {
        co_return;
    }
    QPointer<ZpcldServerApi> self(this);
    requestStop();
    // Copied because the member may be reset or replaced during the wait.
    const Completion loop = *m_connectionLoop;
    try {
        co_await loop;
    } catch (const std::exception &) {
        // The loop logged its own failure.
    }
    if (!self) {
        co_return;
    }
    m_connectionLoop.reset();
    // Cleared only after the loop has ended: the loop reads this flag, and clearing it earlier
    // would let it go on connecting.
    m_stopRequested = false;
}

// Does not wake a loop that waits for the socket. Such a loop sees the flag after its next frame
// or when the connection ends, which is why a user switch also calls destroyZpcldSocket.
void ZpcldServerApi::requestStop()
{
    m_stopRequested = true;
    // A loop waiting to retry ends now instead of after the delay.
    m_reconnectWait.complete({});
}

Completion ZpcldServerApi::waitBeforeReconnecting()
{
    // Each wait gets a one-shot of its own, and the timer completes the copy it captured. A timer
    // left over from a wait that requestStop ended early therefore cannot shorten the next one.
    m_reconnectWait = Completion();
    const Completion wait = m_reconnectWait;
    QTimer::singleShot(m_settings.reconnectDelay, this, [wait] { wait.complete({}); });
    return wait;
}

CancelTokenPtr ZpcldServerApi::newCancelToken()
{
    return std::make_shared<ZpcldApiCancelToken>();
}

// --- Connection loop -------------------------------------------------------

Completion ZpcldServerApi::startConnectionLoop()
{
    Completion ended;
    // Not awaited: the task runs on by itself and reports its end through its copy of the
    // completion.
    runConnectionLoop(ended);
    return ended;
}

// Turns both ways out of connectionPasses into a result of the completion, so that activate and
// disconnectFromZpcld resume after a failure too. It touches no member after the wait, since the
// object may be gone by then.
QCoro::Task<> ZpcldServerApi::runConnectionLoop(Completion ended)
{
    try {
        co_await connectionPasses();
    } catch (...) {
        ended.fail(std::current_exception());
        co_return;
    }
    ended.complete({});
}

QCoro::Task<> ZpcldServerApi::connectionPasses()
{
    QPointer<ZpcldServerApi> self(this);
    if (m_runStarted) {
        // Waits on an earlier run's gate end here: that run will not end them.
        // The first run takes over the gate made at construction.
        m_stateReceived.fail(std::make_exception_ptr(ServerApiCancelledException()));
        m_stateReceived = Completion();
    }
    m_runStarted = true;
    while (!m_stopRequested) {
        const ZpcldAppConfiguration configuration = co_await getConfiguration();
        if (!self) {
            co_return;
        }
        const auto port = quint16(configuration.kioskPort);
        m_log.i(QStringLiteral("Connecting to zpcld at ") + m_settings.host + QLatin1Char(':') + QString::number(port));
        const ConnectAttempt attempt = co_await connectToDaemon(port);
        if (!self) {
            co_return;
        }
        QPointer<QTcpSocket> socket = attempt.socket;
        // The stop may have come while connecting. This socket is not in m_socket yet, so
        // destroyZpcldSocket could not reach it and it is disposed of here.
        if (m_stopRequested) {
            if (socket) {
                socket->abort();
                socket->deleteLater();
            }
            break;
        }
        if (!socket) {
            m_log.e(QStringLiteral("Failed to connect to zpcld, retrying in 3 seconds"), socketError(attempt.error));
            m_offlineCatalogue.daemonUnreachable();
            co_await waitBeforeReconnecting();
            if (!self) {
                co_return;
            }
            // Back to the loop condition: if requestStop ended the wait, no further attempt is
            // made.
            continue;
        }

        // This is the socket of the previous connection, which cleanUpConnection closes but does
        // not delete.
        if (m_socket) {
            m_socket->deleteLater();
        }
        m_socket = socket;
        // Must be set before the user name is sent, because sendMessage refuses to send while it
        // is false.
        m_socketConnected = true;
        // What Qt buffers between two reads stays small; the frame limit
        // bounds the rest.
        socket->setReadBufferSize(readBufferSize);
        sendUsernameToZpcld();
        emit onUpdate(ServerUpdate::appList);
        emit onUpdate(ServerUpdate::userNotifications);
        m_log.i(QStringLiteral("Connected to zpcld"));

        const bool messageReceived = co_await readMessages(socket);
        if (!self) {
            co_return;
        }
        cleanUpConnection();
        if (socket && socket != m_socket) {
            // Aborted and let go by destroyZpcldSocket: ours to dispose of.
            socket->deleteLater();
        }
        // Counts silent connections in a row: silent, silent, message, silent gives 1, 2, 0, 1.
        // The wait below does not reset the count, so once the threshold is reached each further
        // silent connection waits as well.
        m_connectionsWithoutMessage = messageReceived ? 0 : m_connectionsWithoutMessage + 1;
        if (m_connectionsWithoutMessage >= connectionsBeforeWaiting && !m_stopRequested) {
            // A peer that accepts and closes at once must not make the loop spin.
            m_log.w(QString::number(m_connectionsWithoutMessage)
                    + QStringLiteral(" connections in a row ended without a message, retrying in 3 seconds"));
            co_await waitBeforeReconnecting();
            if (!self) {
                co_return;
            }
        }
    }
    // Reached only after a stop request. Following destroyZpcldSocket the member is null and
    // nothing is left to close; otherwise the socket is closed in an orderly way and awaited.
    if (m_socket) {
        QPointer<QTcpSocket> socket = m_socket;
        if (socket->state() != QAbstractSocket::UnconnectedState) {
            // Set up before disconnectFromHost, which may close the socket at once; a wait begun
            // afterwards would miss the signal.
            const OneShot<bool> closed = readyOrClosed(socket, &QAbstractSocket::disconnected);
            socket->disconnectFromHost();
            co_await closed;
            if (!self) {
                co_return;
            }
        }
        if (socket) {
            socket->deleteLater();
        }
        m_socket = nullptr;
    }
}

QCoro::Task<ZpcldServerApi::ConnectAttempt> ZpcldServerApi::connectToDaemon(quint16 port)
{
    QPointer<ZpcldServerApi> self(this);
    const OneShot<QHostInfo> lookup =
        m_settings.lookUpHost ? m_settings.lookUpHost(m_settings.host, this) : lookUpHost(m_settings.host, this);
    const QHostInfo host = co_await lookup;
    if (!self) {
        co_return ConnectAttempt{};
    }
    ConnectAttempt attempt;
    // This text survives only when the loop below tries no address; otherwise an attempt
    // overwrites it.
    attempt.error = host.error() == QHostInfo::NoError ? QStringLiteral("Host not found") : host.errorString();
    const QList<QHostAddress> addresses = host.addresses();
    for (const QHostAddress &address : addresses) {
        if (m_stopRequested) {
            break;
        }
        attempt = co_await connectToAddress(address, port);
        if (!self) {
            co_return ConnectAttempt{};
        }
        if (attempt.socket) {
            break;
        }
    }
    co_return attempt;
}

// Ends with a connected socket, or with a null one and the reason. A socket that fails or is
// refused is disposed of here, so the caller owns only a usable one.
QCoro::Task<ZpcldServerApi::ConnectAttempt> ZpcldServerApi::connectToAddress(QHostAddress address, quint16 port)
{
    QPointer<ZpcldServerApi> self(this);
    QPointer<QTcpSocket> socket = new QTcpSocket(this);
    // The signals are connected before connectToHost, so that an immediate failure is not missed.
    const OneShot<bool> connected = readyOrClosed(socket, &QAbstractSocket::connected);
    socket->connectToHost(address, port);
    const bool isConnected = co_await connected;
    if (!self) {
        co_return ConnectAttempt{};
    }
    if (!isConnected || !socket) {
        ConnectAttempt failed{nullptr, socket ? socket->errorString() : QStringLiteral("socket destroyed")};
        if (socket) {
            socket->deleteLater();
        }
        co_return failed;
    }
    // Anyone may listen on a loopback address the daemon does not hold: only
    // a listener of the system account (or, for tests and the simulator, of
    // this user) hears the user name and may drive the kiosk.
    const QString holder = refusedListenerOwner(*socket);
    if (!holder.isEmpty()) {
        m_log.e(QStringLiteral("Refusing zpcld impostor on ") + endpointText(address, port)
                + QStringLiteral(": owned by ") + holder);
        socket->abort();
        socket->deleteLater();
        co_return ConnectAttempt{nullptr, QStringLiteral("The listener is not the daemon's")};
    }
    co_return ConnectAttempt{socket, {}};
}

// An empty result lets the connection through. The peer's address and port are known only on a
// connected socket, so this has to run after the connect and before anything is sent.
QString ZpcldServerApi::refusedListenerOwner(const QTcpSocket &socket) const
{
    const quint16 port = socket.peerPort();
    const ListenerOwnerDecision decision = ListenerOwnerDecision::decide(
        m_listenerOwners->listenersOn(port), socket.peerAddress(), port, m_listenerOwners->trustedOwnerIds());
    return decision.allowed ? QString() : decision.owner;
}

// Reads until the connection ends, the stream breaks or a stop is requested. The result tells
// whether a frame other than an error arrived, which connectionPasses needs to recognise
// connections that bring nothing.
QCoro::Task<bool> ZpcldServerApi::readMessages(QPointer<QTcpSocket> socket)
{
    QPointer<ZpcldServerApi> self(this);
    DecodedFrames frames;
    const auto sink = ZpcldKioskMessageTransformer(m_settings.maxFrameLength).bind(frames);
    // Made before the first read, as the socket has no descriptor left to duplicate once the
    // stream has ended.
    const ConnectionResetProbe resetProbe(socket->socketDescriptor());
    bool messageReceived = false;
    while (socket) {
        // Bytes that are already buffered are read even after a disconnect. Only an empty buffer
        // on a socket that is no longer connected ends the loop here.
        if (socket->bytesAvailable() == 0) {
            if (socket->state() != QAbstractSocket::ConnectedState) {
                break;
            }
            const bool readable = co_await readyOrClosed(socket, &QIODevice::readyRead);
            if (!self) {
                co_return false;
            }
            if (!socket) {
                break;
            }
            if (!readable && socket->bytesAvailable() == 0) {
                logReadFailure(*socket, resetProbe);
                break;
            }
        }
        const QByteArray chunk = socket->readAll();
        // Taken before any decoding, so frameReceived carries the time the bytes were read, the
        // same for all frames of one chunk.
        const auto readAt = std::chrono::steady_clock::now();
        sink->add(chunk);
        for (auto &frame : frames.take()) {
            if (const auto *payload = std::get_if<TakenPayload>(&frame)) {
                // The next frame waits until this one is decoded, which keeps the messages in
                // order although the decoding happens on another thread.
                std::optional<MsgWrapper> envelope = co_await m_stateDecoder.decode(payload->owner, payload->bytes);
                if (!self) {
                    co_return false;
                }
                if (envelope) {
                    frame = std::move(*envelope);
                } else {
                    // Without an envelope from the decoder the sink parses the payload here, and
                    // its message or error takes the payload's place in the frame. The pointer
                    // refers into that frame, so it must not be used after the assignment.
                    sink->parse(payload->bytes);
                    frame = std::move(frames.take().front());
                }
            }
            if (!std::holds_alternative<QString>(frame)) {
                messageReceived = true;
                emit frameReceived(readAt);
                // A slot connected to the signal may have destroyed this object.
                if (!self) {
                    co_return false;
                }
            }
            if (auto *object = std::get_if<QJsonObject>(&frame)) {
                // The records keep what is needed: the parsed document (as
                // large as the frame) goes before the handling.
                handleMessage(std::exchange(*object, QJsonObject()));
            } else if (const auto *envelope = std::get_if<MsgWrapper>(&frame)) {
                handleEnvelope(*envelope);
            }
            // Checked after each frame, because handling one can lead to a stop; the remaining
            // frames of the chunk are then dropped.
            if (m_stopRequested) {
                sink->close();
                co_return messageReceived;
            }
        }
        // Checked after the frames are handled, so whole frames that came before the bad length in
        // the same chunk still count.
        if (sink->fault() == ZpcldKioskMessageParserSink::Fault::tooLong) {
            m_log.e(QStringLiteral("Frame of ") + QString::number(sink->faultLength())
                    + QStringLiteral(" bytes from zpcld exceeds the limit, closing the connection"));
            break;
        }
        if (sink->isBroken()) {
            m_log.e(QStringLiteral("Unreadable frame from zpcld, closing the connection"));
            break;
        }
    }
    sink->close();
    co_return messageReceived;
}

// An ordinary close by the peer is not logged as a failure. Neither is an end with
// UnknownSocketError, the value a socket has before any error is set, as after a local abort.
void ZpcldServerApi::logReadFailure(const QTcpSocket &socket, const ConnectionResetProbe &resetProbe)
{
    const auto error = socket.error();
    const bool closedByPeer = error == QAbstractSocket::RemoteHostClosedError;
    if (closedByPeer && resetProbe.wasReset()) {
        m_log.e(QStringLiteral("Failed to read message from zpcld"),
                socketError(QStringLiteral("Connection reset by peer")));
    } else if (!closedByPeer && error != QAbstractSocket::UnknownSocketError) {
        m_log.e(QStringLiteral("Failed to read message from zpcld"), socketError(socket.errorString()));
    }
}

void ZpcldServerApi::handleMessage(QJsonObject object)
{
    // Read now, because the object is emptied before dispatch.
    const bool isState = object.value(QLatin1String("msgType")) == QLatin1String("controllerState");
    bool decoded = false;
    try {
        const MsgWrapper envelope = MsgWrapper::fromJson(object);
        // Separates a decoding failure from a failure in a handler: only a state that could not be
        // decoded goes on to undecodableStateReceived.
        decoded = true;
        object = QJsonObject();
        dispatch(envelope);
    } catch (const std::exception &error) {
        // One bad message must not silence the link: drop it, go on.
        m_log.e(QStringLiteral("Failed to decode message from zpcld, discarding it"), error);
        if (isState && !decoded) {
            undecodableStateReceived();
        }
    }
}

// The envelope arrives decoded, so an exception here comes from dispatch. It costs this one
// message, and reading continues.
void ZpcldServerApi::handleEnvelope(const MsgWrapper &envelope)
{
    try {
        dispatch(envelope);
    } catch (const std::exception &error) {
        m_log.e(QStringLiteral("Failed to decode message from zpcld, discarding it"), error);
    }
}

void ZpcldServerApi::cleanUpConnection()
{
    if (m_socket) {
        m_socket->disconnectFromHost();
    }
    // The flag and the pending operations are reset before onUpdate is emitted, so screens that
    // re-read at once see the disconnected state.
    m_socketConnected = false;
    for (const qint64 id : std::as_const(m_filesetOrder)) {
        installationStatus(id)->resetPendingOperation();
    }
    emit onUpdate(ServerUpdate::appList);
    m_log.i(m_stopRequested ? QStringLiteral("Zpcld socket closed") : QStringLiteral("Zpcld socket closed, reconnecting"));
}

void ZpcldServerApi::destroyZpcldSocket()
{
    if (m_socket) {
        // Aborted, not deleted: the loop may be waiting on it and disposes of it.
        m_socket->abort();
        m_socket = nullptr;
    }
}

void ZpcldServerApi::onFastUserSwitch(const QString &method)
{
    if (method == QStringLiteral("deactivate")) {
        // Outdates an activate that still waits for the old loop, so it will not start a new one
        // after this.
        ++m_activationCount;
        requestStop();
        destroyZpcldSocket();
    } else if (method == QStringLiteral("activate")) {
        activate();
    }
}

// Starts a fresh loop, but only after the old one has ended: both would otherwise work on the same
// m_socket and stop flag. A failure of the old loop is logged and does not prevent the new one.
QCoro::Task<> ZpcldServerApi::activate()
{
    QPointer<ZpcldServerApi> self(this);
    const int activation = ++m_activationCount;
    if (m_connectionLoop) {
        requestStop();
        destroyZpcldSocket();
        const Completion loop = *m_connectionLoop;
        try {
            co_await loop;
        } catch (const std::exception &error) {
            if (self) {
                m_log.e(QStringLiteral("Previous zpcld connection loop failed"), error);
            }
        }
        if (!self) {
            co_return;
        }
    }
    // Only the latest switch may start the loop. With activate (1), deactivate (2) and activate
    // (3) while the old loop winds down, the first call finds 3 instead of 1 and gives up, and the
    // last one starts the loop.
    if (m_activationCount == activation) {
        m_stopRequested = false;
        m_connectionLoop = startConnectionLoop();
    }
}

// --- Dispatch --------------------------------------------------------------

void ZpcldServerApi::dispatch(const MsgWrapper &envelope)
{
    m_log.v(QStringLiteral("MsgWrapper ") + msgTypeText(envelope.msgType));
    switch (envelope.msgType) {
    case MsgType::controllerState:
        handleControllerState(m_stateReceived, envelope);
        break;
    case MsgType::geoLocationReq:
        sendGeolocation();
        break;
    case MsgType::startTvSessionRequest:
        // The message type and its payload are separate fields, so a message may name a type
        // without carrying the payload; it is tested before use.
        if (!envelope.startTvSessionReq) {
            logMissingPayload(envelope.msgType);
            break;
        }
        m_log.i(QStringLiteral("Launching TV session request ") + loggableUrl(envelope.startTvSessionReq->url));
        // Not awaited, so reading goes on while the URL is opened. Failures are logged inside, as
        // they cannot reach handleMessage from there.
        openTvSessionUrl(envelope.startTvSessionReq->url);
        break;
    case MsgType::getUserNotificationsResp:
        if (!envelope.getUserNotificationsResp) {
            logMissingPayload(envelope.msgType);
            break;
        }
        handleGetUserNotificationsResponse(*envelope.getUserNotificationsResp);
        break;
    case MsgType::newUserNotifications:
        emit onUpdate(ServerUpdate::userNotifications);
        break;
    case MsgType::clientStatusResp:
        if (!envelope.clientStatusResp) {
            logMissingPayload(envelope.msgType);
            break;
        }
        handleClientStatusResponse(*envelope.clientStatusResp);
        break;
    case MsgType::verifyResp:
        m_log.v(QStringLiteral("Verify request acknowledged by zpcld"));
        break;
    case MsgType::httpGetResp:
        if (!envelope.httpGetResp) {
            logMissingPayload(envelope.msgType);
            break;
        }
        handleHttpGetResponse(*envelope.httpGetResp);
        break;
    // Passed over without an error entry, unlike the known types below that the kiosk does not
    // expect.
    case MsgType::unknown:
        break;
    default:
        m_log.e(QStringLiteral("Received unexpected message type: ") + msgTypeText(envelope.msgType)
                + QStringLiteral(", ignoring"));
        break;
    }
}

void ZpcldServerApi::logMissingPayload(MsgType type)
{
    m_log.e(QStringLiteral("Received ") + msgTypeText(type) + QStringLiteral(" without its payload, discarding"));
}

// Takes the URL by value, because the envelope it came from may be gone when the coroutine
// resumes.
QCoro::Task<> ZpcldServerApi::openTvSessionUrl(QString url)
{
    QPointer<ZpcldServerApi> self(this);
    try {
        // The administrator may allow the remote-support tool's own schemes.
        const ZpcldAppConfiguration configuration = co_await getConfiguration();
        if (!self) {
            co_return;
        }
        co_await m_services.urlOpener.openUrl(url, OpenUrlService::schemesFromSetting(configuration.allowedUrlSchemes));
    } catch (const std::exception &error) {
        if (self) {
            m_log.e(QStringLiteral("Could not open TV session: ") + LogError::fromException(error).text, error);
        }
    }
}

// --- Sending ---------------------------------------------------------------

QCoro::Task<bool> ZpcldServerApi::sendMessage(MsgWrapper envelope, std::function<void()> afterSending)
{
    // Nothing is queued for a later connection: the message is dropped and the caller gets false.
    if (!m_socketConnected) {
        m_log.e(QStringLiteral("Cannot send message to zpcld as it is not connected"));
        co_return false;
    }
    QPointer<ZpcldServerApi> self(this);
    try {
        co_await sendMsgWrapper(m_socket, std::move(envelope));
    } catch (const std::exception &error) {
        if (self) {
            m_log.e(QStringLiteral("Failed to write message to zpcld"), error);
        }
        co_return false;
    }
    // Runs only after the socket's write buffer has emptied, and not at all when the object is
    // gone.
    if (self && afterSending) {
        afterSending();
    }
    co_return true;
}

// Writes one frame and waits until Qt has passed the bytes to the system. Normal completion does
// not mean that the daemon has read them. Failures are thrown as ZpcldSocketException.
QCoro::Task<> ZpcldServerApi::sendMsgWrapper(QPointer<QTcpSocket> socket, MsgWrapper envelope)
{
    if (!socket || socket->state() != QAbstractSocket::ConnectedState) {
        throw ZpcldSocketException(QStringLiteral("socket is closed"));
    }
    const QByteArray payload = envelope.toJson();
    const QByteArray header = frameHeader(payload.size());
    // Header and payload are written without a suspension between them, so frames of overlapping
    // sends cannot mix.
    if (socket->write(header) != header.size() || socket->write(payload) != payload.size()) {
        throw ZpcldSocketException(socket->errorString());
    }
    // bytesWritten may report only part of the data, so the wait repeats until the buffer is
    // empty. Bytes of other sends count as well.
    while (socket && socket->bytesToWrite() > 0) {
        const bool written = co_await readyOrClosed(socket, &QIODevice::bytesWritten);
        if (!written || !socket) {
            throw ZpcldSocketException(socket ? socket->errorString() : QStringLiteral("socket destroyed"));
        }
    }
    if (!socket) {
        throw ZpcldSocketException(QStringLiteral("socket destroyed"));
    }
}

QCoro::Task<> ZpcldServerApi::sendUsernameToZpcld()
{
    QPointer<ZpcldServerApi> self(this);
    QString userName;
    try {
        userName = co_await m_services.platform.getLoggedInUserName();
    } catch (const std::exception &error) {
        if (self) {
            m_log.e(QStringLiteral("Could not get the logged-in user name"), error);
        }
        // Without a name no request is sent, but the connection stays up.
        co_return;
    }
    if (!self) {
        co_return;
    }
    MsgWrapper envelope;
    envelope.msgType = MsgType::filesetReq;
    envelope.filesetReq = FilesetRequest{userName, false};
    // Not awaited, as sendMessage logs its own failures. If the connection has gone down during
    // the name lookup, it sends nothing.
    sendMessage(std::move(envelope));
}
