#pragma once

#include "diagnostics/logging/log_writer.h"
#include "services/config/app_configuration_service.h"
#include "services/config/zpcld_app_configuration.h"

#include <memory>
#include <optional>

// The base of the real configuration sources (registry, INI file, property
// list). It reads the record once for all of them, from two lookups on the
// open source.
class ZpcldConfigurationService : public AppConfigurationService<ZpcldAppConfiguration> {
public:
    // Never fails for a missing, unreadable or malformed source: that gives
    // the default record and one error line. Other failures (a system error
    // while reading a registry value) pass through.
    QCoro::Task<ZpcldAppConfiguration> getConfiguration() override;

    // What getConfiguration() yields, without going through the event loop:
    // opens the source, reads every field and closes the source in every case.
    ZpcldAppConfiguration readConfiguration();

protected:
    explicit ZpcldConfigurationService(std::shared_ptr<LogWriter> log);

    LogWriter &log() const { return *m_log; }

    // Opens or reads the source; fails only with ConfigReaderException.
    virtual void openSource() = 0;
    // A value by key; empty when absent or unusable (the field's default applies).
    virtual std::optional<QString> lookUpString(const QString &key) = 0;
    virtual std::optional<int> lookUpInteger(const QString &key) = 0;
    // Closes the key or forgets the values read. Must not throw.
    virtual void closeSource() noexcept = 0;

private:
    ZpcldAppConfiguration readFields();

    std::shared_ptr<LogWriter> m_log;
};
