/*
 * Appends formatted records to a file that is opened on demand, closed by an idle timer and
 * rotated by size. A call to write stores the record first and checks for rotation second; rotate
 * logs its own record through writeRecord, which bypasses that check. The idle close is driven by
 * a QTimer, so it needs a running event loop in the object's thread.
 */
#include "diagnostics/logging/file_log_output.h"

#include "diagnostics/logging/logger.h"

#include <QDir>
#include <QFileInfo>

FileLogOutput::FileLogOutput(QString path, QObject *parent)
    : FileLogOutput(std::move(path), Settings{}, parent)
{
}

FileLogOutput::FileLogOutput(QString path, Settings settings, QObject *parent)
    : QObject(parent)
    , m_path(std::move(path))
    , m_settings(std::move(settings))
    , m_file(m_path)
{
    m_idleTimer.setSingleShot(true);
    m_idleTimer.setInterval(m_settings.idleTimeout);
    connect(&m_idleTimer, &QTimer::timeout, this, &FileLogOutput::close);

    // Due at once, so a file left oversized by an earlier run is rotated before the first record.
    // Without the folder the check stays due until after the first record.
    m_nextRotationCheck = m_settings.clock();
    if (QFileInfo(m_path).dir().exists()) {
        checkRotationIfDue();
    }
}

FileLogOutput::~FileLogOutput()
{
    close();
}

void FileLogOutput::write(const LogRecord &record)
{
    writeRecord(record);
    checkRotationIfDue();
}

void FileLogOutput::close()
{
    m_idleTimer.stop();
    if (m_file.isOpen()) {
        m_file.flush();
        m_file.close();
    }
}

bool FileLogOutput::open()
{
    if (m_file.isOpen()) {
        return true;
    }
    return m_file.open(QIODevice::WriteOnly | QIODevice::Append);
}

bool FileLogOutput::writeLine(const QByteArray &line)
{
    if (!open()) {
        return false;
    }
    // The flush hands the line to the system now, so a full disk shows up for this record and not
    // a later one.
    return m_file.write(line) == line.size() && m_file.flush();
}

void FileLogOutput::writeRecord(const LogRecord &record)
{
    const QByteArray line = formatLogRecord(record).toUtf8() + '\n';
    if (!writeLine(line)) {
        // Comes before close, which clears the file's error string.
        reportWriteError(m_file.errorString());
        close();
        if (!writeLine(line)) {
            close();
        }
    }
    if (m_file.isOpen()) {
        // Starting a running timer restarts it, so the idle period counts from the latest record.
        m_idleTimer.start();
    }
}

void FileLogOutput::reportWriteError(const QString &error)
{
    std::fprintf(m_settings.errorStream, "error while writing log %s: %s\n", qPrintable(m_path), qPrintable(error));
    std::fflush(m_settings.errorStream);
}

void FileLogOutput::checkRotationIfDue()
{
    // A missing next-check time means a check is running: never start a second one.
    if (!m_nextRotationCheck || m_settings.clock() < *m_nextRotationCheck) {
        return;
    }
    m_nextRotationCheck.reset();
    if (QFileInfo(m_path).size() >= m_settings.rotationSize) {
        rotate();
    }
    m_nextRotationCheck = m_settings.clock() + m_settings.rotationCheckInterval;
}

void FileLogOutput::rotate()
{
    const auto numbered = [this](int n) { return m_path + QLatin1Char('.') + QString::number(n); };
    // Goes from the highest number down so that no copy is overwritten before it has moved: with
    // 10 files, ".9" replaces ".10" first and ".1" becomes ".2" last. The remove is needed because
    // QFile::rename doesn't replace an existing file.
    for (int n = m_settings.rotatedFiles - 1; n >= 1; --n) {
        if (QFile::exists(numbered(n))) {
            QFile::remove(numbered(n + 1));
            QFile::rename(numbered(n), numbered(n + 1));
        }
    }
    // An open handle could block the rename or keep appending to the moved file; writeRecord below
    // reopens the original path.
    close();
    QFile::remove(numbered(1));
    QFile::rename(m_path, numbered(1));

    LogRecord rotated{
        .contextName = Logger::currentContextName(),
        .time = std::chrono::system_clock::now(),
        .level = LogLevel::Info,
        .loggerName = QStringLiteral("_"),
        .message = QStringLiteral("Rotated log."),
        .error = std::nullopt,
    };
    writeRecord(rotated);
}
