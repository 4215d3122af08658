/*
 * Runs LaunchSequence from start to exit code against a scripted system with a simulated clock, so
 * waits of many minutes cost no real time. The path under test is: install the VC++ runtime if it
 * is below the minimum, wait for Windows Installer, start the main service with retries and at
 * most one repair, start the further services, then update the runtime. Tests script runtime
 * versions, installer runs and service behaviour before calling run(), then compare log lines,
 * service starts, waits and the clock. Failures and stop requests are injected at chosen times or
 * operations to show which later steps still happen.
 */
#include "fake_launcher_system.h"
#include "launch_sequence.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace zp::launcher {
namespace {

using testing::FakeInstallerRun;
using testing::FakeLauncherSystem;
using testing::FakeServiceStart;
using Lines = std::vector<std::string>;
using StartKind = FakeServiceStart::Kind;

const std::string redist = "C:\\Program Files\\Zephrin\\redist\\vc_redist.x64.exe";
// Built from redist, so it must stay below it: globals in one source file are initialized from top
// to bottom.
const std::string started = "Launcher started, minimum VC++ runtime 14.44.0, redistributable " + redist;
const std::string installRun = "Running \"" + redist +
                               "\" /install /quiet /norestart /log "
                               "\"C:\\ProgramData\\Zephrin\\ZPClient\\ZephrinWinClientLauncher_vc_redist_install.log\"";
const std::string repairRun = "Running \"" + redist +
                              "\" /repair /quiet /norestart /log "
                              "\"C:\\ProgramData\\Zephrin\\ZPClient\\ZephrinWinClientLauncher_vc_redist_repair.log\"";
// The three versions sit around the default minimum 14.44.0: this one meets it, 14.40 is below it,
// and 14.50 is a newer redistributable worth updating to.
const RuntimeVersion v14_44 = RuntimeVersion::of(14, 44, 35211);
const RuntimeVersion v14_40 = RuntimeVersion::of(14, 40, 33810);
const RuntimeVersion v14_50 = RuntimeVersion::of(14, 50, 35719);

TEST(RuntimeClassification, FollowsRuntimeMinimumAndRedistributable)
{
    const auto minimum = RuntimeVersion::of(14, 44, 0);
    EXPECT_EQ(classifyRuntime(RuntimeVersion::missing(), minimum, v14_50), RuntimeClass::installFirst);
    EXPECT_EQ(classifyRuntime(v14_40, minimum, v14_50), RuntimeClass::installFirst);
    EXPECT_EQ(classifyRuntime(v14_44, minimum, v14_50), RuntimeClass::updateLater);
    EXPECT_EQ(classifyRuntime(v14_44, minimum, RuntimeVersion::of(15, 0, 0)), RuntimeClass::updateLater);
    EXPECT_EQ(classifyRuntime(v14_44, minimum, RuntimeVersion::of(14, 44, 99999)), RuntimeClass::upToDate);
    EXPECT_EQ(classifyRuntime(v14_44, minimum, RuntimeVersion::missing()), RuntimeClass::upToDate);
    EXPECT_EQ(classifyRuntime(v14_50, minimum, v14_44), RuntimeClass::upToDate);
}

// Holds the fake system and the options that each test adjusts before run(). By default the
// runtime and the redistributable are good enough that the installer has nothing to do, and the
// three services start without trouble.
class LaunchSequenceTest : public ::testing::Test {
protected:
    LaunchSequenceTest()
    {
        options.startService = "Main";
        options.alsoStart = {"Second", "Third"};
        // A service that runs after 300 ms is seen as running at the first 500 ms poll, so each
        // healthy start adds 500 to system.now. The clock sums in the tests below rely on this.
        system.addService("Main", {{StartKind::runsAfter, 300}});
        system.addService("Second", {{StartKind::runsAfter, 300}});
        system.addService("Third", {{StartKind::runsAfter, 300}});
    }

    // Creates a new log and sequence on every call, while the fake system keeps its state. Tests
    // that call it in a loop therefore have to clear what the previous round left behind, or look
    // only at the last line.
    std::uint32_t run()
    {
        LauncherLog log(system, options);
        LaunchSequence sequence(system, log, options, effectiveMinimum(options.minimum));
        return sequence.run();
    }

    FakeLauncherSystem system;
    LauncherOptions options;
};

TEST_F(LaunchSequenceTest, UpToDateRuntimeStartsEveryServiceAndNeverRunsTheInstaller)
{
    EXPECT_EQ(run(), launchFinished);
    EXPECT_EQ(system.logMessages(), (Lines{started, "Service Main is running", "Service Second is running",
                                           "Service Third is running", "Launcher finished"}));
    EXPECT_TRUE(system.installerCommandLines.empty());
    EXPECT_EQ(system.serviceStarts, (Lines{"Main", "Second", "Third"}));
}

TEST_F(LaunchSequenceTest, MinimumOptionAppearsInTheFirstLine)
{
    options.minimum = RuntimeVersion::of(14, 30, 7);
    run();
    EXPECT_EQ(system.logMessages().front(),
              "Launcher started, minimum VC++ runtime 14.30.7, redistributable " + redist);
}

// The single scripted installer run raises the runtime to 14.44.35211, which ends the install loop
// after one attempt, with no repair and no pause.
TEST_F(LaunchSequenceTest, MissingRuntimeIsInstalledBeforeTheServicesStart)
{
    system.setRuntime(RuntimeVersion::missing());
    system.installerRuns = {{.exitCode = 0, .runtimeAfter = v14_44}};
    EXPECT_EQ(run(), launchFinished);
    EXPECT_EQ(system.logMessages(),
              (Lines{started, "VC++ runtime missing is below 14.44.0, installing 14.44.35211", installRun,
                     "vc_redist /install exited with 0", "Service Main is running", "Service Second is running",
                     "Service Third is running", "Launcher finished"}));
}

// Exit code 3010 means success with a restart required. The runtime still reads as missing, but
// neither a repair nor another attempt follows, because only the reboot can complete the install.
// The main service is started anyway, since it may run on the older runtime.
TEST_F(LaunchSequenceTest, InstallNeedingARestartStillStartsTheMainService)
{
    system.setRuntime(RuntimeVersion::missing());
    system.installerRuns = {{.exitCode = 3010}};
    EXPECT_EQ(run(), launchFinished);
    const Lines lines = system.logMessages();
    // Skips the start line, the reason for the install and the installer command, which the
    // previous test already compares.
    EXPECT_EQ(Lines(lines.begin() + 3, lines.end()),
              (Lines{"vc_redist /install exited with 3010",
                     "VC++ runtime is still missing until the next reboot; Main starts then", "Service Main is running",
                     "Main runs on the older VC++ runtime until the next reboot finishes the update",
                     "Service Second is running", "Service Third is running", "Launcher finished"}));
    EXPECT_EQ(system.installerCommandLines.size(), 1u);
}

TEST_F(LaunchSequenceTest, PendingRestartAndAFailingMainServiceEndInTheRestartProposal)
{
    system.setRuntime(RuntimeVersion::missing());
    system.installerRuns = {{.exitCode = 3010}};
    // Replaces the healthy service from the constructor. The one scripted behaviour serves all
    // three start attempts.
    system.addService("Main", {{StartKind::stopsWith, 300, 1067}});
    EXPECT_EQ(run(), launchRestartNeeded);
    const Lines lines = system.logMessages();
    EXPECT_EQ(Lines(lines.begin() + 5, lines.end()),
              (Lines{"Service Main stopped while starting (exit code 1067)",
                     "Service Main stopped while starting (exit code 1067)",
                     "Service Main stopped while starting (exit code 1067)",
                     "Service Main did not start (error 1067), giving up",
                     "Main starts after the reboot that finishes the VC++ runtime install"}));
    EXPECT_EQ(system.installerCommandLines.size(), 1u); // no repair while a restart is pending
    EXPECT_EQ(system.messages.size(), 1u);
    EXPECT_EQ(system.serviceStarts, (Lines{"Main", "Main", "Main"}));
}

// A redistributable that fails the signature check is not executed, but the refusal uses up an
// attempt like a failed install. After three attempts the services start on the old runtime, so a
// bad installer cannot keep them down.
TEST_F(LaunchSequenceTest, UnsignedInstallerIsTriedThreeTimesThenServicesStartAnyway)
{
    system.setRuntime(v14_40);
    system.signature = {SignatureReading::Kind::notVerified, 0x800B0100u, "", false};
    EXPECT_EQ(run(), launchFinished);
    const std::string refused = redist + " has no valid signature (0x800B0100)";
    const std::string below = "VC++ runtime 14.40.33810 is below 14.44.0, installing 14.44.35211";
    EXPECT_EQ(system.logMessages(),
              (Lines{started, below, refused, "VC++ runtime is still 14.40.33810, retrying", below, refused,
                     "VC++ runtime is still 14.40.33810, retrying", below, refused,
                     "VC++ runtime is still 14.40.33810 after 3 attempts, starting Main anyway",
                     "Service Main is running", "Service Second is running", "Service Third is running",
                     "Launcher finished"}));
    // Only the first two waits are the pauses between install attempts; the entries after them
    // come from starting the services. No pause follows the third attempt.
    EXPECT_EQ(std::vector<std::uint32_t>(system.waits.begin(), system.waits.begin() + 2),
              (std::vector<std::uint32_t>{5000, 10000}));
    // Warnings reach the event log, the "is below" lines do not. The same texts come back here
    // because the log drops a warning only when it equals the previous warning, and these two
    // alternate.
    EXPECT_EQ(system.events, (Lines{refused, "VC++ runtime is still 14.40.33810, retrying", refused,
                                    "VC++ runtime is still 14.40.33810, retrying", refused,
                                    "VC++ runtime is still 14.40.33810 after 3 attempts, starting Main anyway"}));
}

// The bundled version 14.43.99999 shows that a large build number does not make up for a lower
// minor version. A redistributable without a readable version is handled the same way: the install
// is skipped and the main service still gets its chance.
TEST_F(LaunchSequenceTest, RedistributableThatCannotProvideTheMinimumIsNeverRun)
{
    for (const RuntimeVersion &bundled : {RuntimeVersion::of(14, 43, 99999), RuntimeVersion::missing()}) {
        // The log file is one of these files. Without clearing it, lines[1] in the second round
        // would still be the line of the first.
        system.files.clear();
        system.setRuntime(RuntimeVersion::missing());
        system.setRedistVersion(bundled);
        EXPECT_EQ(run(), launchFinished);
        const Lines lines = system.logMessages();
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[1], "The bundled VC++ redistributable " + bundled.text() +
                                " cannot provide 14.44.0, starting Main anyway");
        EXPECT_TRUE(system.installerCommandLines.empty());
    }
}

// The bundled version is looked at again before each attempt. Here it drops to 14.40.0 while the
// repair of the first attempt runs, so the second attempt ends the loop instead of running an
// installer that cannot reach 14.44.0.
TEST_F(LaunchSequenceTest, RedistributableReplacedDuringTheLoopEndsIt)
{
    system.setRuntime(RuntimeVersion::missing());
    system.installerRuns = {{.exitCode = 1603}, {.exitCode = 1603}};
    system.onOperation = [this](const std::string &operation) {
        // The fake records the command line before it calls this hook, so a size of 2 means the
        // second run, the /repair, is in progress.
        if (operation == "installer" && system.installerCommandLines.size() == 2) {
            system.setRedistVersion(RuntimeVersion::of(14, 40, 0));
        }
    };
    EXPECT_EQ(run(), launchFinished);
    const Lines lines = system.logMessages();
    EXPECT_EQ(lines[7], "VC++ runtime is still missing, retrying");
    EXPECT_EQ(lines[8], "The bundled VC++ redistributable 14.40.0 cannot provide 14.44.0, starting Main anyway");
    EXPECT_EQ(system.installerCommandLines.size(), 2u); // /install, then its /repair
}

// Waiting for another installation is limited per attempt, so an installer that stays busy for
// good delays the services but cannot block them.
TEST_F(LaunchSequenceTest, InstallerBusyForEveryAttemptCountsAsFailedAttempts)
{
    system.setRuntime(RuntimeVersion::missing());
    system.installerBusyUntil = UINT64_MAX;
    EXPECT_EQ(run(), launchFinished);
    const Lines lines = system.logMessages();
    EXPECT_EQ(std::count(lines.begin(), lines.end(),
                         "Windows Installer stayed busy, the VC++ runtime install waits for the next attempt"),
              3);
    EXPECT_TRUE(system.installerCommandLines.empty());
    // three 5-minute waits, the 5- and 10-second pauses, then 2 minutes before the services
    EXPECT_EQ(system.now, 3 * 300000u + 15000u + 120000u + 500u * 3);
    EXPECT_EQ(system.serviceStarts.front(), "Main");
}

// The stop comes at 42 seconds, inside the first five-minute wait. The clock must read exactly
// 42000 afterwards, which shows that the wait ends at the stop and does not run out first.
TEST_F(LaunchSequenceTest, StopDuringTheWindowsInstallerWaitOfTheInstallLoopEndsWith1062)
{
    system.setRuntime(RuntimeVersion::missing());
    system.installerBusyUntil = UINT64_MAX;
    system.stopAt = 42000;
    EXPECT_EQ(run(), launchNotRunning);
    EXPECT_EQ(system.now, 42000u);
    EXPECT_EQ(system.logMessages(), (Lines{started, "Waiting for Windows Installer to finish", "Launcher stopped"}));
    EXPECT_TRUE(system.serviceStarts.empty());
}

TEST_F(LaunchSequenceTest, StopDuringThePauseBetweenAttemptsEndsWith1062)
{
    system.setRuntime(RuntimeVersion::missing());
    // The /install and its /repair take 1000 ms each, so the five-second pause lasts from 2000 to
    // 7000 and the stop at 4000 falls inside it. Changing a duration or the stop time can move the
    // stop into another phase.
    system.installerRuns = {{.exitCode = 1603, .durationMs = 1000}, {.exitCode = 1603, .durationMs = 1000}};
    system.stopAt = 4000;
    EXPECT_EQ(run(), launchNotRunning);
    EXPECT_EQ(system.logMessages().back(), "Launcher stopped");
    EXPECT_EQ(system.now, 4000u);
}

// The stop arrives one second into a ten-minute run. The sequence ends without starting a /repair,
// so one command line is recorded.
TEST_F(LaunchSequenceTest, StopDuringTheInstallerRunEndsWith1062)
{
    system.setRuntime(RuntimeVersion::missing());
    system.installerRuns = {{.exitCode = 0, .durationMs = 600000}};
    system.stopAt = 1000;
    EXPECT_EQ(run(), launchNotRunning);
    EXPECT_EQ(system.logMessages().back(), "Launcher stopped");
    EXPECT_EQ(system.installerCommandLines.size(), 1u);
}

// The runtime is fine here, so the install loop is passed over and the two-minute wait before the
// services is the only one. When it runs out the services start, with no further log line about
// the busy installer.
TEST_F(LaunchSequenceTest, BusyInstallerBeforeTheServicesDelaysThemTwoMinutesAtMost)
{
    system.installerBusyUntil = UINT64_MAX;
    EXPECT_EQ(run(), launchFinished);
    EXPECT_EQ(system.logMessages()[1], "Waiting for Windows Installer to finish");
    EXPECT_EQ(system.logMessages()[2], "Service Main is running");
    EXPECT_EQ(system.now, 120000u + 3 * 500u);
}

// With a good runtime, the first busy check belongs to the wait just before the services. A stop
// raised there must end the launch before any service is started.
TEST_F(LaunchSequenceTest, StopDuringTheLastWindowsInstallerWaitEndsWith1062)
{
    system.installerBusyUntil = UINT64_MAX;
    system.onOperation = [this](const std::string &operation) {
        if (operation == "busy check") {
            system.requestStop();
        }
    };
    EXPECT_EQ(run(), launchNotRunning);
    EXPECT_EQ(system.logMessages(), (Lines{started, "Waiting for Windows Installer to finish", "Launcher stopped"}));
    EXPECT_TRUE(system.serviceStarts.empty());
}

// A service that stays pending is given up after 60 seconds per attempt. The first failure leads
// to one repair, later ones only to another start. Error 1053 is the Windows code for a service
// that did not respond in time.
TEST_F(LaunchSequenceTest, MainServiceTimingOutIsRepairedOnceThenGivenUp)
{
    system.addService("Main", {{StartKind::staysPending}});
    system.installerRuns = {{.exitCode = 0}};
    EXPECT_EQ(run(), launchNotRunning);
    EXPECT_EQ(system.logMessages(),
              (Lines{started, "Service Main did not start, repairing the VC++ runtime once", repairRun,
                     "vc_redist /repair exited with 0", "Service Main did not start (error 1053), giving up",
                     "Launcher finished without a running Main"}));
    EXPECT_EQ(system.serviceStarts, (Lines{"Main", "Main", "Main"}));
    // three 60-second start waits, the repair's second, no pause after the repair, 10 seconds before the third
    EXPECT_EQ(system.now, 3 * 60000u + 1000u + 10000u);
}

// Two conditions together lead to the restart proposal: the repair exits with 3010, and the
// runtime is below the minimum afterwards. The script sets the runtime to missing to meet the
// second one.
TEST_F(LaunchSequenceTest, RepairNeedingARestartLeadsToTheProposal)
{
    system.setRuntime(v14_44);
    system.addService("Main", {{StartKind::stopsWith, 100, 1067}});
    system.installerRuns = {{.exitCode = 3010, .runtimeAfter = RuntimeVersion::missing()}};
    EXPECT_EQ(run(), launchRestartNeeded);
    const Lines lines = system.logMessages();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "The VC++ runtime repair needs a reboot to finish"), lines.end());
    EXPECT_EQ(lines.back(), "Main starts after the reboot that finishes the VC++ runtime install");
    EXPECT_EQ(system.messages.size(), 1u);
}

// The counterpart of the previous test: the repair also asks for a restart, but the runtime still
// meets the minimum. A reboot is then not offered as the cure, so no message is shown and the
// result is the plain failure.
TEST_F(LaunchSequenceTest, RepairNeedingARestartButRuntimeFineGivesNotRunning)
{
    system.addService("Main", {{StartKind::stopsWith, 100, 1067}});
    system.installerRuns = {{.exitCode = 3010}};
    EXPECT_EQ(run(), launchNotRunning);
    EXPECT_TRUE(system.messages.empty());
}

// A repair that cannot get hold of Windows Installer is dropped, and the second start goes ahead
// without it.
TEST_F(LaunchSequenceTest, BusyInstallerSkipsTheRepair)
{
    system.addService("Main", {{StartKind::stopsWith, 100, 1053}, {StartKind::runsAfter, 100}});
    system.onOperation = [this](const std::string &operation) {
        if (operation == "start Main" && system.serviceStarts.size() == 1) {
            // Making the installer busy at the first start, not from the beginning, keeps the wait
            // before the services out of this test. The 400 seconds outlast the time the repair is
            // willing to wait.
            system.installerBusyUntil = system.now + 400000;
        }
    };
    EXPECT_EQ(run(), launchFinished);
    const Lines lines = system.logMessages();
    EXPECT_EQ(lines[3], "Waiting for Windows Installer to finish");
    EXPECT_EQ(lines[4], "Windows Installer stayed busy, retrying without the VC++ runtime repair");
    EXPECT_EQ(lines[5], "Service Main is running");
    EXPECT_TRUE(system.installerCommandLines.empty());
}

// 1058 means the service is disabled and 1072 that it is marked for deletion. Trying again soon
// would not help in either case, so there is a single start and no pause.
TEST_F(LaunchSequenceTest, DisabledOrDeletedMainServiceIsGivenUpAtOnce)
{
    for (std::uint32_t code : {1058u, 1072u}) {
        // The starts are cleared for each code because they are compared as a whole. The log keeps
        // growing across both rounds, which is why only its last line is checked.
        system.serviceStarts.clear();
        system.addService("Main", {{StartKind::startFails, 0, code}});
        EXPECT_EQ(run(), launchNotRunning);
        EXPECT_EQ(system.serviceStarts, Lines{"Main"});
        EXPECT_EQ(system.logMessages().back(), "Launcher finished without a running Main");
    }
}

TEST_F(LaunchSequenceTest, OtherFailuresAreRetriedFiveAndTenSecondsApart)
{
    system.addService("Main", {{StartKind::startFails, 0, 5}});
    EXPECT_EQ(run(), launchNotRunning);
    EXPECT_EQ(system.serviceStarts, (Lines{"Main", "Main", "Main"}));
    // The whole list of waits can be compared because a start that fails at once is not polled.
    // Error 5 also causes no repair, which would have replaced the first pause.
    EXPECT_EQ(system.waits, (std::vector<std::uint32_t>{5000, 10000}));
    EXPECT_EQ(system.logMessages()[4], "Service Main did not start (error 5), giving up");
}

// The retry counter ends with the first success: the further services follow directly after the
// second start of Main.
TEST_F(LaunchSequenceTest, SecondAttemptThatRunsFinishesNormally)
{
    system.addService("Main", {{StartKind::stopsWith, 100, 1}, {StartKind::runsAfter, 100}});
    EXPECT_EQ(run(), launchFinished);
    EXPECT_EQ(system.serviceStarts, (Lines{"Main", "Main", "Second", "Third"}));
}

// A service that is not installed is not retried, and the further services are left alone because
// they follow only a running main service.
TEST_F(LaunchSequenceTest, MissingMainServiceEndsWithoutTheFurtherServices)
{
    system.services.erase("Main");
    EXPECT_EQ(run(), launchNotRunning);
    EXPECT_EQ(system.logMessages(),
              (Lines{started, "Service Main is not installed", "Launcher finished without a running Main"}));
    EXPECT_TRUE(system.serviceStarts.empty());
}

// The stop at 3 seconds cuts the 60-second start wait short. No retry, no repair and no "did not
// start" line may follow.
TEST_F(LaunchSequenceTest, StopWhileStartingTheMainServiceEndsWithoutARunningService)
{
    system.addService("Main", {{StartKind::staysPending}});
    system.stopAt = 3000;
    EXPECT_EQ(run(), launchNotRunning);
    EXPECT_EQ(system.logMessages(), (Lines{started, "Launcher finished without a running Main"}));
}

// Further services get one attempt each, without retries or a repair. Second fails with two log
// lines, Third is not installed and is passed over without any line, and Fourth still starts. The
// result stays launchFinished because it depends on the main service alone.
TEST_F(LaunchSequenceTest, FurtherServicesThatFailOrAreMissingDoNotChangeTheResult)
{
    system.addService("Second", {{StartKind::stopsWith, 100, 1}});
    system.services.erase("Third");
    options.alsoStart.push_back("Fourth");
    system.addService("Fourth", {{StartKind::runsAfter, 100}});
    EXPECT_EQ(run(), launchFinished);
    EXPECT_EQ(system.logMessages(),
              (Lines{started, "Service Main is running", "Service Second stopped while starting (exit code 1)",
                     "Service Second did not start", "Service Fourth is running", "Launcher finished"}));
    EXPECT_EQ(system.serviceStarts, (Lines{"Main", "Second", "Fourth"}));
}

// Once the main service runs, a stop no longer changes the result. Start requests are still sent
// for Second and Third, but the launcher does not wait for them, so both are logged as not
// started.
TEST_F(LaunchSequenceTest, StopAfterTheMainServiceRunsStillTriesTheFurtherServices)
{
    system.setRuntime(v14_44);
    system.setRedistVersion(v14_50);
    system.onOperation = [this](const std::string &operation) {
        if (operation == "start Second") {
            system.requestStop();
        }
    };
    EXPECT_EQ(run(), launchFinished);
    EXPECT_EQ(system.logMessages(),
              (Lines{"Launcher started, minimum VC++ runtime 14.44.0, redistributable " + redist,
                     "Service Main is running", "Service Second did not start", "Service Third did not start",
                     "Launcher finished"}));
    EXPECT_EQ(system.serviceStarts, (Lines{"Main", "Second", "Third"}));
    EXPECT_TRUE(system.installerCommandLines.empty()); // the update is skipped
}

// The minimum is met, so the update can wait until the services run. A failed /install is followed
// by one /repair, and when that fails too the launch still counts as finished, without the three
// attempts of the install loop.
TEST_F(LaunchSequenceTest, NewerRedistributableUpdatesTheRuntimeAfterTheServices)
{
    system.setRuntime(v14_44);
    system.setRedistVersion(v14_50);
    system.installerRuns = {{.exitCode = 1603}, {.exitCode = 1603}};
    EXPECT_EQ(run(), launchFinished);
    EXPECT_EQ(system.logMessages(),
              (Lines{started, "Service Main is running", "Service Second is running", "Service Third is running",
                     "Updating the VC++ runtime from 14.44.35211 to 14.50.35719", installRun,
                     "vc_redist /install exited with 1603", "VC++ runtime is still 14.44.35211 after /install, repairing",
                     repairRun, "vc_redist /repair exited with 1603", "Launcher finished"}));
}

// The bundled build is 35719 while the installer leaves 14.50.0 behind. Comparing full versions
// would call this a failure and start a needless repair.
TEST_F(LaunchSequenceTest, UpdateTargetsMajorAndMinorOnly)
{
    system.setRuntime(v14_44);
    system.setRedistVersion(v14_50);
    system.installerRuns = {{.exitCode = 0, .runtimeAfter = RuntimeVersion::of(14, 50, 0)}};
    EXPECT_EQ(run(), launchFinished);
    EXPECT_EQ(system.installerCommandLines.size(), 1u); // 14.50.0 reaches the target 14.50.0: no repair
}

TEST_F(LaunchSequenceTest, UpdateWaitsTenMinutesForWindowsInstallerAtMost)
{
    system.setRuntime(v14_44);
    system.setRedistVersion(v14_50);
    system.onOperation = [this](const std::string &operation) {
        if (operation == "start Third") {
            // Set at the last service start, so the wait before the services is already over and
            // only the update meets a busy installer.
            system.installerBusyUntil = UINT64_MAX;
        }
    };
    const std::uint64_t before = 3 * 500u; // each service runs at its first 500 ms poll
    EXPECT_EQ(run(), launchFinished);
    EXPECT_TRUE(system.installerCommandLines.empty());
    // 1500 ms for the three services plus the ten-minute limit gives 601500. Giving up on the
    // update leaves the result unchanged.
    EXPECT_EQ(system.now, before + 600000u);
    EXPECT_EQ(system.logMessages().back(), "Launcher finished");
}

} // namespace
} // namespace zp::launcher
