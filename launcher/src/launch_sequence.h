#pragma once

#include "launcher_log.h"
#include "launcher_options.h"
#include "launcher_system.h"
#include "runtime_installer.h"
#include "service_starter.h"

#include <cstdint>

namespace zp::launcher {

// Results of the whole sequence, reported as exit codes.
inline constexpr std::uint32_t launchFinished = 0;
inline constexpr std::uint32_t launchNotRunning = 1062;      // ERROR_SERVICE_NOT_ACTIVE
inline constexpr std::uint32_t launchRestartNeeded = 3010;   // ERROR_SUCCESS_REBOOT_REQUIRED

enum class RuntimeClass { installFirst, updateLater, upToDate };
enum class InstallLoopResult { runtimeReady, startedAnyway, restartPending, stopped };
enum class MainStartResult { running, afterRestart, notRunning };

RuntimeClass classifyRuntime(const RuntimeVersion &runtime, const RuntimeVersion &minimum,
                             const RuntimeVersion &redist);

// The launcher's whole job: bring the VC++ runtime up to the minimum, start
// the main service with retries and one repair, start the further services,
// update the runtime later when a newer one is bundled, and propose a restart
// when the main service can only start after one.
class LaunchSequence {
public:
    static constexpr std::uint32_t installWaitMs = 300000;
    static constexpr std::uint32_t repairWaitMs = 300000;
    static constexpr std::uint32_t servicesWaitMs = 120000;
    static constexpr std::uint32_t updateWaitMs = 600000;
    static constexpr int installAttempts = 3;
    static constexpr int startAttempts = 3;

    LaunchSequence(LauncherSystem &system, LauncherLog &log, const LauncherOptions &options,
                   RuntimeVersion minimum);

    std::uint32_t run();

private:
    InstallLoopResult installLoop();
    InstallLoopResult startAnyway(const RuntimeVersion &redist);
    MainStartResult startMainService(bool restartPending);
    void startFurtherServices();
    void updateLater(const RuntimeVersion &redist);
    // Pauses 5 seconds after the first attempt, 10 after the second; true when stopped.
    bool pauseAfterAttempt(int attempt);

    LauncherSystem &_system;
    LauncherLog &_log;
    const LauncherOptions &_options;
    RuntimeVersion _minimum;
    RuntimeInstaller _installer;
    ServiceStarter _starter;
};

} // namespace zp::launcher
