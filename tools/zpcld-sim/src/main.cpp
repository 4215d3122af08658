// zpcld-sim: a stand-in for the client daemon, for demos and manual testing.

#include "sim_console.h"
#include "zpcld_simulator.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTextStream>

#include <unistd.h>

namespace {

// Reads standard input without blocking the event loop and hands over whole lines.
void watchStandardInput(SimConsole *console, QObject *parent)
{
    // The notifier belongs to `parent`, so reading lasts as long as that object does. `console` is
    // only borrowed and must still exist while the event loop runs.
    auto *notifier = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, parent);
    // Holds the unfinished tail of a line from one activation to the next, which is why it lives
    // on the heap. It goes away with the notifier.
    auto *pending = new QByteArray;
    QObject::connect(notifier, &QObject::destroyed, [pending] { delete pending; });
    QObject::connect(notifier, &QSocketNotifier::activated, parent, [notifier, pending, console] {
        char chunk[4096];
        // One read per activation. The notifier has reported the descriptor readable, so this does
        // not wait for more input.
        const ssize_t count = ::read(STDIN_FILENO, chunk, sizeof chunk);
        // Zero is the end of input and a negative count is a failed read; both end the command
        // stream. Left enabled, the notifier would keep firing at the end of a file or a closed
        // pipe.
        if (count <= 0) {
            // End of input: keep serving the kiosk, just stop reading commands.
            notifier->setEnabled(false);
            // A last line without a newline is still run.
            if (!pending->isEmpty())
                console->execute(QString::fromUtf8(*pending));
            pending->clear();
            return;
        }
        pending->append(chunk, count);
        qsizetype newline;
        // One chunk may hold several lines or part of one. With "push\nsta", `push` runs now and
        // "sta" waits until "te\n" completes `state`.
        while ((newline = pending->indexOf('\n')) >= 0) {
            const QByteArray line = pending->left(newline);
            pending->remove(0, newline + 1);
            console->execute(QString::fromUtf8(line));
        }
    });
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zpcld-sim"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("A stand-in for the client daemon. It listens on 127.0.0.1, sends the scenario's "
                       "controller state to every kiosk that connects, answers its questions and prints "
                       "what it receives.\n\n")
        + SimConsole::helpText());
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"),
                                        QStringLiteral("TCP port on 127.0.0.1 (default 20020; 0 picks a free one)."),
                                        QStringLiteral("N"), QString::number(ZpcldSimulator::defaultPort));
    const QCommandLineOption scenarioOption(QStringLiteral("scenario"), QStringLiteral("Scenario JSON file."),
                                            QStringLiteral("FILE"));
    const QCommandLineOption speedOption(QStringLiteral("delay-scale"),
                                         QStringLiteral("Multiply every scenario delay by this factor."),
                                         QStringLiteral("FACTOR"));
    const QCommandLineOption verboseOption(QStringLiteral("verbose"), QStringLiteral("Also print what is sent."));
    parser.addOptions({portOption, scenarioOption, speedOption, verboseOption});
    parser.process(app);

    QTextStream out(stdout);
    QTextStream err(stderr);

    bool portOk = false;
    // Text that is not a number, and negative numbers, fail in toUInt. The upper bound matters
    // because the cast to quint16 below would turn 65536 into 0, which means any free port.
    const uint port = parser.value(portOption).toUInt(&portOk);
    if (!portOk || port > 65535) {
        err << "zpcld-sim: invalid port " << parser.value(portOption) << Qt::endl;
        return 2;
    }

    ZpcldSimulator simulator;
    // Loaded before listening, so the first kiosk to connect gets the scenario's state.
    if (parser.isSet(scenarioOption)) {
        QString error;
        if (!simulator.loadScenarioFile(parser.value(scenarioOption), &error)) {
            err << "zpcld-sim: cannot read scenario " << parser.value(scenarioOption) << ": " << error << Qt::endl;
            return 2;
        }
    }
    // Comes after the scenario, whose own "delayScale" would otherwise replace the factor from the
    // command line.
    if (parser.isSet(speedOption))
        simulator.setDelayScale(parser.value(speedOption).toDouble());

    // Exit status 1 means the port could not be opened; 2 means a bad argument or scenario.
    if (!simulator.listen(static_cast<quint16>(port))) {
        err << "zpcld-sim: cannot listen on 127.0.0.1:" << port << Qt::endl;
        return 1;
    }
    // Prints the port really in use, which differs from the option when that was 0. Qt::endl
    // flushes, so a program reading a pipe sees it at once.
    out << "listening on 127.0.0.1:" << simulator.port() << Qt::endl;

    SimConsole console(&simulator, &out);
    console.setVerbose(parser.isSet(verboseOption));
    // Queued, so quit() runs from the event loop after the current chunk is handled. Lines that
    // follow `quit` in the same chunk are still executed.
    QObject::connect(&console, &SimConsole::quitRequested, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    watchStandardInput(&console, &app);

    return QCoreApplication::exec();
}
