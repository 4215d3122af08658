#pragma once

#include <QObject>
#include <QString>

class QTextStream;
class ZpcldSimulator;

// The simulator's command language, one command per line (see helpText()), and the
// printing of what the simulator receives. Used by the zpcld-sim program.
class SimConsole : public QObject
{
    Q_OBJECT

public:
    SimConsole(ZpcldSimulator *simulator, QTextStream *out, QObject *parent = nullptr);

    static QString helpText();

    // Runs one command line; prints "ok", "error: ..." or the asked information.
    void execute(const QString &line);
    // Prints messages sent as well as received.
    void setVerbose(bool verbose) { m_verbose = verbose; }

signals:
    void quitRequested();

private:
    bool run(const QString &command, const QString &argument, QString *error);
    bool changeAndPush(const QString &command, const QString &argument, QString *error);
    void print(const QString &line);

    ZpcldSimulator *m_simulator;
    QTextStream *m_out;
    bool m_verbose = false;
};
