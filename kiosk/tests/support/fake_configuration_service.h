/*
 * Serves one record both to single reads, which it counts, and to subscribers. A subscriber gets
 * the record at once and again on every change() for as long as it keeps its subscription.
 */
#pragma once

#include "services/config/app_configuration_service.h"
#include "services/config/zpcld_app_configuration.h"

#include <QList>

#include <memory>
#include <utility>

// A configuration source whose record a test sets and changes.
class FakeConfigurationService : public AppConfigurationService<ZpcldAppConfiguration> {
public:
    ZpcldAppConfiguration configuration;
    int reads = 0;

    QCoro::Task<ZpcldAppConfiguration> getConfiguration() override
    {
        ++reads;
        co_return configuration;
    }

    std::unique_ptr<ConfigurationSubscription> onUpdate(Listener onValue, ErrorListener) override
    {
        // Called before the subscription is returned, so a listener must not rely on already
        // holding it.
        onValue(configuration);
        auto subscription = std::make_unique<Subscription>();
        m_listeners.append({onValue, subscription->alive});
        return subscription;
    }

    void change(const ZpcldAppConfiguration &next)
    {
        configuration = next;
        for (const auto &[listener, alive] : std::as_const(m_listeners)) {
            if (*alive) {
                listener(configuration);
            }
        }
    }

private:
    // The flag is shared with the listener list, so it can still be read after the subscription is
    // destroyed. Dead entries stay in the list and are skipped.
    struct Subscription : ConfigurationSubscription {
        std::shared_ptr<bool> alive = std::make_shared<bool>(true);
        ~Subscription() override { *alive = false; }
    };

    QList<std::pair<Listener, std::shared_ptr<bool>>> m_listeners;
};
