#pragma once

#include "diagnostics/logging/log_error.h"
#include "services/config/app_configuration_service.h"
#include "services/config/zpcld_app_configuration.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class LogWriter;

// The configuration start-up goes on with, and why it is the defaults when
// the read failed in an unexpected way.
struct StartUpConfiguration {
    ZpcldAppConfiguration configuration;
    std::optional<LogError> failure;
};

// Reads the configuration once. The source itself falls back to its defaults
// on a ConfigReaderException; any other failure gives the defaults here, so
// that start-up never ends over its configuration.
QCoro::Task<StartUpConfiguration> readStartUpConfiguration(AppConfigurationService<ZpcldAppConfiguration> *source);

// Waits for the start-up task. A start-up that fails would leave a process
// without window, tray or link: its cause is logged at SEVERE and `exit` is
// called with 1.
QCoro::Task<> guardStartUp(QCoro::Task<> startUp, LogWriter *log, std::function<void(int code)> exit);
