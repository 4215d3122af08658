/*
 * Declares the Windows implementation of the launcher's system interface. Its state is small: a
 * borrowed stop event, which is also handed to the installer processes it creates, and one event
 * source registered on first request. Other operations open what they need on each call and pass
 * longer-lived handles to the caller inside owning objects.
 */
#pragma once

#include "launcher_system.h"
#include "unique_handle.h"

#include <windows.h>

#include <mutex>
#include <string>

namespace zp::launcher::win32 {

// The launcher's system operations on Windows. The stop event belongs to the
// caller and outlives this object.
class Win32LauncherSystem : public LauncherSystem {
public:
    explicit Win32LauncherSystem(HANDLE stopEvent);

    std::uint64_t tickCountMs() override;
    bool waitForStop(std::uint32_t ms) override;

    LocalTime localTime() override;
    void writeConsoleLine(const std::string &line) override;
    std::string logFolder(const std::string &folderName) override;
    std::optional<std::uint64_t> fileSize(const std::string &path) override;
    void replaceFile(const std::string &from, const std::string &to) override;
    void appendToFile(const std::string &path, const std::string &bytes) override;
    bool registerEventSource(const std::string &sourceName) override;
    // Does nothing until registerEventSource has succeeded.
    void reportWarningEvent(const std::string &text) override;

    std::string systemDirectory() override;
    std::string ownFolder() override;
    RuntimeVersion fileVersion(const std::string &path) override;
    std::string fileProductName(const std::string &path) override;
    bool windowsInstallerBusy() override;
    InstallerFileOpening openInstallerFile(const std::string &path) override;
    // Expects the file object that openInstallerFile returned for the same path.
    SignatureReading readSignature(const std::string &path, InstallerFile &file) override;
    ProcessCreation createInstallerProcess(const std::string &path, const std::string &commandLine) override;

    ServiceOpening openService(const std::string &name) override;
    std::uint32_t consoleSessionId() override;
    MarkerResult recordRebootProposal(const std::string &serviceName) override;
    MessageSending sendConsoleMessage(std::uint32_t session, const std::string &title,
                                      const std::string &text) override;

private:
    HANDLE _stopEvent;
    // Limits registration to the first call, even when several threads ask at once; it also makes
    // the class impossible to copy or move.
    std::once_flag _eventSourceOnce;
    UniqueEventSource _eventSource;
};

} // namespace zp::launcher::win32
