#pragma once

#include <QString>

#include <exception>
#include <memory>

// An error attached to a log record: its type name, its text, an optional
// stack trace and the error that caused it.
struct LogError {
    QString typeName;
    QString text;
    QString stackTrace;
    std::shared_ptr<const LogError> cause;

    static LogError fromException(const std::exception &error);
    static LogError withText(QString typeName, QString text);
};
