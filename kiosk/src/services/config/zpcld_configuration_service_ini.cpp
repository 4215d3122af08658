/*
 * Reads the configuration from a text file of key=value lines. openSource() picks the file,
 * decodes it and keeps its pairs in m_values; the lookups answer from that map until closeSource()
 * empties it. The path is chosen anew for each read, so a candidate created later is picked up
 * without a restart.
 */
#include "services/config/zpcld_configuration_service_ini.h"

#include "services/config/configuration_file.h"
#include "services/config/configuration_file_watch.h"

#include <QFileInfo>
#include <QRegularExpression>

ZpcldConfigurationServiceIni::ZpcldConfigurationServiceIni(std::shared_ptr<LogWriter> log, QStringList candidatePaths,
                                                           std::chrono::milliseconds watchInterval)
    : ZpcldConfigurationService(std::move(log))
    , m_candidatePaths(std::move(candidatePaths))
    , m_watchInterval(watchInterval)
{
    // configFilePath() falls back to the last candidate, so the list must hold at least one.
    Q_ASSERT(!m_candidatePaths.isEmpty());
}

QStringList ZpcldConfigurationServiceIni::configFileCandidates()
{
    const QString chosen = qEnvironmentVariable("ZEPHRIN_KIOSK_CONFIG");
    // A variable that is set but empty counts as not set. Otherwise its path is the sole
    // candidate, even if no such file exists.
    if (!chosen.isEmpty()) {
        return {chosen};
    }
    return {
        QStringLiteral("/usr/local/etc/zpcld.plist"),
        QStringLiteral("/usr/local/etc/zpcld.conf"),
        QStringLiteral("/etc/xdg/Zephrin/WinClient.conf"),
    };
}

QString ZpcldConfigurationServiceIni::configFilePath() const
{
    for (const QString &path : m_candidatePaths) {
        if (QFileInfo(path).isFile()) {
            return path;
        }
    }
    // With no file present a path is still returned, and the attempt to read it decides the
    // outcome.
    return m_candidatePaths.last();
}

QHash<QString, QString> ZpcldConfigurationServiceIni::parseGeneralSection(const QString &text)
{
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    QHash<QString, QString> values;
    // Starts true so that lines ahead of any section header are taken as well.
    bool counted = true;
    for (const QString &rawLine : text.split(lineBreak)) {
        const QString line = rawLine.trimmed();
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            counted = line == QStringLiteral("[General]");
            continue;
        }
        // Splits at the first equals sign only: "server = a=b" gives the key "server" and the
        // value "a=b". Lines without one are skipped.
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (!counted || equals < 0) {
            continue;
        }
        // When a key is repeated, the last line wins.
        values.insert(line.left(equals).trimmed(), line.mid(equals + 1).trimmed());
    }
    return values;
}

std::unique_ptr<ConfigurationSubscription> ZpcldConfigurationServiceIni::onUpdate(Listener onValue, ErrorListener)
{
    // The callback uses this object, so the service must outlive the subscription. The error
    // listener is not used.
    return std::make_unique<ConfigurationFileWatch>(
        m_candidatePaths, [this] { return readConfiguration(); }, m_watchInterval, std::move(onValue));
}

void ZpcldConfigurationServiceIni::openSource()
{
    m_values = parseGeneralSection(ConfigurationFile::decodeUtf8(ConfigurationFile::readBytes(configFilePath())));
}

std::optional<QString> ZpcldConfigurationServiceIni::lookUpString(const QString &key)
{
    const auto found = m_values.constFind(key);
    if (found == m_values.constEnd()) {
        return std::nullopt;
    }
    return *found;
}

std::optional<int> ZpcldConfigurationServiceIni::lookUpInteger(const QString &key)
{
    const auto found = m_values.constFind(key);
    if (found == m_values.constEnd()) {
        return std::nullopt;
    }
    // Plain decimal with an optional sign; anything else is not an integer.
    static const QRegularExpression decimal(QStringLiteral("^[+-]?[0-9]+$"));
    bool parsed = false;
    // Matching the pattern is not enough: 2147483648 matches but overflows int, so toInt() leaves
    // parsed false and the field keeps its default.
    const int value = decimal.match(*found).hasMatch() ? found->toInt(&parsed) : 0;
    if (!parsed) {
        log().w(QStringLiteral("expected the key \"%1\" to be an integer").arg(key));
        return std::nullopt;
    }
    return value;
}

void ZpcldConfigurationServiceIni::closeSource() noexcept
{
    m_values.clear();
}
