#pragma once

#include <QString>

#include <exception>
#include <memory>

// Base of the kiosk's named error kinds. It carries a type name and a text
// for log lines, and optionally the error that caused it.
class KioskException : public std::exception {
public:
    explicit KioskException(QString message, std::shared_ptr<const std::exception> cause = {});

    virtual QString typeName() const = 0;
    const QString &message() const { return m_message; }
    const std::shared_ptr<const std::exception> &cause() const { return m_cause; }

    // "TypeName: message", the text form used in logs and messages.
    QString toString() const;
    const char *what() const noexcept override;

private:
    QString m_message;
    std::shared_ptr<const std::exception> m_cause;
    QByteArray m_what;
};
