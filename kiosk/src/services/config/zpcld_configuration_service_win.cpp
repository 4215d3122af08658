/*
 * Reads the configuration from a registry key and hands out watches on it. Each read opens a fresh
 * handle into m_key, queries it once per field and releases it. A key that cannot be opened leads
 * to the default record, whereas a system error on a single value is thrown as WindowsException
 * and ends the read.
 */
#include "services/config/zpcld_configuration_service_win.h"

#include "services/config/config_reader_exception.h"
#include "services/config/registry_configuration_watch.h"
#include "services/config/windows_exception.h"

#include <limits>

namespace {

// Keeps two outcomes apart: a failed status throws, while a missing value comes back as an empty
// optional, so that the field keeps its default.
template <typename T>
std::optional<T> valueOrThrow(RegistryRead<T> read)
{
    if (!read.status.ok()) {
        throw WindowsException(read.status.code, QString::fromStdWString(read.status.message));
    }
    return std::move(read.value);
}

} // namespace

ZpcldConfigurationServiceWin::ZpcldConfigurationServiceWin(std::shared_ptr<LogWriter> log,
                                                           std::unique_ptr<ConfigurationRegistry> registry,
                                                           std::chrono::milliseconds watchInterval)
    : ZpcldConfigurationService(std::move(log))
    , m_registry(std::move(registry))
    , m_watchInterval(watchInterval)
{
}

ZpcldConfigurationServiceWin::~ZpcldConfigurationServiceWin() = default;

void ZpcldConfigurationServiceWin::open()
{
    RegistryOpen<ConfigurationRegistryKey> opened = m_registry->openKey();
    if (!opened.status.ok()) {
        // This type is the one readConfiguration() answers with the defaults.
        throw ConfigReaderException(QStringLiteral("Failed to open registry key \"%1\": %2")
                                        .arg(QString::fromStdWString(m_registry->keyPath()),
                                             QString::fromStdWString(opened.status.message)));
    }
    m_key = std::move(opened.handle);
}

std::unique_ptr<ConfigurationSubscription> ZpcldConfigurationServiceWin::onUpdate(Listener onValue, ErrorListener onError)
{
    // The watch opens its own handle for change tests, but reads through readConfiguration(),
    // which opens and closes m_key each time.
    return std::make_unique<RegistryConfigurationWatch>(
        *m_registry, [this] { return readConfiguration(); }, m_watchInterval, std::move(onValue), std::move(onError));
}

void ZpcldConfigurationServiceWin::openSource()
{
    open();
}

std::optional<QString> ZpcldConfigurationServiceWin::lookUpString(const QString &key)
{
    // Needs the handle opened by openSource(), as does the integer lookup.
    const std::optional<std::wstring> value = valueOrThrow(m_key->readString(key.toStdWString()));
    if (!value) {
        return std::nullopt;
    }
    return QString::fromStdWString(*value);
}

std::optional<int> ZpcldConfigurationServiceWin::lookUpInteger(const QString &key)
{
    const std::optional<std::int64_t> value = valueOrThrow(m_key->readInteger(key.toStdWString()));
    // A number the record cannot hold counts as unusable.
    if (!value || *value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max()) {
        // Unlike a failed status, this is silent: the caller cannot tell a missing number from one
        // out of range.
        return std::nullopt;
    }
    return static_cast<int>(*value);
}

void ZpcldConfigurationServiceWin::closeSource() noexcept
{
    // Does nothing when the key was never opened, as after a failed openSource().
    m_key.reset();
}
