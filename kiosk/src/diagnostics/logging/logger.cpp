/*
 * Turns one log call into one record and hands it to each attached output in order of attachment.
 * The level test comes first, then the context name and the time are taken once, so all outputs
 * see the same values.
 */
#include "diagnostics/logging/logger.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>

Logger::Logger(QString name)
    : m_name(std::move(name))
    , m_clock([] { return std::chrono::system_clock::now(); })
{
}

bool Logger::isLoggable(LogLevel level) const
{
    // The threshold itself passes: at the default Info, an Info message is logged.
    return static_cast<int>(level) >= static_cast<int>(m_level);
}

void Logger::attach(std::shared_ptr<LogOutput> output)
{
    m_outputs.push_back(std::move(output));
}

void Logger::detach(const std::shared_ptr<LogOutput> &output)
{
    // Removes every entry for this output, even if attached twice; an unknown one changes nothing.
    m_outputs.erase(std::remove(m_outputs.begin(), m_outputs.end(), output), m_outputs.end());
}

void Logger::log(LogLevel level, const QString &message, const std::optional<LogError> &error)
{
    if (!isLoggable(level) || m_outputs.empty()) {
        return;
    }
    const LogRecord record{
        .contextName = currentContextName(),
        .time = m_clock(),
        .level = level,
        .loggerName = m_name,
        .message = message,
        .error = error,
    };
    for (const auto &output : m_outputs) {
        output->write(record);
    }
}

QString Logger::currentContextName()
{
    QThread *thread = QThread::currentThread();
    if (!thread->objectName().isEmpty()) {
        return thread->objectName();
    }
    // A thread without an object name is "main" only if it owns the application object; otherwise
    // the name stays empty.
    const QCoreApplication *application = QCoreApplication::instance();
    if (application && application->thread() == thread) {
        return QStringLiteral("main");
    }
    return QString();
}
