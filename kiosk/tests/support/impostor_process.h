#pragma once

#include <QProcess>
#include <QStringList>
#include <QTest>

#include <unistd.h>

// The impostor_listener helper run as another account: a stranger holding
// the daemon's port. Only root can start it as "nobody".
class ImpostorProcess {
public:
    static constexpr const char *account = "nobody";

    static bool canRunAsAnotherAccount() { return geteuid() == 0; }

    ~ImpostorProcess()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.closeWriteChannel();
            if (!m_process.waitForFinished(5000)) {
                m_process.kill();
                m_process.waitForFinished();
            }
        }
    }

    // Listens on address:port as the other account; the port it holds, or 0.
    quint16 listen(const QString &address, quint16 port)
    {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral(IMPOSTOR_LISTENER),
                        {address, QString::number(port), QString::fromLatin1(account)});
        while (!m_output.contains('\n') && m_process.waitForReadyRead(10000)) {
            m_output += m_process.readAllStandardOutput();
        }
        const QByteArray first = m_output.left(m_output.indexOf('\n'));
        if (!first.startsWith("listening ")) {
            return 0;
        }
        return quint16(first.mid(10).toUInt());
    }

    // The helper's report lines so far ("accepted", "closed N").
    QStringList reports()
    {
        m_output += m_process.readAllStandardOutput();
        QStringList lines = QString::fromLatin1(m_output).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        if (!lines.isEmpty()) {
            lines.removeFirst();
        }
        return lines;
    }

private:
    QProcess m_process;
    QByteArray m_output;
};
