/*
 * Turns an open source into a configuration record, with the source itself supplied by a derived
 * class. A read calls openSource(), then the two lookups for each field, then closeSource(), in
 * that order and without yielding. A source that cannot be opened gives the default record, and a
 * field that cannot be read keeps its own default.
 */
#include "services/config/zpcld_configuration_service.h"

#include "services/config/config_reader_exception.h"

ZpcldConfigurationService::ZpcldConfigurationService(std::shared_ptr<LogWriter> log)
    : m_log(std::move(log))
{
}

QCoro::Task<ZpcldAppConfiguration> ZpcldConfigurationService::getConfiguration()
{
    // One read runs from opening to closing without yielding, so reads by
    // different callers never overlap on the open source.
    co_return readConfiguration();
}

ZpcldAppConfiguration ZpcldConfigurationService::readConfiguration()
{
    // Closes the source on each way out: a normal return, the fallback, and an exception that
    // passes through. It also runs when openSource() threw, so closeSource() has to cope with a
    // source that was never opened.
    struct SourceCloser {
        ZpcldConfigurationService &service;
        ~SourceCloser() { service.closeSource(); }
    } closer{*this};

    m_log->d(QStringLiteral("loading configuration"));
    try {
        openSource();
        ZpcldAppConfiguration configuration = readFields();
        m_log->d(QStringLiteral("configuration loaded"));
        m_log->v(configuration.toString());
        return configuration;
    } catch (const ConfigReaderException &error) {
        // Only this exception type leads to the defaults. Any other leaves the function, after the
        // source is closed.
        m_log->e(QStringLiteral("failed to load configuration, falling back to defaults"), error);
        return ZpcldAppConfiguration{};
    }
}

ZpcldAppConfiguration ZpcldConfigurationService::readFields()
{
    // Starts from the defaults, which the lambdas overwrite only when a lookup yields a value.
    ZpcldAppConfiguration configuration;
    const auto readString = [this](const QString &key, QString &field) {
        if (std::optional<QString> value = lookUpString(key)) {
            field = *value;
        }
    };
    const auto readInteger = [this](const QString &key, int &field) {
        if (std::optional<int> value = lookUpInteger(key)) {
            field = *value;
        }
    };

    readString(QStringLiteral("server"), configuration.server);
    readInteger(QStringLiteral("kioskPort"), configuration.kioskPort);
    readInteger(QStringLiteral("monitorPort"), configuration.monitorPort);
    readInteger(QStringLiteral("primaryPort"), configuration.primaryPort);
    readInteger(QStringLiteral("debugLevel"), configuration.debugLevel);
    readInteger(QStringLiteral("fileCheckInterval"), configuration.fileCheckInterval);
    readInteger(QStringLiteral("tickleInterval"), configuration.tickleInterval);
    readString(QStringLiteral("allowedUrlSchemes"), configuration.allowedUrlSchemes);
    for (int n = 1; n <= 5; ++n) {
        // Keys count from 1 and the array from 0: n = 1 reads "booster1" and "booster1Port" into
        // boosters[0].
        BoosterConfig &booster = configuration.boosters[static_cast<std::size_t>(n - 1)];
        const QString name = QStringLiteral("booster") + QString::number(n);
        readString(name, booster.server);
        readInteger(name + QStringLiteral("Port"), booster.port);
    }
    return configuration;
}
