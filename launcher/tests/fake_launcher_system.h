#pragma once

// A scripted system with virtual time for the launcher's policy tests: every
// wait advances the clock at once, and a stop request can be scheduled at a
// moment or on an event.

#include "launcher_system.h"

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zp::launcher::testing {

// What one installer run does: its exit code and the runtime it leaves.
struct FakeInstallerRun {
    std::uint32_t exitCode = 0;
    std::optional<RuntimeVersion> runtimeAfter;
    ProcessWait wait = ProcessWait::ended;
    std::uint64_t durationMs = 1000;
    bool exitCodeReadable = true;
};

// What one start request of a service does.
struct FakeServiceStart {
    enum class Kind { runsAfter, stopsWith, staysPending, startFails, queryFails };
    Kind kind = Kind::runsAfter;
    std::uint64_t afterMs = 200;
    std::uint32_t code = 0;
};

struct FakeService {
    std::uint32_t openError = 0;
    std::deque<FakeServiceStart> starts; // the last one repeats
    bool running = false;
};

class FakeLauncherSystem : public LauncherSystem {
public:
    FakeLauncherSystem();

    // Scenario setup.
    void setRuntime(const RuntimeVersion &all);
    void setRuntimeLibrary(const std::string &library, const RuntimeVersion &version);
    void setRedistVersion(const RuntimeVersion &version);
    void setRedistProductName(const std::string &name);
    void addService(const std::string &name, std::vector<FakeServiceStart> starts);
    void addRunningService(const std::string &name);

    std::uint64_t now = 0;
    std::optional<std::uint64_t> stopAt;
    bool stopped() const { return stopAt && now >= *stopAt; }
    void requestStop() { stopAt = now; }

    std::uint64_t installerBusyUntil = 0;
    std::uint32_t installerFileError = 0;
    SignatureReading signature{SignatureReading::Kind::signedFile, 0, "Microsoft Corporation", true};
    std::uint32_t processCreateError = 0;
    std::deque<FakeInstallerRun> installerRuns; // empty: exits with 0 and changes nothing
    bool serviceManagerFails = false;
    std::map<std::string, FakeService> services;
    std::uint32_t session = 1;
    MarkerRecording markerOutcome = MarkerRecording::created;
    MessageSending messageSending{true, 0};
    std::string safeLogFolder = "C:\\ProgramData\\Zephrin\\ZPClient";
    bool eventSourceRegisters = true;
    // Called when the named operation happens ("installer", "start <name>", "busy check").
    std::function<void(const std::string &)> onOperation;

    // What happened.
    std::vector<std::string> consoleLines;
    std::map<std::string, std::string> files;
    std::vector<std::string> events;
    std::vector<std::string> installerCommandLines;
    std::vector<std::string> serviceStarts;
    std::vector<std::uint32_t> waits; // the time-outs of the waits that lasted
    std::vector<std::string> messages;
    int eventSourceRegistrations = 0;
    std::vector<std::string> eventSourceNames;
    std::vector<std::string> logFolderRequests;

    // The log file's messages, without the time stamps.
    std::vector<std::string> logMessages(const std::string &serviceName = "ZephrinWinClientLauncher") const;

    // LauncherSystem
    std::uint64_t tickCountMs() override { return now; }
    bool waitForStop(std::uint32_t ms) override;
    LocalTime localTime() override { return {2025, 3, 4, 10, 15, 2}; }
    void writeConsoleLine(const std::string &line) override { consoleLines.push_back(line); }
    std::string logFolder(const std::string &folderName) override;
    std::optional<std::uint64_t> fileSize(const std::string &path) override;
    void replaceFile(const std::string &from, const std::string &to) override;
    void appendToFile(const std::string &path, const std::string &bytes) override { files[path] += bytes; }
    bool registerEventSource(const std::string &sourceName) override;
    void reportWarningEvent(const std::string &text) override { events.push_back(text); }
    std::string systemDirectory() override { return "C:\\Windows\\system32"; }
    std::string ownFolder() override { return "C:\\Program Files\\Zephrin"; }
    RuntimeVersion fileVersion(const std::string &path) override;
    std::string fileProductName(const std::string &path) override;
    bool windowsInstallerBusy() override;
    InstallerFileOpening openInstallerFile(const std::string &path) override;
    SignatureReading readSignature(const std::string &path, InstallerFile &file) override;
    ProcessCreation createInstallerProcess(const std::string &path, const std::string &commandLine) override;
    ServiceOpening openService(const std::string &name) override;
    std::uint32_t consoleSessionId() override { return session; }
    MarkerResult recordRebootProposal(const std::string &serviceName) override;
    MessageSending sendConsoleMessage(std::uint32_t session, const std::string &title,
                                      const std::string &text) override;

    std::map<std::string, RuntimeVersion> fileVersions;
    std::map<std::string, std::string> productNames;
    std::vector<std::string> markers;

private:
    void notify(const std::string &operation);
};

} // namespace zp::launcher::testing
