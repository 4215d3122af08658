#pragma once

#include "services/config/app_configuration_service.h"

#include <QCoro/QCoroTimer>

#include <chrono>

// Yields the default record on the next turn of the event loop. It has no
// watch: its subscriptions deliver nothing.
template <typename T>
class MockAppConfigurationService : public AppConfigurationService<T> {
public:
    QCoro::Task<T> getConfiguration() override
    {
        co_await QCoro::sleepFor(std::chrono::milliseconds(0));
        co_return T{};
    }

    std::unique_ptr<ConfigurationSubscription> onUpdate(typename AppConfigurationService<T>::Listener,
                                                        typename AppConfigurationService<T>::ErrorListener) override
    {
        return std::make_unique<ConfigurationSubscription>();
    }
};
