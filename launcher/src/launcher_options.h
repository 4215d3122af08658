#pragma once

#include "runtime_version.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zp::launcher {

// The launcher's settings for one run, filled from the command line.
struct LauncherOptions {
    std::string serviceName = "ZephrinWinClientLauncher";
    std::string startService = "ZephrinWinClient";
    std::vector<std::string> alsoStart{"ZephrinWinClientUpgrader"};
    std::string logFolder = "ZPClient";
    bool console = false;
    std::optional<RuntimeVersion> minimum;
};

// The arguments after the program name, UTF-8. Empty when not accepted.
std::optional<LauncherOptions> parseCommandLine(const std::vector<std::string> &arguments);

// Written to standard error when the command line is not accepted.
inline constexpr std::string_view usageText =
    "usage: zpservicelauncher [--console] [--service-name name] [--start service [--also-start service]...]\n"
    "                         [--log-folder folder] [--minimum 14.44.0]\n";

inline constexpr std::string_view notStartedAsServiceText =
    "zpservicelauncher runs as a service, or in the foreground with --console\n";

} // namespace zp::launcher
