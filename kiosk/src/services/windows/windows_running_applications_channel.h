#pragma once

#include "services/running_applications_channel.h"

#include <QHash>

// The user's running GUI programs on Windows: the processes with windows the
// taskbar would show, except the kiosk itself. "iconId" is the program's
// executable path, whose icon is answered as PNG bytes; quitting asks each
// window of the program to close, as its close button would.
class WindowsRunningApplicationsChannel : public RunningApplicationsChannel {
public:
    QCoro::Task<QVariantList> listRunningApplications() override;
    QCoro::Task<QByteArray> getApplicationIcon(QString iconId) override;
    QCoro::Task<> quitApplication(int pid) override;

private:
    QHash<QString, QByteArray> m_icons;
};
