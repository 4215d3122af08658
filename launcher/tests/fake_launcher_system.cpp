/*
 * Plays the launcher's system from scripted data, with a clock that moves only when a wait or a
 * test changes it. Tests fill in versions, services and installer runs, and the operations look
 * these up, use up the scripts and record what was asked. The process and service objects keep
 * references to the fake system, so they share its clock and state and must not outlive it.
 * Callbacks fire in the middle of operations, which lets a test change the scenario at that
 * moment.
 */
#include "fake_launcher_system.h"

#include <algorithm>
#include <cstdint>

namespace zp::launcher::testing {

namespace {

// Ends in a backslash, unlike the result of systemDirectory(), because library names are appended
// directly.
const std::string systemFolder = "C:\\Windows\\system32\\";
// Versions are found by exact string, so the tested code must build this very path, starting from
// ownFolder().
const std::string redistPath = "C:\\Program Files\\Zephrin\\redist\\vc_redist.x64.exe";

class FakeInstallerFile : public InstallerFile {};

class FakeProcess : public InstallerProcess {
public:
    FakeProcess(FakeLauncherSystem &system, FakeInstallerRun run) : _system(system), _run(run) {}

    // The earliest of stop, end of run and limit decides, and the clock jumps there. On a tie stop
    // wins over both, and the end wins over the limit: from 0, a run of 1000 ms with a limit of
    // 1000 ends, but with a stop at 1000 it is stopped.
    ProcessWait waitForEndOrStop(std::uint32_t limitMs) override
    {
        const bool endless = _run.wait == ProcessWait::timedOut;
        // An endless run gets the largest possible end time, so the limit or a stop comes first.
        const std::uint64_t runEnd = endless ? UINT64_MAX : _system.now + _run.durationMs;
        const std::uint64_t limitEnd = _system.now + limitMs;
        if (_system.stopAt && *_system.stopAt <= std::min(runEnd, limitEnd)) {
            // A stop time already in the past must not turn the clock back.
            _system.now = std::max(_system.now, *_system.stopAt);
            return ProcessWait::stopped;
        }
        if (runEnd > limitEnd) {
            _system.now = limitEnd;
            return ProcessWait::timedOut;
        }
        _system.now = runEnd;
        // The new runtime appears only when the run ends; a stopped or timed-out wait leaves the
        // versions alone.
        if (_run.runtimeAfter) {
            _system.setRuntime(*_run.runtimeAfter);
        }
        return ProcessWait::ended;
    }

    std::optional<std::uint32_t> exitCode() override
    {
        if (!_run.exitCodeReadable) {
            return std::nullopt;
        }
        return _run.exitCode;
    }

private:
    FakeLauncherSystem &_system;
    FakeInstallerRun _run;
};

class FakeControlledService : public ControlledService {
public:
    FakeControlledService(FakeLauncherSystem &system, FakeService &service) : _system(system), _service(service) {}

    std::uint32_t start() override
    {
        // Takes the next scripted start but keeps the last one for repeats. With stopsWith then
        // runsAfter, the first start stops and each later one runs. An empty script gives the
        // default behaviour.
        _behaviour = _service.starts.empty() ? FakeServiceStart{} : _service.starts.front();
        if (_service.starts.size() > 1) {
            _service.starts.pop_front();
        }
        if (_service.running) {
            // The Windows code for a service that is already running.
            return 1056;
        }
        if (_behaviour.kind == FakeServiceStart::Kind::startFails) {
            return _behaviour.code;
        }
        _startedAt = _system.now;
        return 0;
    }

    // Works out the state from the time since the start. Started at 1000 with a delay of 200, the
    // service is still other at 1100 and reaches its final state at 1200.
    ServiceStatusReading queryStatus() override
    {
        if (_service.running) {
            return {0, ServiceState::running, 0};
        }
        switch (_behaviour.kind) {
        case FakeServiceStart::Kind::queryFails:
            return {_behaviour.code, ServiceState::other, 0};
        case FakeServiceStart::Kind::stopsWith:
            if (_system.now >= _startedAt + _behaviour.afterMs) {
                return {0, ServiceState::stopped, _behaviour.code};
            }
            return {0, ServiceState::other, 0};
        case FakeServiceStart::Kind::runsAfter:
            if (_system.now >= _startedAt + _behaviour.afterMs) {
                // Stored in the shared service record, so an object opened later sees it running
                // as well.
                _service.running = true;
                return {0, ServiceState::running, 0};
            }
            return {0, ServiceState::other, 0};
        // Reached by staysPending, which never leaves the pending state however far the clock
        // moves.
        default:
            return {0, ServiceState::other, 0};
        }
    }

private:
    FakeLauncherSystem &_system;
    FakeService &_service;
    FakeServiceStart _behaviour;
    std::uint64_t _startedAt = 0;
};

} // namespace

// Starts with the runtime libraries and the installer at the same version; tests change just what
// their scenario needs.
FakeLauncherSystem::FakeLauncherSystem()
{
    setRuntime(RuntimeVersion::of(14, 44, 35211));
    setRedistVersion(RuntimeVersion::of(14, 44, 35211));
    setRedistProductName("Microsoft Visual C++ 2015-2022 Redistributable (x64) - 14.44.35211");
}

// Sets the three libraries together. To make one differ, call setRuntimeLibrary afterwards, since
// this overwrites earlier values.
void FakeLauncherSystem::setRuntime(const RuntimeVersion &all)
{
    for (const char *library : {"vcruntime140.dll", "vcruntime140_1.dll", "msvcp140.dll"}) {
        setRuntimeLibrary(library, all);
    }
}

void FakeLauncherSystem::setRuntimeLibrary(const std::string &library, const RuntimeVersion &version)
{
    fileVersions[systemFolder + library] = version;
}

void FakeLauncherSystem::setRedistVersion(const RuntimeVersion &version)
{
    fileVersions[redistPath] = version;
}

void FakeLauncherSystem::setRedistProductName(const std::string &name)
{
    productNames[redistPath] = name;
}

void FakeLauncherSystem::addService(const std::string &name, std::vector<FakeServiceStart> starts)
{
    // Replaces the script and leaves the other fields of an existing service as they were.
    services[name].starts.assign(starts.begin(), starts.end());
}

void FakeLauncherSystem::addRunningService(const std::string &name)
{
    services[name].running = true;
}

std::vector<std::string> FakeLauncherSystem::logMessages(const std::string &serviceName) const
{
    std::vector<std::string> messages;
    const auto file = files.find(safeLogFolder + "\\" + serviceName + ".log");
    if (file == files.end()) {
        return messages;
    }
    const std::string &text = file->second;
    std::size_t begin = 0;
    while (begin < text.size()) {
        const std::size_t end = text.find("\r\n", begin);
        // Without a closing line break, end is npos and the huge length is cut to the rest of the
        // text.
        const std::string line = text.substr(begin, end - begin);
        // Cuts the first 20 characters, where the time stamp stands; a line of 20 or fewer is kept
        // whole.
        messages.push_back(line.size() > 20 ? line.substr(20) : line);
        if (end == std::string::npos) {
            break;
        }
        begin = end + 2;
    }
    return messages;
}

void FakeLauncherSystem::notify(const std::string &operation)
{
    if (onOperation) {
        onOperation(operation);
    }
}

// A stop already due, or a wait of 0, returns at once and is not recorded. Otherwise the requested
// time is recorded in full even if a stop cuts it short: at 1000, a wait of 500 with a stop at
// 1200 records 500 and leaves the clock at 1200.
bool FakeLauncherSystem::waitForStop(std::uint32_t ms)
{
    if (stopped()) {
        return true;
    }
    if (ms == 0) {
        return false;
    }
    waits.push_back(ms);
    if (stopAt && *stopAt <= now + ms) {
        now = *stopAt;
        return true;
    }
    now += ms;
    return false;
}

std::string FakeLauncherSystem::logFolder(const std::string &folderName)
{
    logFolderRequests.push_back(folderName);
    return safeLogFolder;
}

std::optional<std::uint64_t> FakeLauncherSystem::fileSize(const std::string &path)
{
    const auto file = files.find(path);
    if (file == files.end()) {
        return std::nullopt;
    }
    return file->second.size();
}

void FakeLauncherSystem::replaceFile(const std::string &from, const std::string &to)
{
    files[to] = files[from];
    files.erase(from);
}

bool FakeLauncherSystem::registerEventSource(const std::string &sourceName)
{
    // Counts each call, whereas the Win32 class registers once, so repeated requests stay visible
    // to a test.
    ++eventSourceRegistrations;
    eventSourceNames.push_back(sourceName);
    return eventSourceRegisters;
}

RuntimeVersion FakeLauncherSystem::fileVersion(const std::string &path)
{
    const auto version = fileVersions.find(path);
    return version == fileVersions.end() ? RuntimeVersion::missing() : version->second;
}

std::string FakeLauncherSystem::fileProductName(const std::string &path)
{
    const auto name = productNames.find(path);
    return name == productNames.end() ? std::string{} : name->second;
}

bool FakeLauncherSystem::windowsInstallerBusy()
{
    // Runs before the comparison, so a callback can still change the clock or the busy period for
    // this very check.
    notify("busy check");
    return now < installerBusyUntil;
}

InstallerFileOpening FakeLauncherSystem::openInstallerFile(const std::string &path)
{
    // A file exists here when it has an entry in fileVersions. Without one, and with no scripted
    // error, the result is 2, the Windows code for a file not found.
    if (installerFileError != 0 || !fileVersions.contains(path)) {
        return {nullptr, installerFileError != 0 ? installerFileError : 2u};
    }
    return {std::make_unique<FakeInstallerFile>(), 0};
}

SignatureReading FakeLauncherSystem::readSignature(const std::string &, InstallerFile &)
{
    return signature;
}

ProcessCreation FakeLauncherSystem::createInstallerProcess(const std::string &, const std::string &commandLine)
{
    if (processCreateError != 0) {
        return {nullptr, processCreateError};
    }
    installerCommandLines.push_back(commandLine);
    // Comes before the run is chosen, so a callback can still queue one. With none queued, the run
    // ends after 1000 ms with code 0.
    notify("installer");
    FakeInstallerRun run;
    if (!installerRuns.empty()) {
        run = installerRuns.front();
        installerRuns.pop_front();
    }
    return {std::make_unique<FakeProcess>(*this, run), 0};
}

ServiceOpening FakeLauncherSystem::openService(const std::string &name)
{
    if (serviceManagerFails) {
        return {nullptr, true, 5};
    }
    const auto service = services.find(name);
    if (service == services.end()) {
        // The Windows code for a service that does not exist.
        return {nullptr, false, 1060};
    }
    if (service->second.openError != 0) {
        return {nullptr, false, service->second.openError};
    }
    // Recorded on a successful open, before start() is called on the returned object.
    serviceStarts.push_back(name);
    notify("start " + name);
    // The object refers to the map entry itself. Adding services keeps that reference valid, but
    // erasing this one would not.
    return {std::make_unique<FakeControlledService>(*this, service->second), false, 0};
}

MarkerResult FakeLauncherSystem::recordRebootProposal(const std::string &serviceName)
{
    markers.push_back(serviceName);
    const MarkerRecording outcome = markerOutcome;
    // Imitates a marker that persists: the first call reports created, later ones alreadyExisted.
    // A scripted failure stays in place.
    if (markerOutcome == MarkerRecording::created) {
        markerOutcome = MarkerRecording::alreadyExisted;
    }
    return {outcome, outcome == MarkerRecording::failed ? 5u : 0u};
}

MessageSending FakeLauncherSystem::sendConsoleMessage(std::uint32_t, const std::string &title,
                                                       const std::string &text)
{
    messages.push_back(title + ": " + text);
    return messageSending;
}

} // namespace zp::launcher::testing
