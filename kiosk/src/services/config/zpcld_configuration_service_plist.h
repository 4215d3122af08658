/*
 * Supplies the shared reading sequence of the base class with the values of one fixed file, held
 * in memory only while a read is running.
 */
#pragma once

#include "services/config/zpcld_configuration_service.h"

#include <QVariantMap>

#include <chrono>

// The configuration in a property list (XML or binary) whose top level is a
// dictionary.
class ZpcldConfigurationServicePList : public ZpcldConfigurationService {
public:
    explicit ZpcldConfigurationServicePList(std::shared_ptr<LogWriter> log,
                                            QString configFilePath = QStringLiteral("/usr/local/etc/zpcld.plist"),
                                            std::chrono::milliseconds watchInterval = std::chrono::seconds(1));

    const QString &configFilePath() const { return m_configFilePath; }

    // The subscription calls back into this service, which must therefore outlive it. The error
    // listener is accepted but never called.
    std::unique_ptr<ConfigurationSubscription> onUpdate(Listener onValue, ErrorListener onError = {}) override;

protected:
    void openSource() override;
    std::optional<QString> lookUpString(const QString &key) override;
    std::optional<int> lookUpInteger(const QString &key) override;
    void closeSource() noexcept override;

private:
    QString m_configFilePath;
    std::chrono::milliseconds m_watchInterval;
    // Filled by openSource() and emptied by closeSource(), so lookups find values only between the
    // two.
    QVariantMap m_values;
};
