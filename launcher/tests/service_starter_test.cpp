/*
 * Checks how ServiceStarter starts a service and follows it until it runs, stops or takes too
 * long, and how it proposes a reboot to the user. The fake system plays scripted service starts on
 * a simulated clock and records waits, messages and markers. A failed start gives a system error
 * code in its result, but not every failure is logged, so the tests check both.
 */
#include "fake_launcher_system.h"
#include "service_starter.h"

#include <gtest/gtest.h>

namespace zp::launcher {
namespace {

using testing::FakeLauncherSystem;
using testing::FakeServiceStart;
using Lines = std::vector<std::string>;
using StartKind = FakeServiceStart::Kind;

class ServiceStarterTest : public ::testing::Test {
protected:
    // log and starter are built from the members above them, so this order has to stay.
    FakeLauncherSystem system;
    LauncherOptions options;
    LauncherLog log{system, options};
    ServiceStarter starter{system, log, options.serviceName};
};

TEST_F(ServiceStarterTest, ServiceReachingRunningIsReported)
{
    // The state is polled every 500 ms: the service runs from 1200 ms on, which the poll at 1500
    // ms is the first to see.
    system.addService("A", {{StartKind::runsAfter, 1200}});
    EXPECT_EQ(starter.startService("A"), (ServiceStartResult{ServiceStartKind::running, 0}));
    EXPECT_EQ(system.logMessages(), Lines{"Service A is running"});
    EXPECT_EQ(system.now, 1500u);
}

TEST_F(ServiceStarterTest, AlreadyRunningServiceCountsAsStarted)
{
    system.addRunningService("A");
    EXPECT_EQ(starter.startService("A").kind, ServiceStartKind::running);
    EXPECT_EQ(system.logMessages(), Lines{"Service A is running"});
}

TEST_F(ServiceStarterTest, MissingServiceIsNotInstalledWithoutAMessage)
{
    // 1060 is the Windows code for a service that does not exist. It has its own kind and no log
    // line, which leaves the message to the caller.
    EXPECT_EQ(starter.startService("Nope"), (ServiceStartResult{ServiceStartKind::notInstalled, 1060}));
    EXPECT_TRUE(system.logMessages().empty());
}

TEST_F(ServiceStarterTest, ServiceStoppingDuringStartGivesItsExitCode)
{
    // The service's own exit code becomes the error of the result.
    system.addService("A", {{StartKind::stopsWith, 700, 1067}});
    EXPECT_EQ(starter.startService("A"), (ServiceStartResult{ServiceStartKind::failed, 1067}));
    EXPECT_EQ(system.logMessages(), Lines{"Service A stopped while starting (exit code 1067)"});
}

TEST_F(ServiceStarterTest, ServiceStayingPendingTimesOutAfterSixtySeconds)
{
    system.addService("A", {{StartKind::staysPending}});
    // 120 polls of 500 ms make 60000 ms. 1053 is the Windows code for a service that did not
    // respond in time.
    EXPECT_EQ(starter.startService("A"), (ServiceStartResult{ServiceStartKind::failed, 1053}));
    EXPECT_EQ(system.now, 60000u);
    EXPECT_EQ(system.waits.size(), 120u);
    EXPECT_TRUE(system.logMessages().empty());
}

TEST_F(ServiceStarterTest, StopRequestEndsTheStartWaitWithTheTimeOutCode)
{
    system.addService("A", {{StartKind::staysPending}});
    // 2200 ms lies inside the fifth 500 ms wait, which is cut short. The result equals that of a
    // time-out, so a caller has to ask for the stop request separately.
    system.stopAt = 2200;
    EXPECT_EQ(starter.startService("A"), (ServiceStartResult{ServiceStartKind::failed, 1053}));
    EXPECT_EQ(system.now, 2200u);
}

TEST_F(ServiceStarterTest, SystemFailuresAreLoggedWithTheirCodes)
{
    system.addService("A", {{StartKind::startFails, 0, 1058}});
    EXPECT_EQ(starter.startService("A"), (ServiceStartResult{ServiceStartKind::failed, 1058}));
    // A failing state query is returned but not logged: the expected lines have none for B.
    system.addService("B", {{StartKind::queryFails, 0, 6}});
    EXPECT_EQ(starter.startService("B"), (ServiceStartResult{ServiceStartKind::failed, 6}));
    system.services["C"].openError = 5;
    EXPECT_EQ(starter.startService("C"), (ServiceStartResult{ServiceStartKind::failed, 5}));
    system.serviceManagerFails = true;
    // The service manager is opened first, so its failure hides anything about A itself.
    EXPECT_EQ(starter.startService("A"), (ServiceStartResult{ServiceStartKind::failed, 5}));
    EXPECT_EQ(system.logMessages(), (Lines{"Could not start service A (error 1058)", "Could not open service C (error 5)",
                                           "Could not open the service manager (error 5)"}));
}

const std::string rebootMessage = "Zephrin: Your computer needs to restart to finish installing components Zephrin needs.";

TEST_F(ServiceStarterTest, RebootIsProposedOncePerBoot)
{
    starter.proposeReboot();
    starter.proposeReboot();
    EXPECT_EQ(system.messages, Lines{rebootMessage});
    // Both calls try to record the marker, and its outcome alone decides whether the message is
    // shown.
    EXPECT_EQ(system.markers, (Lines{"ZephrinWinClientLauncher", "ZephrinWinClientLauncher"}));
    EXPECT_EQ(system.logMessages(), Lines{"The reboot was already proposed since the last boot"});

    system.markerOutcome = MarkerRecording::created; // a restart discards the volatile key
    starter.proposeReboot();
    EXPECT_EQ(system.messages.size(), 2u);
}

TEST_F(ServiceStarterTest, NoConsoleSessionRecordsAndShowsNothing)
{
    // The session is checked before the marker is recorded. The other way round, a boot without a
    // user would use up its one proposal unseen.
    system.session = noConsoleSession;
    starter.proposeReboot();
    EXPECT_TRUE(system.markers.empty());
    EXPECT_TRUE(system.messages.empty());
    EXPECT_EQ(system.logMessages(), Lines{"No user session to propose the reboot to"});
}

TEST_F(ServiceStarterTest, UnrecordedProposalIsStillShownAndSendFailuresAreLogged)
{
    system.markerOutcome = MarkerRecording::failed;
    // The failure is told by the flag, not the code, so it is logged even with error 0. A marker
    // that cannot be recorded does not hold the message back either.
    system.messageSending = {false, 0};
    starter.proposeReboot();
    EXPECT_EQ(system.messages, Lines{rebootMessage});
    EXPECT_EQ(system.logMessages(),
              (Lines{"Could not record the reboot proposal (error 5)", "Could not propose the reboot (error 0)"}));
}

} // namespace
} // namespace zp::launcher
