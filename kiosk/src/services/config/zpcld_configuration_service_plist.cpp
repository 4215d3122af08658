/*
 * Reads the configuration from a property list file. openSource() tells binary from XML by the
 * leading bytes, parses the file and keeps the top-level dictionary in m_values, from which the
 * lookups answer. They check the stored type instead of converting, so a value of the wrong type
 * is logged and treated as absent. closeSource() drops the dictionary after each read.
 */
#include "services/config/zpcld_configuration_service_plist.h"

#include "diagnostics/logging/logging.h"
#include "services/config/config_reader_exception.h"
#include "services/config/configuration_file.h"
#include "services/config/configuration_file_watch.h"
#include "services/config/property_list.h"

#include <limits>

ZpcldConfigurationServicePList::ZpcldConfigurationServicePList(std::shared_ptr<LogWriter> log, QString configFilePath,
                                                               std::chrono::milliseconds watchInterval)
    : ZpcldConfigurationService(std::move(log))
    , m_configFilePath(std::move(configFilePath))
    , m_watchInterval(watchInterval)
{
}

std::unique_ptr<ConfigurationSubscription> ZpcldConfigurationServicePList::onUpdate(Listener onValue, ErrorListener)
{
    // The callback reads through this object, so it must outlive the subscription. The watch gets
    // a list of one path.
    return std::make_unique<ConfigurationFileWatch>(
        QStringList{m_configFilePath}, [this] { return readConfiguration(); }, m_watchInterval, std::move(onValue));
}

void ZpcldConfigurationServicePList::openSource()
{
    const QByteArray bytes = ConfigurationFile::readBytes(m_configFilePath);
    QVariant root;
    // Decided on the raw bytes, because only the XML form may go through the UTF-8 decoding.
    if (PropertyList::isBinary(bytes)) {
        try {
            root = PropertyList::parseBinary(bytes);
        } catch (const PropertyListError &error) {
            // Translated because readConfiguration() falls back to the defaults for
            // ConfigReaderException only; a PropertyListError would pass through to its caller.
            throw ConfigReaderException(QStringLiteral("Failed to parse configuration file: %1").arg(QString::fromUtf8(error.what())));
        }
    } else {
        const QString text = ConfigurationFile::decodeUtf8(bytes);
        try {
            root = PropertyList::parseXml(text);
        } catch (const PropertyListError &error) {
            throw ConfigReaderException(QStringLiteral("Failed to parse configuration file: %1").arg(QString::fromUtf8(error.what())));
        }
    }
    // A list whose root is an array or a single value parses well but has no keys to look up.
    if (root.typeId() != QMetaType::QVariantMap) {
        throw ConfigReaderException(QStringLiteral("Expected configuration file to contain key-value pairs"));
    }
    m_values = root.toMap();
}

std::optional<QString> ZpcldConfigurationServicePList::lookUpString(const QString &key)
{
    const auto found = m_values.constFind(key);
    if (found == m_values.constEnd()) {
        return std::nullopt;
    }
    // No conversion is tried: an <integer> under "server" leaves the default server in place.
    if (found->typeId() != QMetaType::QString) {
        logger().w(QStringLiteral("expected the key \"%1\" to be a string").arg(key));
        return std::nullopt;
    }
    return found->toString();
}

std::optional<int> ZpcldConfigurationServicePList::lookUpInteger(const QString &key)
{
    const auto found = m_values.constFind(key);
    if (found == m_values.constEnd()) {
        return std::nullopt;
    }
    // The parser stores an integer as quint64 only when it is above the qint64 range, so refusing
    // that type loses no number that an int could hold.
    const bool isSigned = found->typeId() == QMetaType::LongLong;
    const qint64 value = isSigned ? found->toLongLong() : 0;
    // Tested before the cast, which would otherwise change the number: 3000000000 fits qint64 but
    // not int, so it is logged and the default applies.
    if (!isSigned || value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
        logger().w(QStringLiteral("expected the key \"%1\" to be an integer").arg(key));
        return std::nullopt;
    }
    return int(value);
}

void ZpcldConfigurationServicePList::closeSource() noexcept
{
    m_values.clear();
}
