#pragma once

#include "services/running_applications_channel.h"

#include <QHash>

// The user's running GUI programs on Windows: the processes with windows the
// taskbar would show, except the kiosk itself. "iconId" is the program's
// executable path, whose icon is answered as PNG bytes; quitting asks each
// window of a listed program to close, as its close button would, as long as
// its process is the one listed (a pid can be given to a later program).
class WindowsRunningApplicationsChannel : public RunningApplicationsChannel {
public:
    QCoro::Task<QVariantList> listRunningApplications() override;
    QCoro::Task<QByteArray> getApplicationIcon(QString iconId) override;
    QCoro::Task<> quitApplication(int pid) override;

private:
    QHash<QString, QByteArray> m_icons;
    // The start time of each program in the last list, by pid.
    QHash<int, quint64> m_listedStartTimes;
};
