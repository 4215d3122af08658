#pragma once

#include <QJsonObject>
#include <QString>

// How the simulator answers one kind of question ("clientStatusReq",
// "getUserNotificationsReq", "verifyReq", or a relayed query kind such as
// "get_general_information").
struct SimAnswerPolicy
{
    enum class Mode {
        Normal,   // the scenario's answer
        Withhold, // never answer
        Error,    // relayed queries: "error" set to the text; others: see ZpcldSimulator
        Custom,   // send `payload` as the answer record ("requestId" added unless present)
        WrongId,  // the normal answer with a request id nobody asked for
    };

    Mode mode = Mode::Normal;
    int delayMs = 0;
    QString error;
    QJsonObject payload;

    static SimAnswerPolicy normal(int delayMs = 0) { return {Mode::Normal, delayMs, {}, {}}; }
    static SimAnswerPolicy withhold() { return {Mode::Withhold, 0, {}, {}}; }
    static SimAnswerPolicy failWith(const QString &error, int delayMs = 0) { return {Mode::Error, delayMs, error, {}}; }
    static SimAnswerPolicy custom(const QJsonObject &payload, int delayMs = 0) { return {Mode::Custom, delayMs, {}, payload}; }
    static SimAnswerPolicy wrongId(int delayMs = 0) { return {Mode::WrongId, delayMs, {}, {}}; }

    // {"mode": "normal|withhold|error|custom|wrongId", "delayMs": 0, "error": "...", "payload": {...}}
    static SimAnswerPolicy fromJson(const QJsonObject &json);
    static Mode modeFromString(const QString &text, bool *ok = nullptr);
};
