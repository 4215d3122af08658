#pragma once

#include "services/running_applications_channel.h"

#include <QHash>
#include <QImage>

struct xcb_connection_t;

// The running programs of an X11 session: the top-level windows the window
// manager lists (_NET_CLIENT_LIST), grouped by process id (_NET_WM_PID), with
// the window title as name, _NET_WM_ICON as icon and the program's
// executable path as icon id. Quitting sends WM_DELETE_WINDOW to each window
// of the program. Without an X11 display or a window list the listing fails
// with PlatformException; a broken display connection is opened anew at the
// next call.
class X11RunningApplicationsChannel : public RunningApplicationsChannel {
public:
    // displayName: an X display such as ":99"; empty means $DISPLAY.
    explicit X11RunningApplicationsChannel(QString displayName = {}, qint64 ownPid = -1);
    ~X11RunningApplicationsChannel() override;

    QCoro::Task<QVariantList> listRunningApplications() override;
    QCoro::Task<QByteArray> getApplicationIcon(QString iconId) override;
    QCoro::Task<> quitApplication(int pid) override;

private:
    struct Window {
        quint32 id;
        qint64 pid;
        QString name;
    };

    bool connectDisplay();
    QList<Window> topLevelWindows();
    quint32 atom(const char *name);
    // present: set to whether the window has the property at all.
    QByteArray property(quint32 window, quint32 property, quint32 type, bool *present = nullptr);
    static QString programPath(qint64 pid);
    QImage windowIcon(quint32 window);

    QString m_displayName;
    qint64 m_ownPid;
    xcb_connection_t *m_connection = nullptr;
    quint32 m_root = 0;
    // The icons of the last listing's programs, by icon id.
    QHash<QString, QByteArray> m_icons;
};
