#pragma once

#include "diagnostics/logging/log_writer.h"
#include "services/config/app_configuration_service.h"
#include "services/config/zpcld_app_configuration.h"

#include <memory>

// The kiosk's configuration source: the registry on Windows, else the INI
// file (which ZEPHRIN_KIOSK_CONFIG may name).
std::unique_ptr<AppConfigurationService<ZpcldAppConfiguration>>
createZpcldConfigurationService(std::shared_ptr<LogWriter> log);
