#pragma once

#include "services/config/configuration_registry.h"

// The client configuration key in the system's registry, under
// HKEY_LOCAL_MACHINE, read with KEY_READ and no registry-view flag.
class Win32ConfigurationRegistry : public ConfigurationRegistry {
public:
    explicit Win32ConfigurationRegistry(std::wstring keyPath = kZpcldConfigurationKeyPath);

    std::wstring keyPath() const override { return m_keyPath; }
    RegistryOpen<ConfigurationRegistryKey> openKey() override;
    RegistryOpen<ConfigurationRegistryWatch> openWatch() override;

private:
    std::wstring m_keyPath;
};
