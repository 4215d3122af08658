/*
 * Takes the launcher from the runtime check to the started services and returns the exit code. run
 * classifies the installed runtime, goes through installLoop when it is below the minimum, starts
 * the main service, then the further ones, and updates a merely older runtime last. The steps
 * share the installer, the starter and the stop request, which is polled with waitForStop(0)
 * between the long operations. A pending restart is passed from installLoop to startMainService,
 * where it rules out a repair and can change the final result.
 */
#include "launch_sequence.h"

#include "text_format.h"

namespace zp::launcher {

namespace {

constexpr std::uint32_t errorServiceRequestTimeout = 1053;
constexpr std::uint32_t errorServiceDisabled = 1058;
constexpr std::uint32_t errorProcessAborted = 1067;
constexpr std::uint32_t errorServiceMarkedForDelete = 1072;

} // namespace

RuntimeClass classifyRuntime(const RuntimeVersion &runtime, const RuntimeVersion &minimum,
                             const RuntimeVersion &redist)
{
    if (!runtime.satisfies(minimum)) {
        return RuntimeClass::installFirst;
    }
    if (redist.present && isNewerThanRuntime(redist, runtime)) {
        return RuntimeClass::updateLater;
    }
    return RuntimeClass::upToDate;
}

// The system, log and options are held by reference and must outlive this object.
LaunchSequence::LaunchSequence(LauncherSystem &system, LauncherLog &log, const LauncherOptions &options,
                               RuntimeVersion minimum)
    : _system(system),
      _log(log),
      _options(options),
      _minimum(minimum),
      _installer(system, log, options.serviceName),
      _starter(system, log, options.serviceName)
{
}

std::uint32_t LaunchSequence::run()
{
    _log.info(formatText("Launcher started, minimum VC++ runtime {}, redistributable {}", _minimum.text(),
                         _installer.redistributablePath()));
    const RuntimeVersion redist = _installer.redistributableVersion();
    const RuntimeClass runtimeClass = classifyRuntime(_installer.probeRuntime(), _minimum, redist);

    bool restartPending = false;
    if (runtimeClass == RuntimeClass::installFirst) {
        const InstallLoopResult installed = installLoop();
        if (installed == InstallLoopResult::stopped) {
            _log.info("Launcher stopped");
            return launchNotRunning;
        }
        // The sequence goes on despite a pending restart, since the main service may still run on
        // the older runtime.
        restartPending = installed == InstallLoopResult::restartPending;
    }

    // A false result means either a timeout or a stop. Only the stop ends the launch; after two
    // minutes of a busy Windows Installer the services are started regardless.
    if (!_installer.waitForWindowsInstaller(servicesWaitMs) && _system.waitForStop(0)) {
        _log.info("Launcher stopped");
        return launchNotRunning;
    }

    switch (startMainService(restartPending)) {
    case MainStartResult::afterRestart:
        _log.warning(formatText("{} starts after the reboot that finishes the VC++ runtime install",
                                _options.startService));
        _starter.proposeReboot();
        return launchRestartNeeded;
    case MainStartResult::notRunning:
        _log.info(formatText("Launcher finished without a running {}", _options.startService));
        return launchNotRunning;
    case MainStartResult::running:
        break;
    }

    if (restartPending) {
        _log.info(formatText("{} runs on the older VC++ runtime until the next reboot finishes the update",
                             _options.startService));
    }
    // Reached only when the main service runs, so the further services are never started without
    // it.
    startFurtherServices();
    // The update comes after the service starts so that they don't wait for it. In this case
    // installLoop was not entered, and redist is still the version read at the beginning.
    if (runtimeClass == RuntimeClass::updateLater) {
        updateLater(redist);
    }
    _log.info("Launcher finished");
    return launchFinished;
}

// Skips installing when the bundled version is too low, as no number of attempts could reach the
// minimum. The main service still gets its chance on the present runtime.
InstallLoopResult LaunchSequence::startAnyway(const RuntimeVersion &redist)
{
    _log.warning(formatText("The bundled VC++ redistributable {} cannot provide {}, starting {} anyway",
                            redist.text(), _minimum.text(), _options.startService));
    return InstallLoopResult::startedAnyway;
}

// Makes up to three attempts, each one waiting for Windows Installer, installing and probing the
// runtime again. The probe decides success, not the exit code, so a runtime that something else
// installed meanwhile also ends the loop.
InstallLoopResult LaunchSequence::installLoop()
{
    RuntimeVersion redist = _installer.redistributableVersion();
    if (!redist.satisfies(_minimum)) {
        return startAnyway(redist);
    }
    for (int attempt = 1; attempt <= installAttempts; ++attempt) {
        InstallerRun run;
        if (_installer.waitForWindowsInstaller(installWaitMs)) {
            _log.info(formatText("VC++ runtime {} is below {}, installing {}", _installer.probeRuntime().text(),
                                 _minimum.text(), redist.text()));
            run = _installer.install(_minimum);
        } else {
            // The wait returns false for a stop as well as for a timeout; a timeout uses up this
            // attempt without an install.
            if (_system.waitForStop(0)) {
                return InstallLoopResult::stopped;
            }
            _log.warning("Windows Installer stayed busy, the VC++ runtime install waits for the next attempt");
        }

        const RuntimeVersion runtime = _installer.probeRuntime();
        if (runtime.satisfies(_minimum)) {
            return InstallLoopResult::runtimeReady;
        }
        if (_system.waitForStop(0)) {
            return InstallLoopResult::stopped;
        }
        // Further attempts are pointless until the reboot has finished this install. The probe
        // above comes first, so a runtime that is already sufficient counts as ready even if the
        // installer asked for a restart.
        if (run.ran && run.outcome == RedistOutcome::rebootRequired) {
            _log.warning(formatText("VC++ runtime is still {} until the next reboot; {} starts then", runtime.text(),
                                    _options.startService));
            return InstallLoopResult::restartPending;
        }
        // Checked before the pause, so the last attempt doesn't delay the service start.
        if (attempt == installAttempts) {
            _log.warning(formatText("VC++ runtime is still {} after {} attempts, starting {} anyway", runtime.text(),
                                    installAttempts, _options.startService));
            return InstallLoopResult::startedAnyway;
        }
        _log.warning(formatText("VC++ runtime is still {}, retrying", runtime.text()));
        if (pauseAfterAttempt(attempt)) {
            return InstallLoopResult::stopped;
        }
        // The bundled file is read again because it may have been replaced or removed during the
        // pause.
        redist = _installer.redistributableVersion();
        if (!redist.satisfies(_minimum)) {
            return startAnyway(redist);
        }
    }
    return InstallLoopResult::startedAnyway;
}

// Tries the service up to three times, with at most one runtime repair in between. The repair uses
// up an attempt: error 1053 on attempt 1 leads to a repair and an immediate attempt 2, and if that
// fails too, to a 10 second pause and the last attempt.
MainStartResult LaunchSequence::startMainService(bool restartPending)
{
    // While a restart is pending, the runtime is not repaired.
    bool repairUsed = restartPending;
    bool restartNeeded = restartPending;
    const std::string &name = _options.startService;

    for (int attempt = 1;; ++attempt) {
        if (_system.waitForStop(0)) {
            return MainStartResult::notRunning;
        }
        const ServiceStartResult started = _starter.startService(name);
        if (started.kind == ServiceStartKind::running) {
            return MainStartResult::running;
        }
        if (started.kind == ServiceStartKind::notInstalled) {
            _log.warning(formatText("Service {} is not installed", name));
            return MainStartResult::notRunning;
        }
        // Checked again before the error is judged, so that a stop during the start is not logged
        // as a failed service.
        if (_system.waitForStop(0)) {
            return MainStartResult::notRunning;
        }

        const std::uint32_t code = started.code;
        // A disabled service or one marked for deletion won't start by retrying. This test
        // precedes the repair, so a timeout on attempt 3 gives up without repairing.
        if (code == errorServiceDisabled || code == errorServiceMarkedForDelete || attempt >= startAttempts) {
            _log.warning(formatText("Service {} did not start (error {}), giving up", name, code));
            // A reboot is proposed only if it can help: one is outstanding and the runtime is
            // still below the minimum. Otherwise the failure has another cause.
            if (restartNeeded && !_installer.runtimeSatisfies(_minimum)) {
                return MainStartResult::afterRestart;
            }
            return MainStartResult::notRunning;
        }
        // These two codes, a start timeout and a process that ended unexpectedly, can come from a
        // broken runtime; other errors are just retried after a pause.
        if ((code == errorServiceRequestTimeout || code == errorProcessAborted) && !repairUsed) {
            _log.warning(formatText("Service {} did not start, repairing the VC++ runtime once", name));
            if (_installer.waitForWindowsInstaller(repairWaitMs)) {
                const InstallerRun repair = _installer.runInstaller("/repair", "vc_redist_repair.log");
                if (repair.ran && repair.outcome == RedistOutcome::rebootRequired) {
                    _log.warning("The VC++ runtime repair needs a reboot to finish");
                    restartNeeded = true;
                }
            } else {
                if (_system.waitForStop(0)) {
                    return MainStartResult::notRunning;
                }
                _log.warning("Windows Installer stayed busy, retrying without the VC++ runtime repair");
            }
            // Set even when the repair was skipped or failed, so the long wait for Windows
            // Installer happens once at most.
            repairUsed = true;
            continue;
        }
        if (pauseAfterAttempt(attempt)) {
            return MainStartResult::notRunning;
        }
    }
}

// Failures are logged but don't change the exit code. A service that isn't installed is passed
// over without a warning.
void LaunchSequence::startFurtherServices()
{
    for (const std::string &name : _options.alsoStart) {
        if (_starter.startService(name).kind == ServiceStartKind::failed) {
            _log.warning(formatText("Service {} did not start", name));
        }
    }
}

// Does its work on a best-effort basis: a timeout, a stop or a failed install leaves the launch
// result as it is.
void LaunchSequence::updateLater(const RuntimeVersion &redist)
{
    if (!_installer.waitForWindowsInstaller(updateWaitMs)) {
        return;
    }
    _log.info(formatText("Updating the VC++ runtime from {} to {}", _installer.probeRuntime().text(), redist.text()));
    // The target keeps major and minor and sets the third number to 0, matching the comparison
    // that chose this update. For a bundled 14.44.7 it is 14.44.0, and install repairs only if the
    // runtime stays below that.
    _installer.install(RuntimeVersion::of(redist.major, redist.minor, 0));
}

bool LaunchSequence::pauseAfterAttempt(int attempt)
{
    return _system.waitForStop(attempt == 1 ? 5000 : 10000);
}

} // namespace zp::launcher
