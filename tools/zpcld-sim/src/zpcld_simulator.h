#pragma once

#include "sim_answer_policy.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>

class QTcpServer;
class QTimer;
class SimClientConnection;

// A stand-in for the client daemon: it listens on 127.0.0.1, speaks the daemon side
// of the kiosk protocol, plays a JSON scenario and lets tests change its state,
// delay or withhold answers and inject faults. Every delay is in milliseconds and
// comes from the scenario or a setter, multiplied by delayScale().
//
// Scenario object (every member optional):
//   "state"               the controller state payload sent in "controllerState"
//   "rebootStatus"        reboot members merged into the state (see setRebootStatus)
//   "pushStateOnConnect"  bool, default true; "stateDelayMs" delay of that first push
//   "clientStatus"        the object sent as JSON text in "clientStatusJson"
//   "notifications"       [{"messageId": n, "message": {...}} or {"messageId": n, "jsonMessage": "..."}]
//   "http"                {"<kind>": {"body": {...}} or {"error": "..."}}
//   "answers"             {"<question kind>": SimAnswerPolicy JSON}
//   "progressions"        {"install"|"uninstall"|"reinstall": [step, ...]}
//   "filesetProgressions" {"<filesetRevisionId>": {"install": [step, ...], ...}}
//   "writeEmptySlots"     bool: outgoing envelopes carry the other payload keys as null
//   "delayScale"          number multiplying every delay
// A progression step is {"delayMs": n, <fileset members to set>}; a member set to
// null is removed, and "errorMessage" and "progress" are removed unless the step
// gives them.
class ZpcldSimulator : public QObject
{
    Q_OBJECT

public:
    static constexpr quint16 defaultPort = 20020;

    explicit ZpcldSimulator(QObject *parent = nullptr);
    ~ZpcldSimulator() override;

    // Listening. Port 0 picks a free port; port() tells which.
    bool listen(quint16 port = 0);
    quint16 port() const;
    bool isListening() const;
    // Closes the listening socket and resets every connection, like a daemon exit.
    void stop();
    // stop(), then listen on the same port again.
    bool restart();

    // Scenario.
    void loadScenario(const QJsonObject &scenario);
    bool loadScenarioFile(const QString &path, QString *error = nullptr);
    void setDelayScale(double scale) { m_delayScale = scale; }
    double delayScale() const { return m_delayScale; }

    // Controller state. Changing it does not push it: call pushControllerState().
    QJsonObject state() const { return m_state; }
    void setState(const QJsonObject &state) { m_state = state; }
    // Sets one top-level member; an undefined value removes it.
    void setStateValue(const QString &key, const QJsonValue &value);
    QJsonArray filesets() const;
    void setFilesets(const QJsonArray &filesets);
    QJsonObject fileset(int revisionId) const; // empty when unknown
    // Adds the fileset, or replaces the one with the same "filesetRevisionId".
    void putFileset(const QJsonObject &fileset);
    bool removeFileset(int revisionId);
    // Sets "status", and "errorMessage" when given (removes it otherwise).
    bool setFilesetStatus(int revisionId, const QString &status, const QString &errorMessage = {});
    bool setFilesetValue(int revisionId, const QString &key, const QJsonValue &value);
    void setCategories(const QJsonArray &categories);
    void setProfiles(const QJsonArray &profiles);
    void setConnected(bool connected);
    void setLockedStatus(bool locked);
    // "Untracked", "Tracked" or "Missing"; an empty text removes the member.
    void setTrackingState(const QString &trackingState);
    // Replaces the seven reboot members. Deadlines may be given as numbers or
    // strings; "softRebootDeadlineIn" / "forcedRebootDeadlineIn" give seconds from
    // now. Deadlines are always sent as strings of decimal seconds.
    void setRebootStatus(const QJsonObject &rebootStatus);
    QJsonObject rebootStatus() const;
    void clearRebootStatus();
    void pushControllerState();
    void setPushStateOnConnect(bool push, int delayMs = 0);

    // Answers to the kiosk's questions. Kinds: "clientStatusReq",
    // "getUserNotificationsReq", "verifyReq", and the relayed query kinds.
    // Mode Error on a question other than a relayed query sends an answer holding
    // only "requestId" and "error".
    void setAnswerPolicy(const QString &kind, const SimAnswerPolicy &policy);
    SimAnswerPolicy answerPolicy(const QString &kind) const;
    void setAnswerDelay(const QString &kind, int delayMs);
    void withholdAnswers(const QString &kind);
    void resetAnswerPolicies() { m_answerPolicies.clear(); }
    void setClientStatus(const QJsonObject &clientStatus) { m_clientStatus = clientStatus; }
    QJsonObject clientStatus() const { return m_clientStatus; }
    // Each entry {"messageId": n, "jsonMessage": text} (or "message": object). Every
    // user name gets the same list; an acknowledged message leaves it.
    void setNotifications(const QJsonArray &notifications);
    QJsonArray notifications() const { return m_notifications; }
    void addNotification(int messageId, const QJsonObject &message);
    void setHttpBody(const QString &kind, const QJsonObject &body);
    void setHttpError(const QString &kind, const QString &error);

    // Progressions played after install, uninstall and reinstall requests.
    void setProgression(const QString &operation, const QJsonArray &steps);
    void setFilesetProgression(int revisionId, const QString &operation, const QJsonArray &steps);
    QJsonArray progression(int revisionId, const QString &operation) const;
    bool startProgression(int revisionId, const QString &operation);
    bool isProgressing(int revisionId) const;

    // Messages the daemon starts.
    void sendNewUserNotifications();
    void requestGeoLocation();
    void requestTvSession(const QString &url);

    // Faults. Messages and bytes go to every connected kiosk.
    void dropConnection();
    // Ends every connection with a TCP reset, like a daemon that crashed.
    void resetConnection();
    void closeConnection();
    void sendMessage(const QJsonObject &envelope);
    void sendRaw(const QByteArray &bytes);
    void setWriteEmptySlots(bool write) { m_writeEmptySlots = write; }

    // Observation.
    int clientCount() const;
    QList<QJsonObject> receivedMessages() const { return m_received; }
    QList<QJsonObject> receivedOfType(const QString &msgType) const;
    void clearReceived();
    QStringList invalidFrames() const { return m_invalidFrames; }
    QString loggedInUserName() const { return m_loggedInUserName; }
    // Spin a local event loop until `count` messages of the type have been received
    // in all, or until `count` kiosks are connected; false on time-out.
    bool waitForReceived(const QString &msgType, int count = 1, int timeoutMs = 5000);
    bool waitForClients(int count = 1, int timeoutMs = 5000);
    QJsonObject lastGeoLocation() const { return m_lastGeoLocation; }

signals:
    void clientConnected();
    void clientDisconnected();
    void messageReceived(const QJsonObject &envelope);
    void messageSent(const QJsonObject &envelope);
    void invalidFrameReceived(const QString &error);
    void controllerStatePushed();
    void geoLocationReceived(const QJsonObject &response);
    void rebootRequested(const QString &userName);
    void notificationAcknowledged(int messageId);
    void progressionStepPlayed(int revisionId, const QJsonObject &fileset);
    void progressionFinished(int revisionId);

private:
    struct Progression
    {
        QJsonArray steps;
        int next = 0;
        QTimer *timer = nullptr;
    };

    bool waitUntil(const std::function<bool()> &condition, int timeoutMs);
    void acceptConnections();
    void handleEnvelope(SimClientConnection *connection, const QJsonObject &envelope);
    void handleQuestion(SimClientConnection *connection, const QString &kind, const QString &answerType,
                        const QJsonObject &request);
    QJsonObject normalAnswer(const QString &kind, const QJsonObject &request) const;
    void startProgressionsFor(const QJsonObject &request, const QString &operation);
    void playNextStep(int revisionId);
    void stopProgressions();
    void sendTo(SimClientConnection *connection, const QJsonObject &envelope);
    void broadcast(const QJsonObject &envelope);
    QJsonObject envelope(const QString &msgType, const QString &payloadKey = {},
                         const QJsonObject &payload = {}) const;
    int scaled(int delayMs) const;
    qsizetype filesetIndex(int revisionId) const;

    QTcpServer *m_server;
    quint16 m_lastPort = 0;
    QList<QPointer<SimClientConnection>> m_connections;
    int m_nextConnectionId = 1;

    QJsonObject m_state;
    QJsonObject m_clientStatus;
    QJsonArray m_notifications;
    QHash<QString, QJsonObject> m_httpAnswers; // kind -> {"body": ..., "error": ...}
    QHash<QString, SimAnswerPolicy> m_answerPolicies;
    QHash<QString, QJsonArray> m_progressions;
    QHash<int, QHash<QString, QJsonArray>> m_filesetProgressions;
    QHash<int, Progression> m_running;
    bool m_pushStateOnConnect = true;
    int m_stateDelayMs = 0;
    bool m_writeEmptySlots = false;
    double m_delayScale = 1.0;

    QList<QJsonObject> m_received;
    QStringList m_invalidFrames;
    QString m_loggedInUserName;
    QJsonObject m_lastGeoLocation;
};
