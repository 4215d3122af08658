/*
 * Reads the runtime's version, checks the bundled redistributable and runs it, reporting whether
 * it ran and how it ended. install builds on runInstaller and adds a repair when the probe still
 * finds the runtime too old. runInstaller opens the file, checks signature and product name, and
 * starts the process before it lets the file go. Waits end early on a stop request, and callers
 * ask waitForStop(0) when they need to tell a stop from a timeout.
 */
#include "runtime_installer.h"

#include "text_format.h"

#include <array>
#include <string_view>

namespace zp::launcher {

namespace {

constexpr std::array<const char *, 3> runtimeLibraries{"vcruntime140.dll", "vcruntime140_1.dll", "msvcp140.dll"};
constexpr const char *redistributableName = "redist\\vc_redist.x64.exe";
constexpr const char *microsoftSigner = "Microsoft Corporation";
constexpr std::string_view redistributableProduct = "Microsoft Visual C++ ";
constexpr std::string_view redistributableKind = " Redistributable";

} // namespace

// Groups Windows Installer's exit codes by what the caller does next. Code 1638 counts as success
// because the runtime is already there in another version; whether that version suffices is left
// to the probe.
RedistOutcome redistOutcomeOf(std::uint32_t exitCode)
{
    switch (exitCode) {
    case 0:
    case 1638: // another version of the product is already installed
        return RedistOutcome::succeeded;
    case 1641: // restart initiated
    case 3010: // restart required
        return RedistOutcome::rebootRequired;
    case 1618: // another installation is in progress
        return RedistOutcome::installerBusy;
    default:
        return RedistOutcome::failed;
    }
}

// The search begins after the 21-character prefix, so something must stand between the two parts.
// "Microsoft Visual C++ 2022 Redistributable (x64)" passes; "Microsoft Visual C++ Redistributable"
// doesn't, as its only space there belongs to the prefix.
bool isRedistributableProductName(const std::string &productName)
{
    return productName.starts_with(redistributableProduct) &&
           productName.find(redistributableKind, redistributableProduct.size()) != std::string::npos;
}

// Compares major and minor alone: 14.44 is newer than 14.42 and 15.0 newer than 14.44, but a
// different third number makes no difference.
bool isNewerThanRuntime(const RuntimeVersion &redist, const RuntimeVersion &runtime)
{
    return redist.major > runtime.major || (redist.major == runtime.major && redist.minor > runtime.minor);
}

RuntimeInstaller::RuntimeInstaller(LauncherSystem &system, LauncherLog &log, std::string serviceName)
    : _system(system), _log(log), _serviceName(std::move(serviceName))
{
}

// Returns the lowest version among the three libraries, because a program may load them all and
// the oldest one sets the limit. With 14.44, 14.44 and 14.38 the result is 14.38, and one absent
// library makes the whole runtime missing.
RuntimeVersion RuntimeInstaller::probeRuntime()
{
    const std::string folder = _system.systemDirectory();
    if (folder.empty()) {
        return RuntimeVersion::missing();
    }
    RuntimeVersion lowest;
    for (const char *library : runtimeLibraries) {
        const RuntimeVersion version = _system.fileVersion(folder + "\\" + library);
        if (!version.present) {
            return RuntimeVersion::missing();
        }
        if (!lowest.present || compareNumbers(version, lowest) == std::strong_ordering::less) {
            lowest = version;
        }
    }
    return lowest;
}

bool RuntimeInstaller::runtimeSatisfies(const RuntimeVersion &target)
{
    return probeRuntime().satisfies(target);
}

std::string RuntimeInstaller::redistributablePath()
{
    return _system.ownFolder() + "\\" + redistributableName;
}

RuntimeVersion RuntimeInstaller::redistributableVersion()
{
    return _system.fileVersion(redistributablePath());
}

bool RuntimeInstaller::canProvide(const RuntimeVersion &target)
{
    return redistributableVersion().satisfies(target);
}

// Returns true only when Windows Installer is idle and no stop is requested; false covers both a
// timeout and a stop. The limit is tested between polls, so the wait can overrun it by about one
// poll interval.
bool RuntimeInstaller::waitForWindowsInstaller(std::uint32_t limitMs)
{
    const std::uint64_t start = _system.tickCountMs();
    bool announced = false;
    while (_system.windowsInstallerBusy()) {
        if (!announced) {
            _log.info("Waiting for Windows Installer to finish");
            announced = true;
        }
        if (_system.tickCountMs() - start >= limitMs) {
            return false;
        }
        if (_system.waitForStop(installerPollMs)) {
            return false;
        }
    }
    // A stop can be pending even if the installer was never busy, and no new work should begin
    // then.
    return !_system.waitForStop(0);
}

bool RuntimeInstaller::checkSignature(const std::string &path, InstallerFile &file)
{
    const SignatureReading reading = _system.readSignature(path, file);
    switch (reading.kind) {
    case SignatureReading::Kind::notVerified:
        _log.warning(formatText("{} has no valid signature ({})", path, hexText(reading.status)));
        return false;
    case SignatureReading::Kind::incomplete:
        // Refused like the other cases, but nothing is logged here.
        return false;
    case SignatureReading::Kind::signedFile:
        break;
    }
    // The name alone isn't enough, since a certificate under another root could carry it; both
    // conditions must hold.
    if (reading.microsoftRoot && reading.signerName == microsoftSigner) {
        return true;
    }
    _log.warning(formatText("{} is signed by \"{}\"{}, not by Microsoft", path, reading.signerName,
                            reading.microsoftRoot ? "" : " under a non-Microsoft root"));
    return false;
}

bool RuntimeInstaller::checkProductName(const std::string &path)
{
    // Microsoft signs many programs; only its redistributable may run with
    // the installer's arguments. The version resource is covered by the signature.
    const std::string productName = _system.fileProductName(path);
    if (isRedistributableProductName(productName)) {
        return true;
    }
    _log.warning(formatText("{} is signed by Microsoft but is not the VC++ redistributable (product name \"{}\")",
                            path, productName));
    return false;
}

// Builds, for example, "<path>" /install /quiet /norestart, followed by /log and a file in the log
// folder. Without a folder the /log part is left out and the installer still runs.
std::string RuntimeInstaller::installerCommandLine(const std::string &path, const std::string &verb,
                                                   const std::string &logName)
{
    std::string commandLine = formatText("\"{}\" {} /quiet /norestart", path, verb);
    const std::string folder = _log.freshLogFolder();
    if (!folder.empty()) {
        commandLine += formatText(" /log \"{}\\{}_{}\"", folder, _serviceName, logName);
    }
    return commandLine;
}

// An empty result means that no exit code was obtained: stopped, refused, not started, or not
// finished in time. Callers must look at ran before they use the outcome.
InstallerRun RuntimeInstaller::runInstaller(const std::string &verb, const std::string &logName)
{
    if (_system.waitForStop(0)) {
        return {};
    }
    const std::string path = redistributablePath();
    // Declared outside the block so that the process object outlives the open file.
    ProcessCreation creation;
    {
        // The file stays open until the process has started, so it cannot be swapped.
        InstallerFileOpening opening = _system.openInstallerFile(path);
        if (!opening.file) {
            _log.warning(formatText("Cannot open the VC++ redistributable {} (error {})", path, opening.error));
            return {};
        }
        // The order matters: the product name can be relied on only once the signature that covers
        // it has been checked.
        if (!checkSignature(path, *opening.file) || !checkProductName(path)) {
            return {};
        }
        const std::string commandLine = installerCommandLine(path, verb, logName);
        _log.info("Running " + commandLine);
        creation = _system.createInstallerProcess(path, commandLine);
    }
    if (!creation.process) {
        _log.warning(formatText("Could not run {} (error {})", path, creation.error));
        return {};
    }

    // The installer is not ended here on a timeout or a stop; the launcher just goes on without
    // its result.
    switch (creation.process->waitForEndOrStop(installerRunLimitMs)) {
    case ProcessWait::ended:
        break;
    case ProcessWait::timedOut:
        _log.warning(formatText("vc_redist {} is still running after 15 minutes, continuing without it", verb));
        return {};
    case ProcessWait::stopped:
        return {};
    }
    const auto exitCode = creation.process->exitCode();
    if (!exitCode) {
        return {};
    }
    _log.info(formatText("vc_redist {} exited with {}", verb, *exitCode));
    return {true, redistOutcomeOf(*exitCode)};
}

// A repair follows when the installer ran but the probe still finds the runtime below the target,
// even if the exit code was a success. The repair's result then replaces the first one.
InstallerRun RuntimeInstaller::install(const RuntimeVersion &target)
{
    const InstallerRun run = runInstaller("/install", "vc_redist_install.log");
    // A repair can't help in these cases: after a required reboot the files are still to be
    // replaced, and a busy Windows Installer would turn the repair away as well.
    if (!run.ran || run.outcome == RedistOutcome::rebootRequired || run.outcome == RedistOutcome::installerBusy) {
        return run;
    }
    const RuntimeVersion runtime = probeRuntime();
    if (runtime.satisfies(target)) {
        return run;
    }
    _log.warning(formatText("VC++ runtime is still {} after /install, repairing", runtime.text()));
    return runInstaller("/repair", "vc_redist_repair.log");
}

} // namespace zp::launcher
