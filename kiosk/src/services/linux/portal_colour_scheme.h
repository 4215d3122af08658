#pragma once

#include "services/system_colour_scheme.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QVariant>

#include <optional>

// The desktop portal's "color-scheme" of "org.freedesktop.appearance"
// (1 prefers dark, 2 prefers light), followed through its change signal.
// Without a portal, or with no preference, it has no opinion.
class PortalColourScheme : public SystemColourScheme {
    Q_OBJECT

public:
    // The session bus in the program; tests give a private one.
    explicit PortalColourScheme(QDBusConnection bus, QObject *parent = nullptr);
    ~PortalColourScheme() override;

    std::optional<bool> prefersDark() const override;

private slots:
    // The whole message: its value is a variant, whose type the bus names.
    void onSettingChanged(const QDBusMessage &message);

private:
    void readScheme();
    void setScheme(const QVariant &value);

    // 0 no preference, 1 dark, 2 light; none: no portal answered.
    std::optional<uint> m_scheme;
    QDBusConnection m_bus;
};
