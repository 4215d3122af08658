/*
 * Turns lines of text into calls on the simulator and prints what the simulator reports through
 * its signals. execute() splits a line and prints the outcome, while run() handles commands that
 * act at once and hands the rest to changeAndPush(), which edits the controller state and then
 * sends it. Both report failure by returning false and filling an error text. The simulator and
 * the output stream are borrowed and must outlive the console.
 */
#include "sim_console.h"

#include "zpcld_simulator.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTextStream>

namespace {

// The compact form has no line breaks, so a message takes one line of output however deeply it is
// nested.
QString compact(const QJsonObject &object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// A controller state with its icons runs to many kilobytes: print its outline only.
QString summary(const QJsonObject &envelope)
{
    // Messages of other types are printed in full, after their type.
    const QString type = envelope.value(QStringLiteral("msgType")).toString();
    if (type != QLatin1String("controllerState"))
        return type + QLatin1Char(' ') + compact(envelope);
    const QJsonObject state = envelope.value(QStringLiteral("controllerState")).toObject();
    QStringList flags;
    // A flag missing from the state is left out rather than shown as false. A state with two
    // filesets and only "connected" set prints as "controllerState (2 filesets, connected=true)".
    for (const char *key : {"connected", "lockedStatus", "trackingState", "shouldReboot"}) {
        const QJsonValue value = state.value(QLatin1String(key));
        if (!value.isUndefined())
            flags << QStringLiteral("%1=%2").arg(QLatin1String(key), value.toVariant().toString());
    }
    return QStringLiteral("controllerState (%1 filesets, %2)")
        .arg(state.value(QStringLiteral("fileset")).toArray().size())
        .arg(flags.join(QLatin1Char(' ')));
}

// Writes `object` only on success. Empty text and valid JSON that is not an object, such as an
// array, are refused with the text quoted in the error.
bool parseObject(const QString &text, QJsonObject *object, QString *error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        *error = QStringLiteral("not a JSON object: ") + text;
        return false;
    }
    *object = document.object();
    return true;
}

// Matching is case-sensitive, so "On" is refused. `value` is left alone on failure.
bool parseSwitch(const QString &text, bool *value, QString *error)
{
    static const QStringList on = {QStringLiteral("on"), QStringLiteral("true"), QStringLiteral("1")};
    static const QStringList off = {QStringLiteral("off"), QStringLiteral("false"), QStringLiteral("0")};
    if (on.contains(text)) {
        *value = true;
        return true;
    }
    if (off.contains(text)) {
        *value = false;
        return true;
    }
    *error = QStringLiteral("expected on or off, got \"%1\"").arg(text);
    return false;
}

// toInt writes 0 on failure, so a caller must look at the result before using the number.
bool parseRevisionId(const QString &text, int *revisionId, QString *error)
{
    bool ok = false;
    *revisionId = text.toInt(&ok);
    if (!ok)
        *error = QStringLiteral("not a fileset revision id: \"%1\"").arg(text);
    return ok;
}

} // namespace

// The connections use the console as their context and end with it. The simulator's signals arrive
// while it is still at work, so output about a message can appear before the "ok" of the command
// that caused it.
SimConsole::SimConsole(ZpcldSimulator *simulator, QTextStream *out, QObject *parent)
    : QObject(parent), m_simulator(simulator), m_out(out)
{
    connect(simulator, &ZpcldSimulator::clientConnected, this, [this] { print(QStringLiteral("client connected")); });
    connect(simulator, &ZpcldSimulator::clientDisconnected, this,
            [this] { print(QStringLiteral("client disconnected")); });
    connect(simulator, &ZpcldSimulator::messageReceived, this, [this](const QJsonObject &envelope) {
        // Both values go into one arg() call. Chained calls would search the inserted text again,
        // and a "%2" inside the first value would be taken for a placeholder.
        print(QStringLiteral("received %1 %2").arg(envelope.value(QStringLiteral("msgType")).toString(), compact(envelope)));
    });
    connect(simulator, &ZpcldSimulator::invalidFrameReceived, this,
            [this](const QString &error) { print(QStringLiteral("invalid frame: ") + error); });
    // Connected whether or not verbose is on and tested at each signal, so setVerbose() takes
    // effect at any time.
    connect(simulator, &ZpcldSimulator::messageSent, this, [this](const QJsonObject &envelope) {
        if (m_verbose)
            print(QStringLiteral("sent ") + summary(envelope));
    });
}

QString SimConsole::helpText()
{
    // The same text serves the `help` command and the program's --help description, so a new
    // command needs a line here as well as a branch in run() or changeAndPush().
    return QStringLiteral(
        "Commands (one per line on standard input):\n"
        "  push                          send the controller state\n"
        "  state                         print the controller state\n"
        "  status <revisionId> <STATUS> [error text]   set a fileset's status and push\n"
        "  install|uninstall|reinstall <revisionId>    play that progression as if requested\n"
        "  connected on|off              server connection flag, push\n"
        "  locked on|off                 device locked flag, push\n"
        "  tracking Untracked|Tracked|Missing|none     tracking state, push\n"
        "  reboot <json>|clear           restart status (\"softRebootDeadlineIn\": seconds from now), push\n"
        "  notification <messageId> <json>             add a user notification\n"
        "  notify                        send newUserNotifications\n"
        "  geo                           send geoLocationReq\n"
        "  tv <url>                      send startTvSessionRequest\n"
        "  answer <kind> normal|withhold|error <text>|delay <ms>\n"
        "                                how to answer clientStatusReq, getUserNotificationsReq,\n"
        "                                verifyReq or a relayed query kind\n"
        "  send <json>                   send an envelope as it is\n"
        "  raw <hex>                     send bytes as they are (e.g. raw ffffffff)\n"
        "  drop                          reset the connection\n"
        "  close                         close the connection gracefully\n"
        "  restart                       stop listening, drop, listen again on the same port\n"
        "  received                      print the messages received so far\n"
        "  help                          this text\n"
        "  quit                          exit\n"
        "At the end of standard input the simulator stops reading commands and keeps running.\n");
}

void SimConsole::print(const QString &line)
{
    *m_out << line << Qt::endl;
}

// Blank lines and lines starting with "#" are ignored without output, so a command file can carry
// comments.
void SimConsole::execute(const QString &line)
{
    const QString trimmed = line.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')))
        return;
    // Splits at the first space only and leaves the argument for the command to take apart:
    // "status 12 FAILED disk full" gives the command "status" and the argument "12 FAILED disk
    // full". A JSON argument keeps its inner spaces this way.
    const qsizetype space = trimmed.indexOf(QLatin1Char(' '));
    const QString command = space < 0 ? trimmed : trimmed.left(space);
    const QString argument = space < 0 ? QString() : trimmed.mid(space + 1).trimmed();

    // Starts empty, and the commands rely on that: an error still empty after a failed parse tells
    // them to give their usage text.
    QString error;
    if (run(command, argument, &error))
        print(QStringLiteral("ok"));
    else if (!error.isEmpty())
        print(QStringLiteral("error: ") + error);
}

// Returns true when the command was carried out, which execute() answers with "ok". Commands that
// ask for information print it themselves first, so "ok" also marks the end of their output.
bool SimConsole::run(const QString &command, const QString &argument, QString *error)
{
    if (command == QLatin1String("quit")) {
        emit quitRequested();
        return true;
    }
    if (command == QLatin1String("help")) {
        *m_out << helpText();
        // The help text ends with its own newline, so it bypasses print(), which would add an
        // empty line. The flush that print() gets from Qt::endl has to be done here.
        m_out->flush();
        return true;
    }
    if (command == QLatin1String("push")) {
        m_simulator->pushControllerState();
        return true;
    }
    if (command == QLatin1String("state")) {
        print(compact(m_simulator->state()));
        return true;
    }
    if (command == QLatin1String("received")) {
        for (const QJsonObject &envelope : m_simulator->receivedMessages())
            print(compact(envelope));
        return true;
    }
    if (command == QLatin1String("drop")) {
        m_simulator->dropConnection();
        return true;
    }
    if (command == QLatin1String("close")) {
        m_simulator->closeConnection();
        return true;
    }
    if (command == QLatin1String("restart")) {
        // After a failed restart the server is not listening, and port() then returns the last
        // port used, which is the one that was tried.
        if (m_simulator->restart())
            return true;
        *error = QStringLiteral("cannot listen again on port %1").arg(m_simulator->port());
        return false;
    }
    if (command == QLatin1String("notify")) {
        m_simulator->sendNewUserNotifications();
        return true;
    }
    if (command == QLatin1String("geo")) {
        m_simulator->requestGeoLocation();
        return true;
    }
    if (command == QLatin1String("tv")) {
        m_simulator->requestTvSession(argument);
        return true;
    }
    if (command == QLatin1String("raw")) {
        // Spaces between bytes are allowed, so "ff ff ff ff" equals "ffffffff".
        const QByteArray hex = argument.toLatin1().replace(' ', QByteArray());
        const QByteArray bytes = QByteArray::fromHex(hex);
        // fromHex skips characters that are not hexadecimal instead of failing, so the bytes are
        // turned back into text and compared. "zz" gives nothing and differs; "abc" becomes "0abc"
        // and differs too, so an odd number of digits is refused.
        if (bytes.toHex() != hex.toLower()) {
            *error = QStringLiteral("not hexadecimal: ") + argument;
            return false;
        }
        m_simulator->sendRaw(bytes);
        return true;
    }
    if (command == QLatin1String("send")) {
        QJsonObject envelope;
        if (!parseObject(argument, &envelope, error))
            return false;
        // The object goes out as typed, inside a normal frame. Nothing adds a "msgType", so the
        // line has to contain it.
        m_simulator->sendMessage(envelope);
        return true;
    }
    if (command == QLatin1String("notification")) {
        const qsizetype space = argument.indexOf(QLatin1Char(' '));
        int messageId = 0;
        QJsonObject message;
        // The tests run left to right and stop at the first failure, so the JSON is parsed only
        // after a valid number.
        if (space < 0 || !parseRevisionId(argument.left(space), &messageId, error)
            || !parseObject(argument.mid(space + 1), &message, error)) {
            // Empty only when the argument has no space; a bad number or bad JSON has already left
            // its own message.
            if (error->isEmpty())
                *error = QStringLiteral("usage: notification <messageId> <json>");
            return false;
        }
        m_simulator->addNotification(messageId, message);
        return true;
    }
    if (command == QLatin1String("install") || command == QLatin1String("uninstall")
        || command == QLatin1String("reinstall")) {
        int revisionId = 0;
        if (!parseRevisionId(argument, &revisionId, error))
            return false;
        // The command word doubles as the operation name under which progressions are stored. The
        // call fails only when no fileset has this id; "ok" means the progression was started, not
        // that it has finished.
        if (m_simulator->startProgression(revisionId, command))
            return true;
        *error = QStringLiteral("no fileset with revision id %1").arg(revisionId);
        return false;
    }
    if (command == QLatin1String("answer")) {
        const QStringList words = argument.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.size() < 2) {
            *error = QStringLiteral("usage: answer <kind> normal|withhold|error <text>|delay <ms>");
            return false;
        }
        const QString &kind = words.at(0);
        const QString &mode = words.at(1);
        // The remaining words are joined by single spaces, so runs of spaces in an error text
        // collapse into one.
        const QString rest = words.mid(2).join(QLatin1Char(' '));
        // `normal`, `withhold` and `error` replace the whole policy, including a delay set
        // earlier. `delay` changes only the delay and keeps the mode, so to get a late error give
        // `error` first and `delay` second.
        if (mode == QLatin1String("normal"))
            m_simulator->setAnswerPolicy(kind, SimAnswerPolicy::normal());
        else if (mode == QLatin1String("withhold"))
            m_simulator->withholdAnswers(kind);
        else if (mode == QLatin1String("error"))
            m_simulator->setAnswerPolicy(kind, SimAnswerPolicy::failWith(rest));
        else if (mode == QLatin1String("delay") && rest.toInt() >= 0 && !rest.isEmpty())
            m_simulator->setAnswerDelay(kind, rest.toInt());
        else {
            *error = QStringLiteral("unknown answer mode: ") + argument;
            return false;
        }
        return true;
    }
    // Whatever is not handled above either changes the controller state or is unknown.
    return changeAndPush(command, argument, error);
}

// The branches only edit the stored state and share the single push at the end. A failure returns
// before that push, so a mistyped command sends nothing to the kiosks.
bool SimConsole::changeAndPush(const QString &command, const QString &argument, QString *error)
{
    if (command == QLatin1String("status")) {
        const QStringList words = argument.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        int revisionId = 0;
        if (words.size() < 2 || !parseRevisionId(words.at(0), &revisionId, error)) {
            // With too few words nothing has been parsed and the error is still empty; a bad id
            // keeps its own message.
            if (error->isEmpty())
                *error = QStringLiteral("usage: status <revisionId> <STATUS> [error text]");
            return false;
        }
        // Words after the status form the error text. Without them the text is empty, which
        // removes an error left by an earlier status.
        if (!m_simulator->setFilesetStatus(revisionId, words.at(1), words.mid(2).join(QLatin1Char(' ')))) {
            *error = QStringLiteral("no fileset with revision id %1").arg(revisionId);
            return false;
        }
    } else if (command == QLatin1String("connected") || command == QLatin1String("locked")) {
        bool value = false;
        if (!parseSwitch(argument, &value, error))
            return false;
        if (command == QLatin1String("connected"))
            m_simulator->setConnected(value);
        else
            m_simulator->setLockedStatus(value);
    } else if (command == QLatin1String("tracking")) {
        // An empty string removes the key from the state. Other values are passed on unchecked, so
        // a state the help does not list can be sent as well.
        m_simulator->setTrackingState(argument == QLatin1String("none") ? QString() : argument);
    } else if (command == QLatin1String("reboot")) {
        if (argument == QLatin1String("clear")) {
            m_simulator->clearRebootStatus();
        } else {
            QJsonObject rebootStatus;
            if (!parseObject(argument, &rebootStatus, error))
                return false;
            // Replaces the whole restart status: keys absent from the new object disappear.
            // Relative deadlines are fixed at this moment, not at each later push.
            m_simulator->setRebootStatus(rebootStatus);
        }
    } else {
        *error = QStringLiteral("unknown command \"%1\" (try help)").arg(command);
        return false;
    }
    m_simulator->pushControllerState();
    return true;
}
