#pragma once

// The launcher's view of the operating system: coarse operations, each a few
// system calls, that report outcomes as values. The policy classes (log,
// runtime installer, service starter, launch sequence) use nothing else, so
// they run unchanged against Windows and against a fake with virtual time.

#include "runtime_version.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace zp::launcher {

struct LocalTime {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// An open installer file; while it exists the file cannot be changed.
class InstallerFile {
public:
    virtual ~InstallerFile() = default;
};

struct InstallerFileOpening {
    std::unique_ptr<InstallerFile> file; // empty on failure
    std::uint32_t error = 0;
};

// What the Authenticode check found out about a file.
struct SignatureReading {
    enum class Kind {
        notVerified, // the signature check returned `status`
        incomplete,  // verified, but the signer, chain or certificate is missing
        signedFile,  // verified; `signerName` and `microsoftRoot` are filled
    };
    Kind kind = Kind::incomplete;
    std::uint32_t status = 0;
    std::string signerName;
    bool microsoftRoot = false;
};

enum class ProcessWait { ended, timedOut, stopped };

class InstallerProcess {
public:
    virtual ~InstallerProcess() = default;
    // Waits for the process to end, the stop request or the time limit.
    virtual ProcessWait waitForEndOrStop(std::uint32_t limitMs) = 0;
    virtual std::optional<std::uint32_t> exitCode() = 0;
};

struct ProcessCreation {
    std::unique_ptr<InstallerProcess> process; // empty on failure
    std::uint32_t error = 0;
};

enum class ServiceState { running, stopped, other };

struct ServiceStatusReading {
    std::uint32_t error = 0; // non-zero: the query failed
    ServiceState state = ServiceState::other;
    std::uint32_t win32ExitCode = 0;
};

class ControlledService {
public:
    virtual ~ControlledService() = default;
    // 0 when the start request was accepted, else the system error code.
    virtual std::uint32_t start() = 0;
    virtual ServiceStatusReading queryStatus() = 0;
};

struct ServiceOpening {
    std::unique_ptr<ControlledService> service; // empty on failure
    bool managerFailed = false;                 // the service manager itself could not be opened
    std::uint32_t error = 0;
};

enum class MarkerRecording { created, alreadyExisted, failed };

struct MarkerResult {
    MarkerRecording outcome = MarkerRecording::failed;
    std::uint32_t error = 0;
};

struct MessageSending {
    bool sent = false;
    std::uint32_t error = 0;
};

inline constexpr std::uint32_t noConsoleSession = 0xFFFFFFFFu;

class LauncherSystem {
public:
    virtual ~LauncherSystem() = default;

    // Clock and stop request.
    virtual std::uint64_t tickCountMs() = 0;
    // Waits up to `ms` on the stop event; true when a stop was requested.
    virtual bool waitForStop(std::uint32_t ms) = 0;

    // Log output.
    virtual LocalTime localTime() = 0;
    virtual void writeConsoleLine(const std::string &line) = 0;
    // The safe log folder "%ProgramData%\Zephrin\<folderName>", created when
    // needed, or empty when no safe folder is available.
    virtual std::string logFolder(const std::string &folderName) = 0;
    virtual std::optional<std::uint64_t> fileSize(const std::string &path) = 0;
    virtual void replaceFile(const std::string &from, const std::string &to) = 0;
    // Appends bytes to the file, opened and closed for this one write.
    virtual void appendToFile(const std::string &path, const std::string &bytes) = 0;
    virtual bool registerEventSource(const std::string &sourceName) = 0;
    virtual void reportWarningEvent(const std::string &text) = 0;

    // Runtime and redistributable.
    virtual std::string systemDirectory() = 0;
    virtual std::string ownFolder() = 0;
    virtual RuntimeVersion fileVersion(const std::string &path) = 0;
    // The product name in the file's version resource (its first language),
    // empty when the file has none.
    virtual std::string fileProductName(const std::string &path) = 0;
    virtual bool windowsInstallerBusy() = 0;
    virtual InstallerFileOpening openInstallerFile(const std::string &path) = 0;
    virtual SignatureReading readSignature(const std::string &path, InstallerFile &file) = 0;
    virtual ProcessCreation createInstallerProcess(const std::string &path, const std::string &commandLine) = 0;

    // Services and the restart proposal.
    virtual ServiceOpening openService(const std::string &name) = 0;
    virtual std::uint32_t consoleSessionId() = 0;
    virtual MarkerResult recordRebootProposal(const std::string &serviceName) = 0;
    virtual MessageSending sendConsoleMessage(std::uint32_t session, const std::string &title,
                                              const std::string &text) = 0;
};

} // namespace zp::launcher
