#pragma once

#include "services/system_colour_scheme.h"

#include <memory>

class TrayThemeRegistryWatch;

// The user's "Choose your default app mode" (AppsUseLightTheme of the
// Personalize key), followed through a watch of that key.
class RegistryColourScheme : public SystemColourScheme {
    Q_OBJECT

public:
    explicit RegistryColourScheme(QObject *parent = nullptr);
    ~RegistryColourScheme() override;

    std::optional<bool> prefersDark() const override;

private:
    std::unique_ptr<TrayThemeRegistryWatch> m_watch;
};
