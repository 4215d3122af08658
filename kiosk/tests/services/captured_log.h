/*
 * Lets a test read back what was logged during a part of its run. The constructor attaches an
 * in-memory output to the shared logger, whose write() turns each record into a line for lines()
 * and linesAt(); the destructor detaches it and restores the level.
 */
#pragma once

#include "diagnostics/logging/logging.h"

#include <QStringList>

#include <memory>

// Collects what the "Kiosk" logger writes while it exists, at every level, as
// "LEVEL message" lines (with " ### Type: text" for an attached error).
class CapturedLog {
public:
    CapturedLog()
        : m_output(std::make_shared<Output>())
        , m_previousLevel(kioskLogger().level())
    {
        // The old level was saved in the initialiser list, before this overwrites it.
        kioskLogger().setLevel(LogLevel::All);
        kioskLogger().attach(m_output);
    }

    ~CapturedLog()
    {
        kioskLogger().detach(m_output);
        kioskLogger().setLevel(m_previousLevel);
    }

    // A copy would detach the output and reset the level a second time.
    CapturedLog(const CapturedLog &) = delete;
    CapturedLog &operator=(const CapturedLog &) = delete;

    const QStringList &lines() const { return m_output->lines; }
    void clear() { m_output->lines.clear(); }

    QStringList linesAt(const QString &level) const
    {
        QStringList selected;
        for (const QString &line : m_output->lines) {
            // The space ends the level's name, so "INFO" does not match a line starting with
            // "INFORMATION".
            if (line.startsWith(level + QLatin1Char(' '))) {
                selected << line;
            }
        }
        return selected;
    }

private:
    struct Output : LogOutput {
        QStringList lines;
        void write(const LogRecord &record) override
        {
            QString line = logLevelName(record.level) + QLatin1Char(' ') + record.message;
            if (record.error) {
                line += QStringLiteral(" ### ") + record.error->typeName + QStringLiteral(": ") + record.error->text;
            }
            lines << line;
        }
    };

    std::shared_ptr<Output> m_output;
    LogLevel m_previousLevel;
};
