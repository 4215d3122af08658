/*
 * Attaches an in-memory output to the kiosk logger on construction and detaches it on destruction,
 * so a test can search the records written in between by level and text.
 */
#pragma once

#include "diagnostics/logging/logging.h"

#include <QStringList>

#include <memory>

// Collects the kiosk log's records while it exists.
class LogCapture {
public:
    LogCapture()
        : m_output(std::make_shared<Output>())
    {
        m_previous = kioskLogger().level();
        kioskLogger().setLevel(LogLevel::All);
        kioskLogger().attach(m_output);
    }
    // Restores the level found at construction, so captures that overlap must end in reverse
    // order.
    ~LogCapture()
    {
        kioskLogger().detach(m_output);
        kioskLogger().setLevel(m_previous);
    }

    const QList<LogRecord> &records() const { return m_output->records; }
    bool contains(LogLevel level, const QString &message) const
    {
        for (const LogRecord &record : records()) {
            if (record.level == level && record.message == message) {
                return true;
            }
        }
        return false;
    }
    bool containsPrefix(LogLevel level, const QString &start) const
    {
        for (const LogRecord &record : records()) {
            if (record.level == level && record.message.startsWith(start)) {
                return true;
            }
        }
        return false;
    }

private:
    struct Output : LogOutput {
        QList<LogRecord> records;
        void write(const LogRecord &record) override { records.append(record); }
    };
    // Shared with the logger while attached; kept here so that the same output can be detached and
    // read.
    std::shared_ptr<Output> m_output;
    LogLevel m_previous;
};
