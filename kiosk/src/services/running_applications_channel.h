#pragma once

#include <QCoro/QCoroTask>

#include <QByteArray>
#include <QString>
#include <QVariantList>

// The host channel "kiosk2/runningApplications": the user's running GUI
// programs. Entries are maps with "pid" (integer), "name" and an optional
// "iconId".
class RunningApplicationsChannel {
public:
    virtual ~RunningApplicationsChannel() = default;

    virtual QCoro::Task<QVariantList> listRunningApplications() = 0;
    // Encoded image bytes (PNG); empty when the icon is unknown.
    virtual QCoro::Task<QByteArray> getApplicationIcon(QString iconId) = 0;
    // Asks the program to quit (a polite close request to its windows).
    virtual QCoro::Task<> quitApplication(int pid) = 0;
};
