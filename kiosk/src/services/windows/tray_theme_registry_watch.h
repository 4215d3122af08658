#pragma once

#include <QObject>

#include <functional>
#include <memory>

class QWinEventNotifier;
class TrayThemeWatch;

// One theme key of the user watched from the event loop: the key's change
// event wakes the loop, and each change calls the callback.
class TrayThemeRegistryWatch : public QObject {
    Q_OBJECT

public:
    // keyPath is under HKEY_CURRENT_USER. A key that cannot be opened is
    // logged ("Cannot watch ...") and never reports a change.
    TrayThemeRegistryWatch(const QString &keyPath, std::function<void()> changed, QObject *parent = nullptr);
    ~TrayThemeRegistryWatch() override;

    bool isWatching() const;

private:
    void onSignalled();

    std::unique_ptr<TrayThemeWatch> m_watch;
    std::unique_ptr<QWinEventNotifier> m_notifier;
    std::function<void()> m_changed;
};
