/*
 * Runs a local TCP server around one JSON controller state, which it sends to kiosks when they
 * connect and again on request. Incoming envelopes go through handleEnvelope(), which records and
 * announces them, then answers questions according to a policy per kind or starts progressions:
 * timed lists of steps that edit a fileset and push the state. Setters change stored data only, so
 * a caller follows them with pushControllerState(). The work runs from the event loop, and
 * listeners may change connections or progressions during a signal, so the code copies or looks up
 * again around emits.
 */
#include "zpcld_simulator.h"

#include "sim_client_connection.h"

#include <QDateTime>
#include <QEventLoop>
#include <QFile>
#include <QHostAddress>
#include <QJsonDocument>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <cmath>

namespace {

const QString kMsgType = QStringLiteral("msgType");
const QString kRevisionId = QStringLiteral("filesetRevisionId");
const QString kFileset = QStringLiteral("fileset");

// Keys the kiosk reads from an envelope; used when empty slots are written as null.
const QStringList kPayloadKeys = {
    QStringLiteral("controllerState"),  QStringLiteral("geoLocationResp"),
    QStringLiteral("filesetReq"),       QStringLiteral("uninstallReq"),
    QStringLiteral("installReq"),       QStringLiteral("reinstallReq"),
    QStringLiteral("getUserNotificationsResp"), QStringLiteral("clientStatusResp"),
    QStringLiteral("httpGetReq"),       QStringLiteral("httpGetResp"),
    QStringLiteral("startTvSessionReq"),
};

// These keys sit at the top level of the controller state, not in an object of their own. This
// list is how the restart status is written, collected and cleared, so a key missing here is
// ignored by all three.
const QStringList kRebootKeys = {
    QStringLiteral("shouldReboot"),    QStringLiteral("statusText"),
    QStringLiteral("progress"),        QStringLiteral("message"),
    QStringLiteral("messageDetail"),   QStringLiteral("softRebootDeadline"),
    QStringLiteral("forcedRebootDeadline"),
};

// Kinds that are known even when no answer is stored for them: they get an empty body instead of
// the "Unknown request kind" error.
const QStringList kRelayedKinds = {
    QStringLiteral("get_general_information"),
    QStringLiteral("get_organization_information"),
    QStringLiteral("get_users_to_invite"),
};

QJsonObject defaultClientStatus()
{
    // Packs 10, 4, 2 and 0 into one byte each, highest first: 0x0A040200, or 168034816.
    const int version = (10 << 24) | (4 << 16) | (2 << 8) | 0;
    return {
        {QStringLiteral("clientName"), QStringLiteral("WS-ACCT-0142")},
        {QStringLiteral("currentStatus"), QStringLiteral("Idle")},
        {QStringLiteral("connectedToServer"), true},
        {QStringLiteral("updatesFound"), false},
        {QStringLiteral("versionNumber"), version},
        {QStringLiteral("revision"), 4711},
        {QStringLiteral("platform"), QStringLiteral("Windows 11 Pro 23H2 (x64)")},
        {QStringLiteral("modelNumber"), 20},
        {QStringLiteral("isArchived"), false},
        {QStringLiteral("lastSuccessfulConnection"), QDateTime::currentSecsSinceEpoch() - 120},
    };
}

QJsonArray step(int delayMs, const QString &status, const QJsonValue &progress = QJsonValue::Undefined)
{
    QJsonObject object{{QStringLiteral("delayMs"), delayMs}, {QStringLiteral("status"), status}};
    // Undefined, the default, leaves the key out of the step. playNextStep() removes the old
    // progress at each step, so such a step shows none.
    if (!progress.isUndefined())
        object.insert(QStringLiteral("progress"), progress);
    return QJsonArray{object};
}

QHash<QString, QJsonArray> defaultProgressions()
{
    return {
        {QStringLiteral("install"),
         step(400, QStringLiteral("WAITING_FOR_INSTALLATION")) + step(600, QStringLiteral("DOWNLOADING"), 0.35)
             + step(600, QStringLiteral("DOWNLOADING"), 0.8) + step(600, QStringLiteral("INSTALLING"))
             + step(800, QStringLiteral("INSTALLED"))},
        {QStringLiteral("reinstall"),
         step(400, QStringLiteral("REINSTALL")) + step(600, QStringLiteral("DOWNLOADING"), 0.5)
             + step(600, QStringLiteral("INSTALLING")) + step(800, QStringLiteral("INSTALLED"))},
        {QStringLiteral("uninstall"),
         step(500, QStringLiteral("UNINSTALLING")) + step(1000, QStringLiteral("NOT_INSTALLED"))},
    };
}

// Deadlines travel as strings of decimal seconds since 1970.
QJsonValue deadlineText(const QJsonValue &value)
{
    // The cast drops fractions and, above all, avoids the short form for doubles: 1700000000.0
    // would otherwise become "1.7e+09". Text and other values pass through unchanged.
    if (value.isDouble())
        return QString::number(static_cast<qint64>(value.toDouble()));
    return value;
}

// Brings the two accepted forms into the one that is sent. A "message" object is written out as
// JSON text under "jsonMessage" and wins if both are given; otherwise "jsonMessage" is taken as it
// is. {"messageId": 7, "message": {"a": 1}} becomes id 7 with the text {"a":1}. A missing id
// becomes 0.
QJsonObject normalisedNotification(const QJsonObject &entry)
{
    QJsonObject notification{{QStringLiteral("messageId"), entry.value(QStringLiteral("messageId")).toInt()}};
    if (entry.contains(QStringLiteral("message"))) {
        const QJsonObject message = entry.value(QStringLiteral("message")).toObject();
        notification.insert(QStringLiteral("jsonMessage"),
                            QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact)));
    } else {
        notification.insert(QStringLiteral("jsonMessage"), entry.value(QStringLiteral("jsonMessage")).toString());
    }
    return notification;
}

// A progression's timer may be the one whose timeout is running.
void discardTimer(QTimer *timer)
{
    // Stopped first, so it cannot fire again between now and its deletion by the event loop.
    timer->stop();
    timer->deleteLater();
}

} // namespace

ZpcldSimulator::ZpcldSimulator(QObject *parent)
    : QObject(parent), m_server(new QTcpServer(this)), m_clientStatus(defaultClientStatus()),
      m_progressions(defaultProgressions())
{
    // The state before any scenario: no filesets, and connected to the server.
    m_state.insert(kFileset, QJsonArray());
    m_state.insert(QStringLiteral("connected"), true);
    connect(m_server, &QTcpServer::newConnection, this, &ZpcldSimulator::acceptConnections);
}

ZpcldSimulator::~ZpcldSimulator()
{
    stopProgressions();
    // The connections are children, so they outlive this class's members. Their signals are cut
    // here, while m_connections still exists.
    for (const QPointer<SimClientConnection> &connection : std::as_const(m_connections)) {
        if (connection)
            connection->disconnect(this);
    }
}

// ---- listening -------------------------------------------------------------------

bool ZpcldSimulator::listen(quint16 port)
{
    // Already listening counts as success only if the same port or any port is wanted; the server
    // is not moved to another one.
    if (m_server->isListening())
        return m_server->serverPort() == port || port == 0;
    if (!m_server->listen(QHostAddress::LocalHost, port))
        return false;
    // Remembers the real port, also when 0 let the system pick one, so that restart() can come
    // back to it.
    m_lastPort = m_server->serverPort();
    return true;
}

quint16 ZpcldSimulator::port() const
{
    return m_server->isListening() ? m_server->serverPort() : m_lastPort;
}

bool ZpcldSimulator::isListening() const
{
    return m_server->isListening();
}

void ZpcldSimulator::stop()
{
    // The server closes first, so a kiosk that reconnects the moment it is dropped is refused.
    m_server->close();
    dropConnection();
}

bool ZpcldSimulator::restart()
{
    // Kiosks know only the old port, so it has to be the same one again. The state, policies,
    // received messages and running progressions are kept; only the connections are lost.
    const quint16 previous = m_lastPort;
    stop();
    return listen(previous);
}

void ZpcldSimulator::acceptConnections()
{
    // One newConnection signal may stand for several waiting sockets, so the queue is emptied.
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        auto *connection = new SimClientConnection(socket, m_nextConnectionId++, this);
        m_connections.append(connection);
        connect(connection, &SimClientConnection::envelopeReceived, this,
                [this, connection](const QJsonObject &envelope) { handleEnvelope(connection, envelope); });
        connect(connection, &SimClientConnection::invalidFrame, this, [this](const QString &error) {
            m_invalidFrames.append(error);
            emit invalidFrameReceived(error);
        });
        // The connection leaves the list before clientDisconnected goes out, so a listener sees
        // the new client count. It is deleted later because `closed` can be emitted from within
        // its own methods, which still have to return.
        connect(connection, &SimClientConnection::closed, this, [this, connection] {
            m_connections.removeAll(connection);
            connection->deleteLater();
            emit clientDisconnected();
        });
        emit clientConnected();

        // Read after clientConnected, so a listener of that signal can still turn the push off.
        if (!m_pushStateOnConnect)
            continue;
        const QPointer<SimClientConnection> target(connection);
        // Takes m_state when it runs, not when it is created: a delayed first push includes
        // changes made during the delay.
        auto pushFirstState = [this, target] {
            // The kiosk may have gone during the delay, or a listener of clientConnected may have
            // dropped it.
            if (target && target->isOpen()) {
                sendTo(target, envelope(QStringLiteral("controllerState"), QStringLiteral("controllerState"), m_state));
                emit controllerStatePushed();
            }
        };
        // The connection is the timer's context, so the push is cancelled if the connection is
        // deleted first.
        if (m_stateDelayMs > 0)
            QTimer::singleShot(scaled(m_stateDelayMs), connection, pushFirstState);
        else
            pushFirstState();
    }
}

// ---- scenario --------------------------------------------------------------------

void ZpcldSimulator::loadScenario(const QJsonObject &scenario)
{
    // Pending steps belong to the old filesets and must not edit the new ones. Loading does not
    // send anything: kiosks already connected see the new state at the next push.
    stopProgressions();
    // Replaces the state as a whole. Keys the scenario omits are gone, including the initial
    // "connected"; only the fileset list is put back.
    m_state = scenario.value(QStringLiteral("state")).toObject();
    if (!m_state.contains(kFileset))
        m_state.insert(kFileset, QJsonArray());
    // Must follow the new state. It replaces the restart keys given inside "state" rather than
    // adding to them.
    if (scenario.contains(QStringLiteral("rebootStatus")))
        setRebootStatus(scenario.value(QStringLiteral("rebootStatus")).toObject());

    m_pushStateOnConnect = scenario.value(QStringLiteral("pushStateOnConnect")).toBool(true);
    m_stateDelayMs = scenario.value(QStringLiteral("stateDelayMs")).toInt(0);
    m_writeEmptySlots = scenario.value(QStringLiteral("writeEmptySlots")).toBool(false);
    // Unlike the settings above, which return to their defaults when missing, the scale keeps its
    // current value.
    m_delayScale = scenario.value(QStringLiteral("delayScale")).toDouble(m_delayScale);

    // A given status replaces the default one completely; the two are not merged.
    m_clientStatus = scenario.contains(QStringLiteral("clientStatus"))
                         ? scenario.value(QStringLiteral("clientStatus")).toObject()
                         : defaultClientStatus();
    setNotifications(scenario.value(QStringLiteral("notifications")).toArray());

    // Each entry maps a relayed query kind to an object with a "body" or an "error", the form
    // setHttpBody() and setHttpError() store too.
    m_httpAnswers.clear();
    const QJsonObject http = scenario.value(QStringLiteral("http")).toObject();
    for (auto it = http.begin(); it != http.end(); ++it)
        m_httpAnswers.insert(it.key(), it.value().toObject());

    m_answerPolicies.clear();
    const QJsonObject answers = scenario.value(QStringLiteral("answers")).toObject();
    for (auto it = answers.begin(); it != answers.end(); ++it)
        m_answerPolicies.insert(it.key(), SimAnswerPolicy::fromJson(it.value().toObject()));

    // Starts again from the defaults, then overrides single operations, so a scenario may define
    // only "install" and keep the others.
    m_progressions = defaultProgressions();
    const QJsonObject progressions = scenario.value(QStringLiteral("progressions")).toObject();
    for (auto it = progressions.begin(); it != progressions.end(); ++it)
        m_progressions.insert(it.key(), it.value().toArray());

    // Overrides for single filesets, keyed by the revision id as text: {"12": {"install": [...]}}
    // applies to fileset 12 only. The id is converted to the int that progression() looks up.
    m_filesetProgressions.clear();
    const QJsonObject perFileset = scenario.value(QStringLiteral("filesetProgressions")).toObject();
    for (auto it = perFileset.begin(); it != perFileset.end(); ++it) {
        const QJsonObject operations = it.value().toObject();
        for (auto op = operations.begin(); op != operations.end(); ++op)
            m_filesetProgressions[it.key().toInt()].insert(op.key(), op.value().toArray());
    }
}

// The file is read and parsed completely before loadScenario() runs, so a failure leaves the
// current scenario in place. `error` may be null.
bool ZpcldSimulator::loadScenarioFile(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        // Valid JSON such as an array has no parse error to report and gets its own text.
        if (error)
            *error = parseError.error != QJsonParseError::NoError ? parseError.errorString()
                                                                    : QStringLiteral("not a JSON object");
        return false;
    }
    loadScenario(document.object());
    return true;
}

// Rounds to the nearest millisecond and never goes below zero. With a scale of 0.5, 600 gives 300
// and 5 gives 3, as lround rounds halves away from zero.
int ZpcldSimulator::scaled(int delayMs) const
{
    return std::max(0, static_cast<int>(std::lround(delayMs * m_delayScale)));
}

// ---- controller state ------------------------------------------------------------

void ZpcldSimulator::setStateValue(const QString &key, const QJsonValue &value)
{
    // Undefined is the way to ask for removal; a JSON null is stored as null.
    if (value.isUndefined())
        m_state.remove(key);
    else
        m_state.insert(key, value);
}

QJsonArray ZpcldSimulator::filesets() const
{
    return m_state.value(kFileset).toArray();
}

void ZpcldSimulator::setFilesets(const QJsonArray &filesets)
{
    m_state.insert(kFileset, filesets);
}

// Returns the first match, or -1 if there is none. The index holds only until the list changes, so
// callers look it up each time instead of keeping it.
qsizetype ZpcldSimulator::filesetIndex(int revisionId) const
{
    const QJsonArray list = filesets();
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list.at(i).toObject().value(kRevisionId).toInt(-1) == revisionId)
            return i;
    }
    return -1;
}

// An empty object means "not found"; callers test for that rather than for the index.
QJsonObject ZpcldSimulator::fileset(int revisionId) const
{
    const qsizetype index = filesetIndex(revisionId);
    return index < 0 ? QJsonObject() : filesets().at(index).toObject();
}

void ZpcldSimulator::putFileset(const QJsonObject &fileset)
{
    // JSON arrays are values, so the edit is made on a copy that must be stored back. An existing
    // fileset keeps its position; a new one goes to the end.
    QJsonArray list = filesets();
    const qsizetype index = filesetIndex(fileset.value(kRevisionId).toInt(-1));
    if (index < 0)
        list.append(fileset);
    else
        list.replace(index, fileset);
    setFilesets(list);
}

bool ZpcldSimulator::removeFileset(int revisionId)
{
    const qsizetype index = filesetIndex(revisionId);
    if (index < 0)
        return false;
    QJsonArray list = filesets();
    list.removeAt(index);
    setFilesets(list);
    return true;
}

// Edits the stored record without sending it. An empty message removes an old error, so moving
// from a failed to a good status leaves no stale text behind.
bool ZpcldSimulator::setFilesetStatus(int revisionId, const QString &status, const QString &errorMessage)
{
    QJsonObject record = fileset(revisionId);
    if (record.isEmpty())
        return false;
    record.insert(QStringLiteral("status"), status);
    if (errorMessage.isEmpty())
        record.remove(QStringLiteral("errorMessage"));
    else
        record.insert(QStringLiteral("errorMessage"), errorMessage);
    putFileset(record);
    return true;
}

// As in setStateValue(), Undefined removes the key. Returns false, changing nothing, if the
// fileset does not exist.
bool ZpcldSimulator::setFilesetValue(int revisionId, const QString &key, const QJsonValue &value)
{
    QJsonObject record = fileset(revisionId);
    if (record.isEmpty())
        return false;
    if (value.isUndefined())
        record.remove(key);
    else
        record.insert(key, value);
    putFileset(record);
    return true;
}

void ZpcldSimulator::setCategories(const QJsonArray &categories)
{
    m_state.insert(QStringLiteral("categoryResponse"), QJsonObject{{QStringLiteral("categories"), categories}});
}

void ZpcldSimulator::setProfiles(const QJsonArray &profiles)
{
    m_state.insert(QStringLiteral("profiles"), profiles);
}

void ZpcldSimulator::setConnected(bool connected)
{
    m_state.insert(QStringLiteral("connected"), connected);
}

void ZpcldSimulator::setLockedStatus(bool locked)
{
    m_state.insert(QStringLiteral("lockedStatus"), locked);
}

void ZpcldSimulator::setTrackingState(const QString &trackingState)
{
    // No tracking state is expressed by a missing key, not by an empty string.
    setStateValue(QStringLiteral("trackingState"),
                  trackingState.isEmpty() ? QJsonValue(QJsonValue::Undefined) : QJsonValue(trackingState));
}

void ZpcldSimulator::setRebootStatus(const QJsonObject &rebootStatus)
{
    // The given object is the complete new status, so keys it does not mention must not survive
    // from the last one.
    clearRebootStatus();
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    for (const QString &key : kRebootKeys) {
        // A key with "In" appended holds seconds from now and wins over the plain key. With the
        // clock at 1000, "softRebootDeadlineIn": 90 is stored as "softRebootDeadline": "1090". The
        // sum is made once, so later pushes repeat the same deadline.
        const QJsonValue relative = rebootStatus.value(key + QStringLiteral("In"));
        if (relative.isDouble())
            m_state.insert(key, QString::number(now + static_cast<qint64>(relative.toDouble())));
        else if (rebootStatus.contains(key))
            m_state.insert(key, key.endsWith(QStringLiteral("Deadline")) ? deadlineText(rebootStatus.value(key))
                                                                         : rebootStatus.value(key));
    }
}

QJsonObject ZpcldSimulator::rebootStatus() const
{
    QJsonObject result;
    for (const QString &key : kRebootKeys) {
        if (m_state.contains(key))
            result.insert(key, m_state.value(key));
    }
    return result;
}

void ZpcldSimulator::clearRebootStatus()
{
    for (const QString &key : kRebootKeys)
        m_state.remove(key);
}

// Sends the whole state, not the difference from the last push. The signal is emitted even when no
// kiosk is connected.
void ZpcldSimulator::pushControllerState()
{
    broadcast(envelope(QStringLiteral("controllerState"), QStringLiteral("controllerState"), m_state));
    emit controllerStatePushed();
}

void ZpcldSimulator::setPushStateOnConnect(bool push, int delayMs)
{
    // Affects kiosks that connect from now on. A delay of zero or less sends the state right on
    // connecting.
    m_pushStateOnConnect = push;
    m_stateDelayMs = delayMs;
}

// ---- answers ---------------------------------------------------------------------

void ZpcldSimulator::setAnswerPolicy(const QString &kind, const SimAnswerPolicy &policy)
{
    m_answerPolicies.insert(kind, policy);
}

SimAnswerPolicy ZpcldSimulator::answerPolicy(const QString &kind) const
{
    // A kind without a policy is answered normally and without delay.
    return m_answerPolicies.value(kind, SimAnswerPolicy::normal());
}

void ZpcldSimulator::setAnswerDelay(const QString &kind, int delayMs)
{
    // Starts from the current policy so that its mode, error and payload survive. A delay set on a
    // withheld kind therefore does not bring its answers back.
    SimAnswerPolicy policy = answerPolicy(kind);
    policy.delayMs = delayMs;
    m_answerPolicies.insert(kind, policy);
}

void ZpcldSimulator::withholdAnswers(const QString &kind)
{
    m_answerPolicies.insert(kind, SimAnswerPolicy::withhold());
}

void ZpcldSimulator::setNotifications(const QJsonArray &notifications)
{
    // Replaces the list and normalises each entry, so normalAnswer() can send it as stored.
    m_notifications = QJsonArray();
    for (const QJsonValue &entry : notifications)
        m_notifications.append(normalisedNotification(entry.toObject()));
}

void ZpcldSimulator::addNotification(int messageId, const QJsonObject &message)
{
    // Ids are not checked for duplicates; an acknowledgement removes all entries with its id.
    // Kiosks are not told here: sendNewUserNotifications() does that.
    m_notifications.append(normalisedNotification(
        {{QStringLiteral("messageId"), messageId}, {QStringLiteral("message"), message}}));
}

void ZpcldSimulator::setHttpBody(const QString &kind, const QJsonObject &body)
{
    // Replaces the entry for the kind, so an error stored earlier no longer applies;
    // setHttpError() discards a body in the same way.
    m_httpAnswers.insert(kind, {{QStringLiteral("body"), body}});
}

void ZpcldSimulator::setHttpError(const QString &kind, const QString &error)
{
    m_httpAnswers.insert(kind, {{QStringLiteral("error"), error}});
}

// Builds the record the scenario prescribes, without a request id, which handleQuestion() adds.
// For relayed queries `kind` is the one named inside the request, not the message type.
QJsonObject ZpcldSimulator::normalAnswer(const QString &kind, const QJsonObject &request) const
{
    if (kind == QLatin1String("clientStatusReq")) {
        // The status travels as JSON text inside the JSON message, so the receiver has to parse it
        // a second time.
        return {{QStringLiteral("clientStatusJson"),
                 QString::fromUtf8(QJsonDocument(m_clientStatus).toJson(QJsonDocument::Compact))}};
    }
    if (kind == QLatin1String("getUserNotificationsReq"))
        return {{QStringLiteral("notifications"), m_notifications}};
    if (kind == QLatin1String("verifyReq"))
        return {};

    // A relayed query.
    if (!m_httpAnswers.contains(kind) && !kRelayedKinds.contains(kind))
        return {{QStringLiteral("error"), QStringLiteral("Unknown request kind: ") + kind}};
    // A known kind with nothing stored gives an empty object here, and so an empty error and the
    // body "{}".
    const QJsonObject answer = m_httpAnswers.value(kind);
    const QString error = answer.value(QStringLiteral("error")).toString();
    // A stored error wins over a body, and the answer then has no "body" at all.
    if (!error.isEmpty())
        return {{QStringLiteral("error"), error}};
    const QJsonObject body = answer.value(QStringLiteral("body")).toObject();
    Q_UNUSED(request);
    return {{QStringLiteral("error"), QString()},
            {QStringLiteral("body"), QString::fromUtf8(QJsonDocument(body).toJson(QJsonDocument::Compact))}};
}

void ZpcldSimulator::handleQuestion(SimClientConnection *connection, const QString &kind, const QString &answerType,
                                    const QJsonObject &request)
{
    // One path for the four kinds of question: `kind` selects the policy and `answerType` the
    // message type of the reply. For verifyReq only withholding and the delay are visible, as its
    // reply carries no record.
    const SimAnswerPolicy policy = answerPolicy(kind);
    if (policy.mode == SimAnswerPolicy::Mode::Withhold)
        return;

    // Kept as a JSON value so that it goes back with the type it came with.
    const QJsonValue requestId = request.value(QStringLiteral("requestId"));
    QJsonObject answer;
    switch (policy.mode) {
    case SimAnswerPolicy::Mode::Custom:
        answer = policy.payload;
        break;
    case SimAnswerPolicy::Mode::Error:
        answer = {{QStringLiteral("error"), policy.error}};
        break;
    // Normal and WrongId both start from the scenario's answer; WrongId changes the id further
    // down.
    default:
        answer = normalAnswer(kind, request);
        break;
    }
    // A custom payload with its own "requestId" keeps it, and a question without an id gets an
    // answer without one.
    if (!answer.contains(QStringLiteral("requestId")) && !requestId.isUndefined())
        answer.insert(QStringLiteral("requestId"), requestId);
    // Overwrites the id just added: a question with id 42 is answered with 1000042.
    if (policy.mode == SimAnswerPolicy::Mode::WrongId)
        answer.insert(QStringLiteral("requestId"), requestId.toInt() + 1000000);

    // "verifyResp" carries no payload; the others under their own type's key.
    const QJsonObject message = answerType == QLatin1String("verifyResp")
                                    ? envelope(answerType)
                                    : envelope(answerType, answerType, answer);
    if (policy.delayMs <= 0) {
        sendTo(connection, message);
        return;
    }
    // The message is already built, so a late answer shows the data as it was when the question
    // arrived. The timer is dropped if the connection is deleted, and sendTo() checks that it is
    // still open.
    const QPointer<SimClientConnection> target(connection);
    QTimer::singleShot(scaled(policy.delayMs), connection, [this, target, message] {
        if (target)
            sendTo(target, message);
    });
}

// ---- incoming --------------------------------------------------------------------

void ZpcldSimulator::handleEnvelope(SimClientConnection *connection, const QJsonObject &envelope)
{
    // Stored before the signal, because waitForReceived() counts the stored messages when the
    // signal arrives.
    m_received.append(envelope);
    emit messageReceived(envelope);
    if (!m_connections.contains(connection))
        return; // dropped by a listener of messageReceived

    const QString type = envelope.value(kMsgType).toString();
    // The payload is expected under a key equal to the message type. If it is missing, the
    // handlers below work with an empty object.
    const QJsonObject payload = envelope.value(type).toObject();
    if (type == QLatin1String("clientStatusReq")) {
        handleQuestion(connection, type, QStringLiteral("clientStatusResp"), payload);
    } else if (type == QLatin1String("getUserNotificationsReq")) {
        handleQuestion(connection, type, QStringLiteral("getUserNotificationsResp"), payload);
    } else if (type == QLatin1String("verifyReq")) {
        handleQuestion(connection, type, QStringLiteral("verifyResp"), {});
    } else if (type == QLatin1String("httpGetReq")) {
        // The policy is looked up by the query's own kind, so relayed queries can each be answered
        // differently.
        handleQuestion(connection, payload.value(QStringLiteral("kind")).toString(), QStringLiteral("httpGetResp"),
                       payload);
    } else if (type == QLatin1String("installReq")) {
        startProgressionsFor(payload, QStringLiteral("install"));
    } else if (type == QLatin1String("reinstallReq")) {
        startProgressionsFor(payload, QStringLiteral("reinstall"));
    } else if (type == QLatin1String("uninstallReq")) {
        startProgressionsFor(payload, QStringLiteral("uninstall"));
    } else if (type == QLatin1String("filesetReq")) {
        const QString user = payload.value(QStringLiteral("logged_in_user_name")).toString();
        // With the flag set the message is announced as a restart request and the stored user name
        // stays as it was; otherwise it only updates that name.
        if (payload.value(QStringLiteral("has_logged_out")).toBool())
            emit rebootRequested(user);
        else
            m_loggedInUserName = user;
    } else if (type == QLatin1String("ackUserNotificationReq")) {
        const int messageId = payload.value(QStringLiteral("messageId")).toInt();
        // Runs backwards, so removing an entry does not shift those still to be checked.
        for (qsizetype i = m_notifications.size() - 1; i >= 0; --i) {
            if (m_notifications.at(i).toObject().value(QStringLiteral("messageId")).toInt() == messageId)
                m_notifications.removeAt(i);
        }
        // Emitted even if no notification had this id.
        emit notificationAcknowledged(messageId);
    } else if (type == QLatin1String("geoLocationResp")) {
        m_lastGeoLocation = payload;
        emit geoLocationReceived(payload);
    }
}

QList<QJsonObject> ZpcldSimulator::receivedOfType(const QString &msgType) const
{
    QList<QJsonObject> result;
    for (const QJsonObject &envelope : m_received) {
        if (envelope.value(kMsgType).toString() == msgType)
            result.append(envelope);
    }
    return result;
}

bool ZpcldSimulator::waitForReceived(const QString &msgType, int count, int timeoutMs)
{
    // Counts from the last clearReceived(), so messages that came before the call satisfy it too.
    return waitUntil([this, msgType, count] { return receivedOfType(msgType).size() >= count; }, timeoutMs);
}

bool ZpcldSimulator::waitForClients(int count, int timeoutMs)
{
    return waitUntil([this, count] { return clientCount() >= count; }, timeoutMs);
}

// Runs a nested event loop, so timers, sockets and listeners go on working during the wait. The
// condition is tested again when a message arrives or a client connects, not at intervals: other
// changes are noticed only at the next such signal or at the timeout.
bool ZpcldSimulator::waitUntil(const std::function<bool()> &condition, int timeoutMs)
{
    // Needed because a signal that has already been emitted would not wake the loop.
    if (condition())
        return true;
    QEventLoop loop;
    QTimer timeout;
    timeout.setSingleShot(true);
    connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    const auto check = [&loop, &condition] {
        if (condition())
            loop.quit();
    };
    // The loop is the context of both connections, so they end with it and `check` never outlives
    // the locals it refers to.
    connect(this, &ZpcldSimulator::messageReceived, &loop, check);
    connect(this, &ZpcldSimulator::clientConnected, &loop, check);
    timeout.start(timeoutMs);
    loop.exec();
    // Tested once more, so a condition met just before the timeout still counts.
    return condition();
}

void ZpcldSimulator::clearReceived()
{
    // Clear before an action to make waitForReceived() count only what the action causes.
    m_received.clear();
    m_invalidFrames.clear();
}

// ---- progressions ----------------------------------------------------------------

void ZpcldSimulator::setProgression(const QString &operation, const QJsonArray &steps)
{
    m_progressions.insert(operation, steps);
}

void ZpcldSimulator::setFilesetProgression(int revisionId, const QString &operation, const QJsonArray &steps)
{
    m_filesetProgressions[revisionId].insert(operation, steps);
}

// An override wins as soon as it exists for the operation, even when its list is empty, which
// makes the operation finish at once.
QJsonArray ZpcldSimulator::progression(int revisionId, const QString &operation) const
{
    const auto perFileset = m_filesetProgressions.constFind(revisionId);
    if (perFileset != m_filesetProgressions.constEnd() && perFileset->contains(operation))
        return perFileset->value(operation);
    return m_progressions.value(operation);
}

bool ZpcldSimulator::isProgressing(int revisionId) const
{
    return m_running.contains(revisionId);
}

void ZpcldSimulator::startProgressionsFor(const QJsonObject &request, const QString &operation)
{
    const QJsonArray requested = request.value(QStringLiteral("filesets")).toArray();
    // Filesets are started independently of each other, each with its own timer. Unknown ids are
    // skipped and the others still start.
    for (const QJsonValue &entry : requested)
        startProgression(entry.toObject().value(kRevisionId).toInt(-1), operation);
}

bool ZpcldSimulator::startProgression(int revisionId, const QString &operation)
{
    if (filesetIndex(revisionId) < 0)
        return false;
    // A new request replaces the running progression of the same fileset. The old one ends where
    // it is, without progressionFinished.
    if (m_running.contains(revisionId))
        discardTimer(m_running.take(revisionId).timer);

    const QJsonArray steps = progression(revisionId, operation);
    if (steps.isEmpty()) {
        // Emitted before the function returns, and the fileset stays unchanged. A caller waiting
        // for the signal must be connected before it starts the progression.
        emit progressionFinished(revisionId);
        return true;
    }
    // Keeps its own copy of the steps, so changing the stored progression does not affect one
    // already running.
    Progression running{steps, 0, new QTimer(this)};
    running.timer->setSingleShot(true);
    // The step is found by revision id when the timer fires, not through a pointer into m_running,
    // which may have changed by then.
    connect(running.timer, &QTimer::timeout, this, [this, revisionId] { playNextStep(revisionId); });
    // A step's delay is the wait before it is played, so even the first one is not applied at
    // once.
    running.timer->start(scaled(steps.at(0).toObject().value(QStringLiteral("delayMs")).toInt(0)));
    m_running.insert(revisionId, running);
    return true;
}

void ZpcldSimulator::playNextStep(int revisionId)
{
    auto it = m_running.find(revisionId);
    if (it == m_running.end())
        return;
    const QJsonObject step = it->steps.at(it->next).toObject();
    // Advanced before any signal goes out, so the entry is already consistent if a listener looks
    // at or replaces the progression.
    ++it->next;

    // Read fresh from the state, so changes made between steps are kept. It is empty if the
    // fileset was removed meanwhile; the progression then ends below without a push.
    QJsonObject record = fileset(revisionId);
    if (!record.isEmpty()) {
        // Error and progress belong to one step: they disappear unless the new step names them
        // again.
        record.remove(QStringLiteral("errorMessage"));
        record.remove(QStringLiteral("progress"));
        // The other members go into the fileset as they are, and null removes a key. {"delayMs":
        // 600, "status": "DOWNLOADING", "progress": 0.35} sets status and progress; the delay is
        // for the timer only and must not reach the kiosk.
        for (auto member = step.begin(); member != step.end(); ++member) {
            if (member.key() == QLatin1String("delayMs"))
                continue;
            if (member.value().isNull())
                record.remove(member.key());
            else
                record.insert(member.key(), member.value());
        }
        putFileset(record);
        pushControllerState();
        emit progressionStepPlayed(revisionId, record);
    }

    it = m_running.find(revisionId); // a listener may have started or stopped progressions
    if (it == m_running.end())
        return;
    if (record.isEmpty() || it->next >= it->steps.size()) {
        // The entry is gone before the signal is emitted, so isProgressing() is already false and
        // a listener can start the next progression for this fileset.
        discardTimer(it->timer);
        m_running.erase(it);
        emit progressionFinished(revisionId);
        return;
    }
    it->timer->start(scaled(it->steps.at(it->next).toObject().value(QStringLiteral("delayMs")).toInt(0)));
}

// Ends them without progressionFinished and leaves the filesets at the step they had reached.
void ZpcldSimulator::stopProgressions()
{
    for (const Progression &running : std::as_const(m_running))
        discardTimer(running.timer);
    m_running.clear();
}

// ---- outgoing --------------------------------------------------------------------

QJsonObject ZpcldSimulator::envelope(const QString &msgType, const QString &payloadKey,
                                     const QJsonObject &payload) const
{
    QJsonObject result{{kMsgType, msgType}};
    // The nulls go in first, so the real payload inserted afterwards replaces its own slot. The
    // other order would erase it.
    if (m_writeEmptySlots) {
        for (const QString &key : kPayloadKeys)
            result.insert(key, QJsonValue::Null);
    }
    if (!payloadKey.isEmpty())
        result.insert(payloadKey, payload);
    return result;
}

void ZpcldSimulator::sendTo(SimClientConnection *connection, const QJsonObject &message)
{
    // A closed or half-closed connection is passed over without messageSent, so that signal stands
    // for messages handed to an open socket, once per kiosk.
    if (!connection->isOpen())
        return;
    connection->sendEnvelope(message);
    emit messageSent(message);
}

void ZpcldSimulator::broadcast(const QJsonObject &message)
{
    // Works on a copy, since a listener of messageSent may drop a connection and so change
    // m_connections during the loop. The pointers in the copy become null if a connection is
    // deleted.
    const auto connections = m_connections;
    for (const QPointer<SimClientConnection> &connection : connections) {
        if (connection)
            sendTo(connection, message);
    }
}

void ZpcldSimulator::sendNewUserNotifications()
{
    broadcast(envelope(QStringLiteral("newUserNotifications"), QStringLiteral("newUserNotifications"), {}));
}

void ZpcldSimulator::requestGeoLocation()
{
    broadcast(envelope(QStringLiteral("geoLocationReq")));
}

void ZpcldSimulator::requestTvSession(const QString &url)
{
    // Here the message type and the payload key differ, "startTvSessionRequest" against
    // "startTvSessionReq", so neither can be derived from the other.
    broadcast(envelope(QStringLiteral("startTvSessionRequest"), QStringLiteral("startTvSessionReq"),
                       {{QStringLiteral("url"), url}}));
}

void ZpcldSimulator::sendMessage(const QJsonObject &message)
{
    // Goes out without envelope(), so empty slots are not filled in.
    broadcast(message);
}

void ZpcldSimulator::sendRaw(const QByteArray &bytes)
{
    // No frame header is added and no messageSent follows. This allows broken or partial frames; a
    // valid one needs its length in the bytes.
    const auto connections = m_connections;
    for (const QPointer<SimClientConnection> &connection : connections) {
        if (connection)
            connection->sendRaw(bytes);
    }
}

void ZpcldSimulator::dropConnection()
{
    // The copy is essential: abort() emits `closed` at once, and its handler removes the
    // connection from m_connections while this loop runs.
    const auto connections = m_connections;
    for (const QPointer<SimClientConnection> &connection : connections) {
        if (connection)
            connection->abort();
    }
}

void ZpcldSimulator::resetConnection()
{
    // reset() ends in abort(), so the list shrinks during this loop as well.
    const auto connections = m_connections;
    for (const QPointer<SimClientConnection> &connection : connections) {
        if (connection)
            connection->reset();
    }
}

void ZpcldSimulator::closeConnection()
{
    const auto connections = m_connections;
    for (const QPointer<SimClientConnection> &connection : connections) {
        // Only the sending side ends. The connection stays in the list until the kiosk closes its
        // side, but it is no longer open, so pushes and answers skip it.
        if (connection)
            connection->close();
    }
}

int ZpcldSimulator::clientCount() const
{
    // Includes connections that closeConnection() has half closed and whose kiosk has not closed
    // yet.
    return static_cast<int>(m_connections.size());
}
