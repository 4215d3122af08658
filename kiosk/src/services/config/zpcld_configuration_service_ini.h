#pragma once

#include "services/config/zpcld_configuration_service.h"

#include <QHash>
#include <QStringList>

#include <chrono>

// The configuration in an INI file, section "[General]": the kiosk's source
// on systems without the registry.
class ZpcldConfigurationServiceIni : public ZpcldConfigurationService {
public:
    // The file read is the first candidate that exists as a file, else the last.
    ZpcldConfigurationServiceIni(std::shared_ptr<LogWriter> log, QStringList candidatePaths = configFileCandidates(),
                                 std::chrono::milliseconds watchInterval = std::chrono::seconds(1));

    // The file named by ZEPHRIN_KIOSK_CONFIG when set, else
    // /usr/local/etc/zpcld.plist, /usr/local/etc/zpcld.conf and
    // /etc/xdg/Zephrin/WinClient.conf.
    static QStringList configFileCandidates();

    QString configFilePath() const;

    // The pairs of "[General]" (and of lines before the first section header).
    static QHash<QString, QString> parseGeneralSection(const QString &text);

    std::unique_ptr<ConfigurationSubscription> onUpdate(Listener onValue, ErrorListener onError = {}) override;

protected:
    void openSource() override;
    std::optional<QString> lookUpString(const QString &key) override;
    std::optional<int> lookUpInteger(const QString &key) override;
    void closeSource() noexcept override;

private:
    QStringList m_candidatePaths;
    std::chrono::milliseconds m_watchInterval;
    QHash<QString, QString> m_values;
};
