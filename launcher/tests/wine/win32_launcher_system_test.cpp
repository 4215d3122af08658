// The launcher's Win32 system operations, run under Wine (or Windows).
#include "safe_folder.h"
#include "text_conversion.h"
#include "unique_handle.h"
#include "win32_launcher_system.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <aclapi.h>
#include <sddl.h>

#include <string>

namespace zp::launcher::win32 {
namespace {

// The + 1 keeps the last backslash, so the name can be added directly.
std::string besideThisProgram(const std::string &name)
{
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path, length);
    return toUtf8(folder.substr(0, folder.rfind(L'\\') + 1)) + name;
}

std::string temporaryFolder(const std::string &name)
{
    wchar_t buffer[MAX_PATH];
    GetTempPathW(MAX_PATH, buffer);
    const std::string folder = toUtf8(buffer) + name;
    // The result is ignored because the folder may be left from an earlier run. Old files may
    // still be in it, so tests that depend on a fresh file delete it first.
    CreateDirectoryW(toWide(folder).c_str(), nullptr);
    return folder;
}

class Win32LauncherSystemTest : public ::testing::Test {
protected:
    // Manual reset: once set, it ends every later wait of the same test. It is declared before
    // system, which gets the bare handle, and so is closed after system is gone.
    UniqueKernelHandle stopEvent{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    Win32LauncherSystem system{stopEvent.get()};
};

TEST_F(Win32LauncherSystemTest, FileVersionComesFromTheVersionResource)
{
    EXPECT_EQ(system.fileVersion(besideThisProgram("runtime_14_44_35211.dll")), RuntimeVersion::of(14, 44, 35211));
    EXPECT_EQ(system.fileVersion(besideThisProgram("runtime_14_40_33810.dll")), RuntimeVersion::of(14, 40, 33810));
    EXPECT_EQ(system.fileVersion(besideThisProgram("fake_redist.exe")), RuntimeVersion::of(14, 50, 35719));
}

TEST_F(Win32LauncherSystemTest, FilesWithoutVersionResourceOrMissingGiveMissing)
{
    // A file without a version resource and a missing file give the same answer, so a caller
    // cannot tell them apart.
    EXPECT_FALSE(system.fileVersion(besideThisProgram("msi_holder.exe")).present);
    EXPECT_FALSE(system.fileVersion(besideThisProgram("no_such_file.dll")).present);
}

TEST_F(Win32LauncherSystemTest, ProductNameComesFromTheVersionResource)
{
    EXPECT_EQ(system.fileProductName(besideThisProgram("fake_redist.exe")),
              "Microsoft Visual C++ 2015-2022 Redistributable (x64) - 14.50.35719");
    EXPECT_EQ(system.fileProductName(besideThisProgram("fake_other_program.exe")),
              "Microsoft Windows Operating System");
    EXPECT_EQ(system.fileProductName(besideThisProgram("runtime_14_44_35211.dll")), ""); // no product name
    EXPECT_EQ(system.fileProductName(besideThisProgram("msi_holder.exe")), "");          // no version resource
    EXPECT_EQ(system.fileProductName(besideThisProgram("no_such_file.exe")), "");
}

TEST_F(Win32LauncherSystemTest, FoldersOfTheSystemAndTheProgram)
{
    const std::string systemFolder = system.systemDirectory();
    // Guards the next line, where a shorter text would make size() - 8 wrap around and substr
    // throw.
    ASSERT_GE(systemFolder.size(), 8u);
    // CharLowerA changes the temporary string in place and returns its pointer, which is valid
    // until the comparison ends. The folder's case differs between systems.
    EXPECT_EQ(CharLowerA(systemFolder.substr(systemFolder.size() - 8).data()), std::string("system32"));
    // ownFolder has no trailing backslash, hence the added one.
    EXPECT_EQ(system.ownFolder() + "\\x", besideThisProgram("x"));
}

TEST_F(Win32LauncherSystemTest, StopEventEndsWaitsAtOnce)
{
    // A limit of 0 only asks whether a stop was requested.
    EXPECT_FALSE(system.waitForStop(0));
    SetEvent(stopEvent.get());
    const auto before = GetTickCount64();
    EXPECT_TRUE(system.waitForStop(60000));
    // The bound is loose for slow machines but far below 60000 ms, so a wait that ignores the
    // event still fails.
    EXPECT_LT(GetTickCount64() - before, 5000u);
}

TEST_F(Win32LauncherSystemTest, WindowsInstallerIsBusyWhileItsMutexExists)
{
    EXPECT_FALSE(system.windowsInstallerBusy());
    // Created without being owned: the mapping is from the mutex existing to the installer being
    // busy, whoever holds it. The check before it needs a machine with no installation running.
    UniqueKernelHandle mutex(CreateMutexW(nullptr, FALSE, L"Global\\_MSIExecute"));
    ASSERT_TRUE(mutex);
    EXPECT_TRUE(system.windowsInstallerBusy());
    mutex.reset();
    EXPECT_FALSE(system.windowsInstallerBusy());
}

TEST_F(Win32LauncherSystemTest, RebootMarkerIsRecordedOncePerBoot)
{
    // The process id gives each run its own key, so one left by an aborted run cannot turn
    // "created" into "already existed".
    const std::string name = "LauncherMarkerTest" + std::to_string(GetCurrentProcessId());
    EXPECT_EQ(system.recordRebootProposal(name).outcome, MarkerRecording::created);
    EXPECT_EQ(system.recordRebootProposal(name).outcome, MarkerRecording::alreadyExisted);
    const std::wstring key = L"SYSTEM\\CurrentControlSet\\Services\\" + toWide(name);
    // RegDeleteKeyW does not delete a key that has subkeys, so the inner one goes first.
    RegDeleteKeyW(HKEY_LOCAL_MACHINE, (key + L"\\RebootProposed").c_str());
    RegDeleteKeyW(HKEY_LOCAL_MACHINE, key.c_str());
}

TEST_F(Win32LauncherSystemTest, MissingServiceCannotBeOpened)
{
    const ServiceOpening opening = system.openService("LauncherNoSuchService");
    EXPECT_FALSE(opening.service);
    // Tells a missing service from a service manager that could not be opened; both leave service
    // empty.
    EXPECT_FALSE(opening.managerFailed);
    EXPECT_EQ(opening.error, 1060u);
}

TEST_F(Win32LauncherSystemTest, LogFolderIsCreatedUnderProgramData)
{
    const std::string folder = system.logFolder("LauncherTestLogs");
    EXPECT_EQ(folder, "C:\\ProgramData\\Zephrin\\LauncherTestLogs");
    // Asks the file system itself, as the returned path alone would not prove that the folder was
    // created.
    const DWORD attributes = GetFileAttributesW(toWide(folder).c_str());
    ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES);
    EXPECT_NE(attributes & FILE_ATTRIBUTE_DIRECTORY, 0u);
}

TEST_F(Win32LauncherSystemTest, FileInPlaceOfTheLogFolderIsRefused)
{
    const std::wstring path = L"C:\\ProgramData\\Zephrin\\LauncherTestFile";
    ASSERT_FALSE(system.logFolder("ZPClient").empty()); // the product folder exists
    UniqueFileHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    // Closed before the check, so the refusal is due to a file being there and not to a handle
    // that shares nothing.
    file.reset();
    EXPECT_EQ(system.logFolder("LauncherTestFile"), "");
    DeleteFileW(path.c_str());
}

TEST_F(Win32LauncherSystemTest, LinkInPlaceOfTheLogFolderIsRefused)
{
    const std::string target = temporaryFolder("launcher-link-target");
    const std::wstring link = L"C:\\ProgramData\\Zephrin\\LauncherTestLink";
    ASSERT_FALSE(system.logFolder("ZPClient").empty());
    if (!CreateSymbolicLinkW(link.c_str(), toWide(target).c_str(), SYMBOLIC_LINK_FLAG_DIRECTORY)) {
        GTEST_SKIP() << "cannot create a directory link here (error " << GetLastError() << ")";
    }
    // Reads the attributes of the link itself, not of its target, so the reparse flag shows
    // whether a link really exists.
    const DWORD attributes = GetFileAttributesW(link.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
        RemoveDirectoryW(link.c_str());
        GTEST_SKIP() << "directory links are not supported here (Wine 8 reports success but creates nothing)";
    }
    EXPECT_EQ(system.logFolder("LauncherTestLink"), "");
    // Removes the link and leaves the target folder alone.
    RemoveDirectoryW(link.c_str());
}

TEST_F(Win32LauncherSystemTest, FolderOwnedByTheUserIsRefused)
{
    if (runningUnderWine()) {
        GTEST_SKIP() << "Wine reports the Unix user as every file's owner, so owners are only checked on Windows";
    }
    const std::wstring folder = L"C:\\ProgramData\\Zephrin\\LauncherOwnerTest";
    // The same folder is accepted first, so the later refusal can only come from the changed
    // owner.
    ASSERT_FALSE(system.logFolder("LauncherOwnerTest").empty()); // created by an administrator
    HANDLE token = nullptr;
    ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token));
    // Closes the token on every way out, as a failing ASSERT returns from the test at once.
    UniqueKernelHandle ownedToken(token);
    // The system writes the SID behind the TOKEN_USER structure in the same buffer. A SID takes at
    // most 68 bytes, so 256 are enough, and the pointer in `user` is valid only as long as the
    // buffer.
    alignas(TOKEN_USER) unsigned char buffer[256];
    DWORD size = 0;
    ASSERT_TRUE(GetTokenInformation(token, TokenUser, buffer, sizeof(buffer), &size));
    PSID user = reinterpret_cast<TOKEN_USER *>(buffer)->User.Sid;
    ASSERT_EQ(SetNamedSecurityInfoW(const_cast<wchar_t *>(folder.c_str()), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION,
                                    user, nullptr, nullptr, nullptr),
              static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_FALSE(ensureSafeFolder(folder));
    EXPECT_EQ(system.logFolder("LauncherOwnerTest"), "");
    RemoveDirectoryW(folder.c_str());
}

// Whether the folder's access list lets the group in `trustee` (an SDDL
// account abbreviation) write, as the system reads it back.
bool accessListLetsWrite(const std::wstring &folder, const std::wstring &trustee)
{
    PACL list = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetNamedSecurityInfoW(folder.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &list,
                              nullptr, &descriptor) != ERROR_SUCCESS) {
        return false;
    }
    // list points into the descriptor, so this one release frees both, and list must not be freed
    // by itself.
    UniqueLocalMemory owned(descriptor);
    PSID wanted = nullptr;
    if (list == nullptr || !ConvertStringSidToSidW(trustee.c_str(), &wanted)) {
        // No access list at all means everyone has full access, so the answer is true. With a list
        // but an unreadable trustee it is false.
        return list == nullptr;
    }
    UniqueLocalMemory ownedSid(wanted);
    for (DWORD index = 0; index < list->AceCount; ++index) {
        ACCESS_ALLOWED_ACE *entry = nullptr;
        // Only plain allow entries are compared; deny entries are passed over. The SID is stored
        // inside the entry, starting at SidStart.
        if (GetAce(list, index, reinterpret_cast<void **>(&entry)) && entry->Header.AceType == ACCESS_ALLOWED_ACE_TYPE &&
            EqualSid(&entry->SidStart, wanted) && (entry->Mask & FILE_WRITE_DATA) != 0) {
            return true;
        }
    }
    return false;
}

class WritableLogFolder : public Win32LauncherSystemTest, public ::testing::WithParamInterface<const wchar_t *> {};

TEST_P(WritableLogFolder, IsRefused)
{
    const std::wstring trustee = GetParam();
    const std::string name = "LauncherAclTest" + toUtf8(trustee);
    const std::wstring folder = L"C:\\ProgramData\\Zephrin\\" + toWide(name);
    // Accepted with its own list first, so the refusal below comes from the list put in its place.
    ASSERT_EQ(system.logFolder(name), toUtf8(folder)); // created with the launcher's own list
    // The system and administrators keep full access, and the group under test is added. The mask
    // 0x1301bf contains bit 0x2, FILE_WRITE_DATA, which accessListLetsWrite looks for.
    const std::wstring writable =
        L"D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;0x1301bf;;;" + trustee + L")"; // modify
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(writable.c_str(), SDDL_REVISION_1, &descriptor,
                                                                     nullptr));
    UniqueLocalMemory owned(descriptor);
    BOOL present = FALSE;
    BOOL defaulted = FALSE;
    PACL list = nullptr;
    ASSERT_TRUE(GetSecurityDescriptorDacl(descriptor, &present, &list, &defaulted));
    // The protected flag keeps entries of the parent folder from being inherited into the list, so
    // it stays exactly as written above.
    ASSERT_EQ(SetNamedSecurityInfoW(const_cast<wchar_t *>(folder.c_str()), SE_FILE_OBJECT,
                                    DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION, nullptr, nullptr,
                                    list, nullptr),
              static_cast<DWORD>(ERROR_SUCCESS));
    // Setting the list can succeed without the entry being kept, so the refusal is only expected
    // when the entry can be read back.
    const bool stored = accessListLetsWrite(folder, trustee);
    if (stored) {
        EXPECT_FALSE(ensureSafeFolder(folder));
        EXPECT_EQ(system.logFolder(name), "");
    }
    // Comes before the skip, which returns from the test and would leave the folder behind.
    RemoveDirectoryW(folder.c_str());
    if (!stored) {
        GTEST_SKIP() << "the access list read back has no write entry for " << toUtf8(trustee)
                     << " (Wine keeps only what Unix permission bits can say)";
    }
}

// The SDDL short names for everyone, built-in users, authenticated users and interactive users.
INSTANTIATE_TEST_SUITE_P(Win32LauncherSystem, WritableLogFolder, ::testing::Values(L"WD", L"BU", L"AU", L"IU"));

TEST_F(Win32LauncherSystemTest, LogFileIsAppendedAndReplaced)
{
    const std::string folder = temporaryFolder("launcher-log-test");
    const std::string path = folder + "\\test.log";
    // Files of an earlier run would make the sizes below wrong.
    DeleteFileW(toWide(path).c_str());
    DeleteFileW(toWide(path + ".1").c_str());
    EXPECT_FALSE(system.fileSize(path));
    system.appendToFile(path, "one\r\n");
    system.appendToFile(path, "two\r\n");
    // Two lines of 5 bytes each. Line ends are written as given; a translated one would add bytes.
    EXPECT_EQ(system.fileSize(path), 10u);
    system.replaceFile(path, path + ".1");
    EXPECT_FALSE(system.fileSize(path));
    EXPECT_EQ(system.fileSize(path + ".1"), 10u);
    system.appendToFile(path, "three\r\n");
    system.replaceFile(path, path + ".1"); // replaces the older generation
    // 7 bytes are "three" and its line end alone; had the older file been kept and added to, it
    // would be 17.
    EXPECT_EQ(system.fileSize(path + ".1"), 7u);
}

TEST_F(Win32LauncherSystemTest, UnsignedInstallerHasNoValidSignature)
{
    const std::string path = besideThisProgram("fake_redist.exe");
    InstallerFileOpening opening = system.openInstallerFile(path);
    ASSERT_TRUE(opening.file);
    // The signature is read through the handle opened above, so the file checked is the file held
    // open.
    const SignatureReading reading = system.readSignature(path, *opening.file);
    EXPECT_EQ(reading.kind, SignatureReading::Kind::notVerified);
    EXPECT_EQ(reading.status, 0x800B0100u); // TRUST_E_NOSIGNATURE
}

TEST_F(Win32LauncherSystemTest, OpenInstallerCannotBeReplaced)
{
    const std::string folder = temporaryFolder("launcher-open-test");
    const std::string path = folder + "\\installer.exe";
    // Works on a copy, because the file is deleted at the end and other tests need the original.
    ASSERT_TRUE(CopyFileW(toWide(besideThisProgram("fake_redist.exe")).c_str(), toWide(path).c_str(), FALSE));
    InstallerFileOpening opening = system.openInstallerFile(path);
    ASSERT_TRUE(opening.file);
    // While the file is open, its sharing mode refuses both writing and deleting. This keeps the
    // program that was checked the same as the one that is run.
    EXPECT_FALSE(CopyFileW(toWide(besideThisProgram("msi_holder.exe")).c_str(), toWide(path).c_str(), FALSE));
    EXPECT_FALSE(DeleteFileW(toWide(path).c_str()));
    // Deleting works once the handle is released, which shows that the handle was what blocked it.
    opening.file.reset();
    EXPECT_TRUE(DeleteFileW(toWide(path).c_str()));
    EXPECT_EQ(system.openInstallerFile(path).error, static_cast<std::uint32_t>(ERROR_FILE_NOT_FOUND));
}

TEST_F(Win32LauncherSystemTest, InstallerExitCodeIsReadInFull)
{
    const std::string folder = temporaryFolder("launcher-process-test");
    const std::string path = folder + "\\fake_redist.exe";
    // The fake reads exit_code.txt beside itself, so a copy in its own folder keeps this code away
    // from other users of the program.
    ASSERT_TRUE(CopyFileW(toWide(besideThisProgram("fake_redist.exe")).c_str(), toWide(path).c_str(), FALSE));
    system.appendToFile(folder + "\\exit_code.txt", "3010\n");
    ProcessCreation creation = system.createInstallerProcess(path, "\"" + path + "\" /install /quiet /norestart");
    ASSERT_TRUE(creation.process);
    EXPECT_EQ(creation.process->waitForEndOrStop(60000), ProcessWait::ended);
    // 3010 does not fit in a byte; an exit code cut to 8 bits would come out as 194.
    EXPECT_EQ(creation.process->exitCode(), 3010u);
    DeleteFileW(toWide(folder + "\\exit_code.txt").c_str());
}

TEST_F(Win32LauncherSystemTest, InstallerWaitEndsAtTheLimitOrTheStopRequest)
{
    const std::string sleeper = besideThisProgram("msi_holder.exe");
    // Sleeps for 3 seconds, so it is still running when the 100 ms wait ends. With --sleep-only it
    // does not create the installer mutex, so it cannot disturb the busy check.
    ProcessCreation creation = system.createInstallerProcess(sleeper, "\"" + sleeper + "\" 3 --sleep-only");
    ASSERT_TRUE(creation.process);
    EXPECT_EQ(creation.process->waitForEndOrStop(100), ProcessWait::timedOut);
    SetEvent(stopEvent.get());
    const auto before = GetTickCount64();
    // The stop is already set and the process still asleep, so the wait ends for the stop and not
    // for the process.
    EXPECT_EQ(creation.process->waitForEndOrStop(60000), ProcessWait::stopped);
    EXPECT_LT(GetTickCount64() - before, 5000u);
}

TEST_F(Win32LauncherSystemTest, ProgramThatCannotRunIsReported)
{
    const ProcessCreation creation = system.createInstallerProcess("C:\\no\\such\\installer.exe", "x");
    EXPECT_FALSE(creation.process);
    // Only asks for some error code, since a missing folder and a missing file give different
    // ones.
    EXPECT_NE(creation.error, 0u);
}

} // namespace
} // namespace zp::launcher::win32
