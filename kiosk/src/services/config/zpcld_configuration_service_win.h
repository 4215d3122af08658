#pragma once

#include "services/config/configuration_registry.h"
#include "services/config/zpcld_configuration_service.h"

#include <chrono>

// The configuration in the registry key of the management client, with a
// change watch that tests for notified changes once per interval (a second).
class ZpcldConfigurationServiceWin : public ZpcldConfigurationService {
public:
    ZpcldConfigurationServiceWin(std::shared_ptr<LogWriter> log, std::unique_ptr<ConfigurationRegistry> registry,
                                 std::chrono::milliseconds watchInterval = std::chrono::seconds(1));
    ~ZpcldConfigurationServiceWin() override;

    // Opens the key for reading; fails with ConfigReaderException.
    void open();

    // The service must outlive the returned subscription.
    std::unique_ptr<ConfigurationSubscription> onUpdate(Listener onValue, ErrorListener onError = {}) override;

protected:
    void openSource() override;
    std::optional<QString> lookUpString(const QString &key) override;
    std::optional<int> lookUpInteger(const QString &key) override;
    void closeSource() noexcept override;

private:
    std::unique_ptr<ConfigurationRegistry> m_registry;
    std::chrono::milliseconds m_watchInterval;
    std::unique_ptr<ConfigurationRegistryKey> m_key;
};
