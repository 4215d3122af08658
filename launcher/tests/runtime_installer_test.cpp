/*
 * Drives RuntimeInstaller through a fake system that supplies library versions, signatures, exit
 * codes and a simulated clock, so no real installer starts and no test really waits. A test sets
 * up the fake, calls the installer, then compares the recorded command lines, waits and log
 * messages with exact expected text. Installer results are queued in installerRuns before the
 * call. The log text is part of what is tested: changing a message in the installer means changing
 * it here too.
 */
#include "fake_launcher_system.h"
#include "runtime_installer.h"

#include <gtest/gtest.h>

namespace zp::launcher {
namespace {

using testing::FakeInstallerRun;
using testing::FakeLauncherSystem;
using Lines = std::vector<std::string>;

// The command lines quote this path because it contains spaces, while the log messages show it
// bare.
const std::string redist = "C:\\Program Files\\Zephrin\\redist\\vc_redist.x64.exe";
// Compared as a whole, so the order of the options and the quoting count. The log file is the name
// given to runInstaller with "ZephrinWinClientLauncher_" in front, inside the log folder.
const std::string installLine = "\"" + redist +
                                "\" /install /quiet /norestart /log "
                                "\"C:\\ProgramData\\Zephrin\\ZPClient\\ZephrinWinClientLauncher_vc_redist_install.log\"";
// Repair has its own log name, so its log does not land in the file of the install run before it.
const std::string repairLine = "\"" + redist +
                               "\" /repair /quiet /norestart /log "
                               "\"C:\\ProgramData\\Zephrin\\ZPClient\\ZephrinWinClientLauncher_vc_redist_repair.log\"";

class RuntimeInstallerTest : public ::testing::Test {
protected:
    // Members are initialised in declaration order: system and options must stay above log, and
    // log above installer, because each is built from the ones before it.
    FakeLauncherSystem system;
    LauncherOptions options;
    LauncherLog log{system, options};
    RuntimeInstaller installer{system, log, options.serviceName};
};

TEST_F(RuntimeInstallerTest, ProbeGivesTheLowestLibraryVersion)
{
    // The lowest version sits on the middle library, so a probe that took just the first or the
    // last one would fail here.
    system.setRuntimeLibrary("vcruntime140.dll", RuntimeVersion::of(14, 44, 35211));
    system.setRuntimeLibrary("vcruntime140_1.dll", RuntimeVersion::of(14, 40, 33810));
    system.setRuntimeLibrary("msvcp140.dll", RuntimeVersion::of(14, 44, 35211));
    EXPECT_EQ(installer.probeRuntime(), RuntimeVersion::of(14, 40, 33810));
}

TEST_F(RuntimeInstallerTest, AnyAbsentLibraryMakesTheRuntimeMissing)
{
    for (const char *library : {"vcruntime140.dll", "vcruntime140_1.dll", "msvcp140.dll"}) {
        // Restores all three libraries each round, so exactly one is absent when the probe runs.
        system.setRuntime(RuntimeVersion::of(14, 44, 35211));
        system.setRuntimeLibrary(library, RuntimeVersion::missing());
        EXPECT_EQ(installer.probeRuntime(), RuntimeVersion::missing()) << library;
        // Missing is not the same as version zero: it fails even the lowest possible target,
        // 0.0.0.
        EXPECT_FALSE(installer.runtimeSatisfies(RuntimeVersion::of(0, 0, 0)));
    }
}

TEST_F(RuntimeInstallerTest, RedistributableVersionAndWhatItCanProvide)
{
    system.setRedistVersion(RuntimeVersion::of(14, 44, 35211));
    // The build number counts here: 14.44.35211 provides itself but not 14.44.35212, one build
    // higher.
    EXPECT_TRUE(installer.canProvide(RuntimeVersion::of(14, 44, 35211)));
    EXPECT_FALSE(installer.canProvide(RuntimeVersion::of(14, 44, 35212)));
    system.setRedistVersion(RuntimeVersion::missing());
    // Without a redistributable nothing can be provided, not even 0.0.0.
    EXPECT_FALSE(installer.canProvide(RuntimeVersion::of(0, 0, 0)));
}

TEST(RuntimeInstallerRules, NewerComparesMajorAndMinorOnly)
{
    EXPECT_TRUE(isNewerThanRuntime(RuntimeVersion::of(14, 50, 0), RuntimeVersion::of(14, 44, 35211)));
    EXPECT_TRUE(isNewerThanRuntime(RuntimeVersion::of(15, 0, 0), RuntimeVersion::of(14, 44, 0)));
    // A build of 99999 against 1 makes no difference while major and minor are equal, unlike in
    // canProvide and satisfies, which look at the build as well.
    EXPECT_FALSE(isNewerThanRuntime(RuntimeVersion::of(14, 44, 99999), RuntimeVersion::of(14, 44, 1)));
    // The major number decides first, so minor 99 does not lift 13 above 14.
    EXPECT_FALSE(isNewerThanRuntime(RuntimeVersion::of(13, 99, 0), RuntimeVersion::of(14, 0, 0)));
}

TEST(RuntimeInstallerRules, ExitCodesMapToOutcomes)
{
    EXPECT_EQ(redistOutcomeOf(0), RedistOutcome::succeeded);
    // Success is more than exit code 0: 1638 is the Windows Installer code for another version
    // being installed already.
    EXPECT_EQ(redistOutcomeOf(1638), RedistOutcome::succeeded);
    // 1641 says a restart has been started and 3010 that one is needed; both give the same
    // outcome.
    EXPECT_EQ(redistOutcomeOf(1641), RedistOutcome::rebootRequired);
    EXPECT_EQ(redistOutcomeOf(3010), RedistOutcome::rebootRequired);
    EXPECT_EQ(redistOutcomeOf(1618), RedistOutcome::installerBusy);
    // Codes without a meaning of their own, such as 1603 and 1, end up as failed.
    EXPECT_EQ(redistOutcomeOf(1603), RedistOutcome::failed);
    EXPECT_EQ(redistOutcomeOf(1), RedistOutcome::failed);
}

TEST_F(RuntimeInstallerTest, FreeInstallerNeedsNoWaitAndNoMessage)
{
    // A free installer is noticed before the first wait, so the usual case costs no time and
    // leaves no line in the log.
    EXPECT_TRUE(installer.waitForWindowsInstaller(300000));
    EXPECT_TRUE(system.waits.empty());
    EXPECT_TRUE(system.logMessages().empty());
}

TEST_F(RuntimeInstallerTest, BusyInstallerIsPolledEveryFiveSecondsUntilFree)
{
    // The installer is found busy at 0, 5000 and 10000 ms and free at 15000 ms, which makes three
    // waits. The message appears once, not once per poll.
    system.installerBusyUntil = 12000;
    EXPECT_TRUE(installer.waitForWindowsInstaller(300000));
    EXPECT_EQ(system.waits, (std::vector<std::uint32_t>{5000, 5000, 5000}));
    EXPECT_EQ(system.logMessages(), Lines{"Waiting for Windows Installer to finish"});
}

TEST_F(RuntimeInstallerTest, BusyInstallerGivesUpAtTheLimit)
{
    system.installerBusyUntil = UINT64_MAX;
    // 120000 ms in steps of 5000 ms gives 24 waits, and the clock stops exactly on the limit.
    EXPECT_FALSE(installer.waitForWindowsInstaller(120000));
    EXPECT_EQ(system.now, 120000u);
    EXPECT_EQ(system.waits.size(), 24u);
}

TEST_F(RuntimeInstallerTest, StopEndsTheInstallerWaitAtOnce)
{
    system.installerBusyUntil = UINT64_MAX;
    // 7300 ms falls inside the second five-second wait, so ending at 7300 and not at 10000 shows
    // that the wait itself is cut short. The result is false, the same as at the limit.
    system.stopAt = 7300;
    EXPECT_FALSE(installer.waitForWindowsInstaller(300000));
    EXPECT_EQ(system.now, 7300u);
}

TEST_F(RuntimeInstallerTest, FreeInstallerWithStopRequestIsNotFree)
{
    // True means both that the installer is free and that no stop was requested, so a caller may
    // start a run on true without asking again.
    system.requestStop();
    EXPECT_FALSE(installer.waitForWindowsInstaller(300000));
}

TEST_F(RuntimeInstallerTest, RunLogsTheCommandLineAndTheExitCode)
{
    // 1638 is not zero yet counts as success, so the test tells the raw code in the log from the
    // mapped outcome in the result.
    system.installerRuns.push_back({.exitCode = 1638});
    const InstallerRun run = installer.runInstaller("/install", "vc_redist_install.log");
    EXPECT_TRUE(run.ran);
    EXPECT_EQ(run.outcome, RedistOutcome::succeeded);
    EXPECT_EQ(system.installerCommandLines, Lines{installLine});
    EXPECT_EQ(system.logMessages(), (Lines{"Running " + installLine, "vc_redist /install exited with 1638"}));
}

TEST_F(RuntimeInstallerTest, EmptyLogFolderLeavesOutTheLogOption)
{
    // Without a log folder the whole /log option goes, and the run still takes place.
    system.safeLogFolder.clear();
    installer.runInstaller("/repair", "vc_redist_repair.log");
    EXPECT_EQ(system.installerCommandLines, Lines{"\"" + redist + "\" /repair /quiet /norestart"});
}

TEST_F(RuntimeInstallerTest, NoRunOnceStopped)
{
    // A stop request is a normal end, so the refused run leaves no message behind.
    system.requestStop();
    EXPECT_FALSE(installer.runInstaller("/install", "vc_redist_install.log").ran);
    EXPECT_TRUE(system.installerCommandLines.empty());
    EXPECT_TRUE(system.logMessages().empty());
}

TEST_F(RuntimeInstallerTest, UnreadableInstallerIsNotRun)
{
    // The file is opened before anything is run. The error line is the single entry, so no
    // "Running" line was written.
    system.installerFileError = 32;
    EXPECT_FALSE(installer.runInstaller("/install", "vc_redist_install.log").ran);
    EXPECT_EQ(system.logMessages(), Lines{"Cannot open the VC++ redistributable " + redist + " (error 32)"});
}

// The reading's values are the kind, the status code, the signer's name and whether the
// certificate chain ends in a Microsoft root.
struct SignatureCase {
    SignatureReading reading;
    std::string warning; // empty: refused without a message
};

// The fixture already derives from Test, so the parameter comes in through WithParamInterface;
// TestWithParam would add a second Test base.
class SignatureCheck : public RuntimeInstallerTest, public ::testing::WithParamInterface<SignatureCase> {};

TEST_P(SignatureCheck, RefusesAnythingButMicrosoftUnderTheMicrosoftRoot)
{
    system.signature = GetParam().reading;
    EXPECT_FALSE(installer.runInstaller("/install", "vc_redist_install.log").ran);
    EXPECT_TRUE(system.installerCommandLines.empty());
    // An empty warning expects no log lines at all, which differs from one line with empty text.
    EXPECT_EQ(system.logMessages(), GetParam().warning.empty() ? Lines{} : Lines{GetParam().warning});
}

using Kind = SignatureReading::Kind;

// The status is printed as eight hex digits, so 2 becomes 0x00000002. The right signer name is not
// enough without the Microsoft root, and the root is not enough without the exact name: different
// case or a trailing space is refused.
INSTANTIATE_TEST_SUITE_P(
    RuntimeInstaller, SignatureCheck,
    ::testing::Values(
        SignatureCase{{Kind::notVerified, 0x800B0100u, "", false}, redist + " has no valid signature (0x800B0100)"},
        SignatureCase{{Kind::notVerified, 2u, "", false}, redist + " has no valid signature (0x00000002)"},
        SignatureCase{{Kind::incomplete, 0, "", false}, ""},
        SignatureCase{{Kind::signedFile, 0, "Microsoft Corporation", false},
                      redist + " is signed by \"Microsoft Corporation\" under a non-Microsoft root, not by Microsoft"},
        SignatureCase{{Kind::signedFile, 0, "microsoft corporation", true},
                      redist + " is signed by \"microsoft corporation\", not by Microsoft"},
        SignatureCase{{Kind::signedFile, 0, "Microsoft Corporation ", true},
                      redist + " is signed by \"Microsoft Corporation \", not by Microsoft"}));

struct ProductNameCase {
    std::string productName;
    bool runs;
};

class ProductNameCheck : public RuntimeInstallerTest, public ::testing::WithParamInterface<ProductNameCase> {};

TEST_P(ProductNameCheck, OnlyTheRedistributableRunsEvenWhenMicrosoftSignedIt)
{
    // The signature stays at the fake's default, which is accepted, so the product name alone
    // decides.
    system.setRedistProductName(GetParam().productName);
    const InstallerRun run = installer.runInstaller("/install", "vc_redist_install.log");
    EXPECT_EQ(run.ran, GetParam().runs);
    if (GetParam().runs) {
        EXPECT_EQ(system.installerCommandLines, Lines{installLine});
    } else {
        EXPECT_TRUE(system.installerCommandLines.empty());
        EXPECT_EQ(system.logMessages(),
                  Lines{redist + " is signed by Microsoft but is not the VC++ redistributable (product name \"" +
                        GetParam().productName + "\")"});
    }
}

// An accepted name starts with "Microsoft Visual C++ " and has "Redistributable" after it, in this
// exact case. The refused rows break this in different ways: the "Minimum Runtime" row lacks the
// second part, the "tools" row has the parts in the wrong order, and the last row lacks the space
// after "C++".
INSTANTIATE_TEST_SUITE_P(
    RuntimeInstaller, ProductNameCheck,
    ::testing::Values(ProductNameCase{"Microsoft Visual C++ 2015-2022 Redistributable (x64) - 14.44.35211", true},
                      ProductNameCase{"Microsoft Visual C++ 2015-2019 Redistributable (x64) - 14.29.30133", true},
                      ProductNameCase{"Microsoft Visual C++ 2017 Redistributable (x64) - 14.16.27033", true},
                      ProductNameCase{"Microsoft Visual C++ 2015 Redistributable (x64) - 14.0.24215", true},
                      ProductNameCase{"", false},
                      ProductNameCase{"Microsoft® Windows® Operating System", false},
                      ProductNameCase{"Microsoft Visual C++ 2022 X64 Minimum Runtime - 14.44.35211", false},
                      ProductNameCase{"Microsoft Visual Studio Installer", false},
                      ProductNameCase{"Redistributable for Microsoft Visual C++ tools", false},
                      ProductNameCase{"microsoft visual c++ 2015-2022 redistributable (x64)", false},
                      ProductNameCase{"Microsoft Visual C++Redistributable", false}));

TEST_F(RuntimeInstallerTest, UnsignedInstallerIsRefusedBeforeItsProductNameCounts)
{
    // The fake's default product name is an accepted one, yet it does not make up for the bad
    // signature, and the signature is the one reason logged.
    system.signature = {SignatureReading::Kind::notVerified, 0x800B0100u, "", false};
    EXPECT_FALSE(installer.runInstaller("/install", "vc_redist_install.log").ran);
    EXPECT_EQ(system.logMessages(), Lines{redist + " has no valid signature (0x800B0100)"});
}

TEST_F(RuntimeInstallerTest, ProcessThatCannotBeCreatedIsReported)
{
    system.processCreateError = 193;
    EXPECT_FALSE(installer.runInstaller("/install", "vc_redist_install.log").ran);
    // Looks at the last line only, so lines logged before the failed start do not matter.
    EXPECT_EQ(system.logMessages().back(), "Could not run " + redist + " (error 193)");
}

TEST_F(RuntimeInstallerTest, InstallerStillRunningAfterFifteenMinutesIsLeftBehind)
{
    // 15 minutes are 900000 ms. The process was started and may still be working, but ran is
    // false: it is true only for a run that ended with a known exit code.
    system.installerRuns.push_back({.wait = ProcessWait::timedOut});
    EXPECT_FALSE(installer.runInstaller("/install", "vc_redist_install.log").ran);
    EXPECT_EQ(system.now, 900000u);
    EXPECT_EQ(system.logMessages().back(),
              "vc_redist /install is still running after 15 minutes, continuing without it");
}

TEST_F(RuntimeInstallerTest, StopDuringTheRunEndsItSilently)
{
    // The run would take 60000 ms, and the stop at 30000 ms ends the wait halfway. Neither an exit
    // code nor a time-out is logged.
    system.installerRuns.push_back({.durationMs = 60000});
    system.stopAt = 30000;
    EXPECT_FALSE(installer.runInstaller("/install", "vc_redist_install.log").ran);
    EXPECT_EQ(system.now, 30000u);
    EXPECT_EQ(system.logMessages(), Lines{"Running " + installLine});
}

TEST_F(RuntimeInstallerTest, UnreadableExitCodeMeansNotRan)
{
    // The process ended, but without an exit code there is no outcome to act on, so it counts as
    // not run.
    system.installerRuns.push_back({.exitCodeReadable = false});
    EXPECT_FALSE(installer.runInstaller("/install", "vc_redist_install.log").ran);
}

TEST_F(RuntimeInstallerTest, InstallLeavingTheRuntimeLowIsFollowedByExactlyOneRepair)
{
    system.setRuntime(RuntimeVersion::of(14, 40, 0));
    // The first entry answers /install and the second /repair. Neither sets runtimeAfter, so the
    // runtime stays at 14.40.0, below the target 14.44.0, despite exit code 0.
    system.installerRuns = {{.exitCode = 0}, {.exitCode = 1603}};
    const InstallerRun run = installer.install(RuntimeVersion::of(14, 44, 0));
    EXPECT_TRUE(run.ran);
    // The result is that of the repair, not of the install that reported success. The runtime is
    // still too low afterwards, but no third run follows.
    EXPECT_EQ(run.outcome, RedistOutcome::failed);
    EXPECT_EQ(system.installerCommandLines, (Lines{installLine, repairLine}));
    EXPECT_EQ(system.logMessages(),
              (Lines{"Running " + installLine, "vc_redist /install exited with 0",
                     "VC++ runtime is still 14.40.0 after /install, repairing", "Running " + repairLine,
                     "vc_redist /repair exited with 1603"}));
}

TEST_F(RuntimeInstallerTest, InstallThatReachesTheTargetNeedsNoRepair)
{
    system.setRuntime(RuntimeVersion::missing());
    // The fake raises the runtime to 14.44.35211 when this run ends, so the probe after /install
    // meets 14.44.0 and the repair is skipped.
    system.installerRuns = {{.exitCode = 0, .runtimeAfter = RuntimeVersion::of(14, 44, 35211)}};
    EXPECT_TRUE(installer.install(RuntimeVersion::of(14, 44, 0)).ran);
    EXPECT_EQ(system.installerCommandLines, Lines{installLine});
}

TEST_F(RuntimeInstallerTest, InstallNeedingARestartOrFindingTheInstallerBusyIsNotRepaired)
{
    // The runtime stays missing in each round, which after exit code 0 would lead to a repair.
    // With these codes a second run is pointless until the restart or the other installation is
    // done.
    for (std::uint32_t code : {3010u, 1641u, 1618u}) {
        // The fake keeps adding to its list of command lines, so it is emptied to compare each
        // round by itself.
        system.installerCommandLines.clear();
        system.setRuntime(RuntimeVersion::missing());
        system.installerRuns = {{.exitCode = code}};
        const InstallerRun run = installer.install(RuntimeVersion::of(14, 44, 0));
        EXPECT_TRUE(run.ran);
        EXPECT_EQ(run.outcome, redistOutcomeOf(code));
        EXPECT_EQ(system.installerCommandLines, Lines{installLine}) << code;
    }
}

} // namespace
} // namespace zp::launcher
