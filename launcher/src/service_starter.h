#pragma once

#include "launcher_log.h"
#include "launcher_system.h"

#include <cstdint>
#include <string>

namespace zp::launcher {

enum class ServiceStartKind { running, failed, notInstalled };

struct ServiceStartResult {
    ServiceStartKind kind = ServiceStartKind::failed;
    std::uint32_t code = 0;

    bool operator==(const ServiceStartResult &) const = default;
};

// Starts services and waits until they run; proposes a restart to the user
// at the console, at most once per boot.
class ServiceStarter {
public:
    static constexpr std::uint32_t startLimitMs = 60000;
    static constexpr std::uint32_t startPollMs = 500;

    ServiceStarter(LauncherSystem &system, LauncherLog &log, std::string launcherServiceName);

    ServiceStartResult startService(const std::string &name);
    void proposeReboot();

private:
    ServiceStartResult waitUntilRunning(const std::string &name, ControlledService &service);

    LauncherSystem &_system;
    LauncherLog &_log;
    std::string _launcherServiceName;
};

} // namespace zp::launcher
