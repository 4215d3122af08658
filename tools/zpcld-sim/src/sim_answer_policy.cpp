/*
 * Turns the text and JSON form of an answer policy into a SimAnswerPolicy. A scenario's "answers"
 * entries come in through fromJson, which uses modeFromString for the mode.
 */
#include "sim_answer_policy.h"

SimAnswerPolicy::Mode SimAnswerPolicy::modeFromString(const QString &text, bool *ok)
{
    // Names match exactly, including case. An unknown name gives Normal, and only a caller that
    // passes `ok` can tell.
    static const QList<QPair<QString, Mode>> modes = {
        {QStringLiteral("normal"), Mode::Normal},   {QStringLiteral("withhold"), Mode::Withhold},
        {QStringLiteral("error"), Mode::Error},     {QStringLiteral("custom"), Mode::Custom},
        {QStringLiteral("wrongId"), Mode::WrongId},
    };
    for (const auto &[name, mode] : modes) {
        if (name == text) {
            if (ok)
                *ok = true;
            return mode;
        }
    }
    if (ok)
        *ok = false;
    return Mode::Normal;
}

SimAnswerPolicy SimAnswerPolicy::fromJson(const QJsonObject &json)
{
    SimAnswerPolicy policy;
    // `ok` is not passed here, so a missing or misspelt mode in a scenario becomes Normal without
    // a message. Missing members give no delay, an empty error and an empty payload.
    policy.mode = modeFromString(json.value(QStringLiteral("mode")).toString(QStringLiteral("normal")));
    policy.delayMs = json.value(QStringLiteral("delayMs")).toInt(0);
    policy.error = json.value(QStringLiteral("error")).toString();
    policy.payload = json.value(QStringLiteral("payload")).toObject();
    return policy;
}
