#pragma once

#include "launcher_log.h"
#include "launcher_system.h"
#include "runtime_version.h"

#include <cstdint>
#include <string>

namespace zp::launcher {

// The meaning of the redistributable installer's exit code.
enum class RedistOutcome { succeeded, rebootRequired, installerBusy, failed };

RedistOutcome redistOutcomeOf(std::uint32_t exitCode);

// One installer run: `outcome` is meaningful only when `ran`.
struct InstallerRun {
    bool ran = false;
    RedistOutcome outcome = RedistOutcome::failed;
};

// True for the product names of Microsoft's VC++ redistributables, such as
// "Microsoft Visual C++ 2015-2022 Redistributable (x64) - 14.44.35211".
bool isRedistributableProductName(const std::string &productName);

// True when the redistributable is newer than the runtime in major or minor.
bool isNewerThanRuntime(const RuntimeVersion &redist, const RuntimeVersion &runtime);

// Probes the VC++ runtime, waits for Windows Installer, and runs the bundled
// Microsoft-signed redistributable in install or repair mode.
class RuntimeInstaller {
public:
    static constexpr std::uint32_t installerPollMs = 5000;
    static constexpr std::uint32_t installerRunLimitMs = 900000;

    RuntimeInstaller(LauncherSystem &system, LauncherLog &log, std::string serviceName);

    // The lowest version among the three runtime libraries, or missing.
    RuntimeVersion probeRuntime();
    bool runtimeSatisfies(const RuntimeVersion &target);

    std::string redistributablePath();
    RuntimeVersion redistributableVersion();
    bool canProvide(const RuntimeVersion &target);

    // True when Windows Installer is free within the limit and no stop was requested.
    bool waitForWindowsInstaller(std::uint32_t limitMs);

    InstallerRun runInstaller(const std::string &verb, const std::string &logName);
    // Installs, and repairs once when the runtime is still below the target.
    InstallerRun install(const RuntimeVersion &target);

private:
    bool checkSignature(const std::string &path, InstallerFile &file);
    bool checkProductName(const std::string &path);
    std::string installerCommandLine(const std::string &path, const std::string &verb, const std::string &logName);

    LauncherSystem &_system;
    LauncherLog &_log;
    std::string _serviceName;
};

} // namespace zp::launcher
