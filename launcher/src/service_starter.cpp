/*
 * Starts a Windows service and polls it until it runs, fails or runs out of time, and tells the
 * console user when a restart is needed. startService() opens and starts the service, then hands
 * the open service to waitUntilRunning(), whose result it passes on. A service that is not
 * installed gets its own result kind, apart from other failures. Stop requests are seen through
 * the LauncherSystem, so a long wait ends early.
 */
#include "service_starter.h"

#include "text_format.h"

namespace zp::launcher {

namespace {

constexpr std::uint32_t errorServiceRequestTimeout = 1053;
constexpr std::uint32_t errorServiceAlreadyRunning = 1056;
constexpr std::uint32_t errorServiceDoesNotExist = 1060;

constexpr const char *rebootTitle = "Zephrin";
constexpr const char *rebootText = "Your computer needs to restart to finish installing components Zephrin needs.";

} // namespace

ServiceStarter::ServiceStarter(LauncherSystem &system, LauncherLog &log, std::string launcherServiceName)
    : _system(system), _log(log), _launcherServiceName(std::move(launcherServiceName))
{
}

ServiceStartResult ServiceStarter::startService(const std::string &name)
{
    ServiceOpening opening = _system.openService(name);
    if (!opening.service) {
        if (opening.managerFailed) {
            _log.warning(formatText("Could not open the service manager (error {})", opening.error));
            return {ServiceStartKind::failed, opening.error};
        }
        // Not logged as a warning, unlike the other failures: the caller learns of it from the
        // result kind alone.
        if (opening.error == errorServiceDoesNotExist) {
            return {ServiceStartKind::notInstalled, errorServiceDoesNotExist};
        }
        _log.warning(formatText("Could not open service {} (error {})", name, opening.error));
        return {ServiceStartKind::failed, opening.error};
    }

    const std::uint32_t startError = opening.service->start();
    // A service that already runs is no failure, but it still goes through the wait, which
    // confirms its state.
    if (startError != 0 && startError != errorServiceAlreadyRunning) {
        _log.warning(formatText("Could not start service {} (error {})", name, startError));
        return {ServiceStartKind::failed, startError};
    }

    const ServiceStartResult result = waitUntilRunning(name, *opening.service);
    // The wait borrows the service by reference, so it is released only afterwards.
    opening.service.reset();
    if (result.kind == ServiceStartKind::running) {
        _log.info(formatText("Service {} is running", name));
    }
    return result;
}

ServiceStartResult ServiceStarter::waitUntilRunning(const std::string &name, ControlledService &service)
{
    // Also returned on a stop request, so callers cannot tell the two apart by the code 1053.
    const ServiceStartResult timedOut{ServiceStartKind::failed, errorServiceRequestTimeout};
    const std::uint64_t start = _system.tickCountMs();
    while (true) {
        if (_system.waitForStop(0)) {
            return timedOut;
        }
        const ServiceStatusReading status = service.queryStatus();
        if (status.error != 0) {
            return {ServiceStartKind::failed, status.error};
        }
        if (status.state == ServiceState::running) {
            return {ServiceStartKind::running, 0};
        }
        // Any state other than running or stopped keeps the loop going. A service that ended with
        // exit code 0 still counts as failed, so callers must look at the kind and not at the
        // code.
        if (status.state == ServiceState::stopped) {
            _log.warning(formatText("Service {} stopped while starting (exit code {})", name, status.win32ExitCode));
            return {ServiceStartKind::failed, status.win32ExitCode};
        }
        // The result can be ignored: a stop request ends this pause early and is seen again at the
        // top of the loop. With 500 ms pauses and a 60000 ms limit, about 120 queries are made at
        // most.
        _system.waitForStop(startPollMs);
        if (_system.tickCountMs() - start >= startLimitMs) {
            return timedOut;
        }
    }
}

void ServiceStarter::proposeReboot()
{
    // Checked before the marker is recorded, so a call with nobody at the console does not use up
    // the proposal for this boot.
    const std::uint32_t session = _system.consoleSessionId();
    if (session == noConsoleSession) {
        _log.info("No user session to propose the reboot to");
        return;
    }
    const MarkerResult marker = _system.recordRebootProposal(_launcherServiceName);
    if (marker.outcome == MarkerRecording::alreadyExisted) {
        _log.info("The reboot was already proposed since the last boot");
        return;
    }
    // Without a marker the message is still sent; a later call may then propose the restart again.
    if (marker.outcome == MarkerRecording::failed) {
        _log.warning(formatText("Could not record the reboot proposal (error {})", marker.error));
    }
    const MessageSending sending = _system.sendConsoleMessage(session, rebootTitle, rebootText);
    if (!sending.sent) {
        _log.warning(formatText("Could not propose the reboot (error {})", sending.error));
    }
}

} // namespace zp::launcher
