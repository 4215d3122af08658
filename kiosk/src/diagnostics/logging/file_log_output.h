#pragma once

#include "diagnostics/logging/log_output.h"

#include <QFile>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <functional>

// Appends records to a log file.
//  - The file is opened at the first record and kept open; it is flushed and
//    closed after an idle period (120 s) and reopened by the next record.
//  - A failed write closes the file, reopens it and writes the record once more.
//  - After a record, at most once per check interval (300 s), a file that has
//    reached the rotation size (50 MiB) is moved to ".1" (older ones shift up
//    to ".10") and the new file starts with a "Rotated log." record.
class FileLogOutput : public QObject, public LogOutput {
    Q_OBJECT
public:
    struct Settings {
        std::chrono::milliseconds idleTimeout{std::chrono::seconds(120)};
        std::chrono::milliseconds rotationCheckInterval{std::chrono::seconds(300)};
        qint64 rotationSize = 52'428'800;
        int rotatedFiles = 10;
        std::function<std::chrono::steady_clock::time_point()> clock = [] { return std::chrono::steady_clock::now(); };
        FILE *errorStream = stdout;
    };

    explicit FileLogOutput(QString path, QObject *parent = nullptr);
    FileLogOutput(QString path, Settings settings, QObject *parent = nullptr);
    ~FileLogOutput() override;

    void write(const LogRecord &record) override;

    const QString &path() const { return m_path; }
    bool isOpen() const { return m_file.isOpen(); }
    void close();

private:
    bool open();
    bool writeLine(const QByteArray &line);
    void writeRecord(const LogRecord &record);
    void checkRotationIfDue();
    void rotate();
    void reportWriteError(const QString &error);

    QString m_path;
    Settings m_settings;
    QFile m_file;
    QTimer m_idleTimer;
    std::optional<std::chrono::steady_clock::time_point> m_nextRotationCheck;
};
