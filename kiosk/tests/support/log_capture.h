/*
 * Attaches an output to the global kiosk logger for the lifetime of the object and keeps what it
 * receives for tests to query. The constructor saves the logger's level before opening it to all
 * levels, and the destructor puts that level back. Lines are stored whole; the prefix is applied
 * only when messages() or count() is asked.
 */
#pragma once

#include "diagnostics/logging/logging.h"

#include <QStringList>

#include <memory>

// Collects the kiosk's log lines at every level while it exists. messages()
// gives the lines that carry the prefix, without it.
class LogCapture {
public:
    struct Line {
        LogLevel level;
        QString message;
        QString errorText;
    };

    explicit LogCapture(QString prefix = QStringLiteral("[ZPCLD] "))
        : m_prefix(std::move(prefix))
        , m_output(std::make_shared<Output>())
        , m_previousLevel(kioskLogger().level())
    {
        kioskLogger().setLevel(LogLevel::All);
        kioskLogger().attach(m_output);
    }
    ~LogCapture()
    {
        kioskLogger().detach(m_output);
        kioskLogger().setLevel(m_previousLevel);
    }

    const QList<Line> &lines() const { return m_output->lines; }
    void clear() { m_output->lines.clear(); }

    QStringList messages(LogLevel level) const
    {
        QStringList result;
        for (const Line &line : m_output->lines) {
            if (line.level == level && line.message.startsWith(m_prefix)) {
                // With the default prefix of 8 characters, "[ZPCLD] connected" gives "connected".
                result.append(line.message.mid(m_prefix.size()));
            }
        }
        return result;
    }
    // Matches the whole message after the prefix, not a part of it.
    int count(LogLevel level, const QString &message) const { return int(messages(level).count(message)); }
    // Searches every line, with or without the prefix, and the error texts too.
    bool containsText(const QString &text) const
    {
        for (const Line &line : m_output->lines) {
            if (line.message.contains(text) || line.errorText.contains(text)) {
                return true;
            }
        }
        return false;
    }

private:
    struct Output : LogOutput {
        QList<Line> lines;
        void write(const LogRecord &record) override
        {
            // A record without an error is stored with an empty error text.
            lines.append({record.level, record.message, record.error ? record.error->text : QString()});
        }
    };

    QString m_prefix;
    std::shared_ptr<Output> m_output;
    LogLevel m_previousLevel;
};
