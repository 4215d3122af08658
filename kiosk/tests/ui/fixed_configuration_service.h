#pragma once

#include "services/config/app_configuration_service.h"
#include "services/config/zpcld_app_configuration.h"

#include <utility>

// A configuration source that yields a record with a chosen daemon port.
class FixedConfigurationService : public AppConfigurationService<ZpcldAppConfiguration> {
public:
    explicit FixedConfigurationService(int kioskPort) { m_configuration.kioskPort = kioskPort; }

    // A const value: QCoro 0.8 moves from a non-const lvalue given to co_return.
    QCoro::Task<ZpcldAppConfiguration> getConfiguration() override { co_return std::as_const(m_configuration); }

    std::unique_ptr<ConfigurationSubscription> onUpdate(Listener onValue, ErrorListener) override
    {
        onValue(m_configuration);
        return std::make_unique<ConfigurationSubscription>();
    }

private:
    ZpcldAppConfiguration m_configuration;
};
