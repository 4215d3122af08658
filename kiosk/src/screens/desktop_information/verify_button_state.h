#pragma once

#include "screens/screen_services.h"

#include <QCoro/QCoroTask>

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// The "Verify Device" button: asks the daemon to have the server verify the
// device. Starts at notSent each time the button is created.
class VerifyButtonState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ScreenServices *services READ services WRITE setServices NOTIFY servicesChanged)
    Q_PROPERTY(VerificationStatus status READ status NOTIFY statusChanged)
    Q_PROPERTY(QString text READ text NOTIFY statusChanged)
    Q_PROPERTY(bool enabled READ enabled NOTIFY statusChanged)

public:
    enum class VerificationStatus { notSent, pending, sentSuccess };
    Q_ENUM(VerificationStatus)

    explicit VerifyButtonState(QObject *parent = nullptr);

    ScreenServices *services() const { return m_services; }
    void setServices(ScreenServices *services);

    Q_INVOKABLE void press();

    VerificationStatus status() const { return m_status; }
    QString text() const;
    bool enabled() const { return m_status == VerificationStatus::notSent; }

signals:
    void servicesChanged();
    void statusChanged();
    // The request's outcome is known (success or failure).
    void finished();

private:
    QCoro::Task<> verify();
    void setStatus(VerificationStatus status);

    QPointer<ScreenServices> m_services;
    VerificationStatus m_status = VerificationStatus::notSent;
};
