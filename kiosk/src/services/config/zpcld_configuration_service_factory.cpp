/*
 * Picks the configuration source at compile time. The factory header has to come before the
 * conditionals, because it brings in the Qt headers that define Q_OS_WIN.
 */
#include "services/config/zpcld_configuration_service_factory.h"

#ifdef Q_OS_WIN
#include "services/config/zpcld_configuration_service_win.h"
#include "win32_configuration_registry.h"
#else
#include "services/config/zpcld_configuration_service_ini.h"
#endif

std::unique_ptr<AppConfigurationService<ZpcldAppConfiguration>>
createZpcldConfigurationService(std::shared_ptr<LogWriter> log)
{
#ifdef Q_OS_WIN
    return std::make_unique<ZpcldConfigurationServiceWin>(std::move(log), std::make_unique<Win32ConfigurationRegistry>());
#else
    return std::make_unique<ZpcldConfigurationServiceIni>(std::move(log));
#endif
}
