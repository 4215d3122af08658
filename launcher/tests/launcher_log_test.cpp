/*
 * Checks how LauncherLog spreads each message over its outputs: the log file, the console when
 * that option is set, and the Windows event log for warnings. The fake system holds the files,
 * console lines and events in memory, and its fixed clock makes whole lines comparable. The tests
 * also cover what is decided once and then kept, namely the folder and the event source, and the
 * size limit at which the file is moved aside.
 */
#include "fake_launcher_system.h"
#include "launcher_log.h"

#include <gtest/gtest.h>

namespace zp::launcher {
namespace {

using testing::FakeLauncherSystem;

// The default file: the folder the fake offers as safe, followed by the default service name and
// ".log". A change to either default breaks the tests that use it.
const std::string logPath = "C:\\ProgramData\\Zephrin\\ZPClient\\ZephrinWinClientLauncher.log";

class LauncherLogTest : public ::testing::Test {
protected:
    FakeLauncherSystem system;
    LauncherOptions options;
};

TEST_F(LauncherLogTest, FileLinesCarryTheTimeAndEndInCarriageReturnLineFeed)
{
    LauncherLog log(system, options);
    log.info("Service ZephrinWinClient is running");
    log.warning("Something odd");
    EXPECT_EQ(system.files[logPath],
              "2025-03-04 10:15:02 Service ZephrinWinClient is running\r\n2025-03-04 10:15:02 Something odd\r\n");
    EXPECT_TRUE(system.consoleLines.empty());
}

TEST_F(LauncherLogTest, ConsoleModeEchoesEachLineWithoutTheCarriageReturn)
{
    options.console = true;
    LauncherLog log(system, options);
    log.info("one");
    log.warning("two");
    EXPECT_EQ(system.consoleLines, (std::vector<std::string>{"2025-03-04 10:15:02 one", "2025-03-04 10:15:02 two"}));
    EXPECT_EQ(system.files[logPath], "2025-03-04 10:15:02 one\r\n2025-03-04 10:15:02 two\r\n");
}

// The folder is requested once and kept, so changing safeLogFolder between the two lines must not
// split the log. The fake records the requested name "Logs" but answers with its own safe folder,
// which is why the file still lies in ZPClient.
TEST_F(LauncherLogTest, FileNameFollowsServiceNameAndFolderIsDecidedOnce)
{
    options.serviceName = "Other";
    options.logFolder = "Logs";
    LauncherLog log(system, options);
    log.info("a");
    system.safeLogFolder = "C:\\Elsewhere";
    log.info("b");
    EXPECT_EQ(system.files["C:\\ProgramData\\Zephrin\\ZPClient\\Other.log"],
              "2025-03-04 10:15:02 a\r\n2025-03-04 10:15:02 b\r\n");
    EXPECT_EQ(system.logFolderRequests, std::vector<std::string>{"Logs"});
}

// With no folder to write to, the file is left out without an error, and the other two outputs
// must not depend on it.
TEST_F(LauncherLogTest, NoSafeFolderMeansNoFileButConsoleAndEventsStillWork)
{
    system.safeLogFolder.clear();
    options.console = true;
    LauncherLog log(system, options);
    log.warning("w");
    EXPECT_TRUE(system.files.empty());
    EXPECT_EQ(system.consoleLines.size(), 1u);
    EXPECT_EQ(system.events, std::vector<std::string>{"w"});
}

// The limit is exceeded only above 1048576 bytes, and the size is judged without the new line. The
// added 26 bytes are 19 for the time, a space, 4 for "next" and 2 for the line ending.
TEST_F(LauncherLogTest, FileOfExactlyOneMebibyteIsNotMoved)
{
    system.files[logPath] = std::string(1048576, 'x');
    LauncherLog log(system, options);
    log.info("next");
    EXPECT_EQ(system.files[logPath].size(), 1048576u + 26u);
    EXPECT_FALSE(system.files.contains(logPath + ".1"));
}

// One older generation is kept: the full file replaces the previous ".1", whose content is lost,
// and the new line starts a fresh file.
TEST_F(LauncherLogTest, OneByteMoreMovesItToTheOlderGenerationFirst)
{
    system.files[logPath] = std::string(1048577, 'x');
    system.files[logPath + ".1"] = "older";
    LauncherLog log(system, options);
    log.info("next");
    EXPECT_EQ(system.files[logPath + ".1"], std::string(1048577, 'x'));
    EXPECT_EQ(system.files[logPath], "2025-03-04 10:15:02 next\r\n");
}

// A warning is held back from the event log when it equals the last warning sent there. The info
// line in between does not reset this, but B does, so the final A is reported again. The file
// still receives all six lines.
TEST_F(LauncherLogTest, RepeatedWarningReachesTheEventLogOnce)
{
    LauncherLog log(system, options);
    log.warning("A");
    log.warning("A");
    log.info("info lines never reach the event log");
    log.warning("A");
    log.warning("B");
    log.warning("A");
    EXPECT_EQ(system.events, (std::vector<std::string>{"A", "B", "A"}));
    EXPECT_EQ(system.logMessages().size(), 6u);
    EXPECT_EQ(system.eventSourceRegistrations, 1);
}

// A failed registration is not tried again: B causes no second attempt, and both warnings still
// reach the file.
TEST_F(LauncherLogTest, EventSourceIsRegisteredOnTheFirstWarningOnly)
{
    system.eventSourceRegisters = false;
    LauncherLog log(system, options);
    log.info("i");
    EXPECT_EQ(system.eventSourceRegistrations, 0);
    log.warning("A");
    log.warning("B");
    EXPECT_EQ(system.eventSourceRegistrations, 1);
    EXPECT_TRUE(system.events.empty());
    EXPECT_EQ(system.logMessages(), (std::vector<std::string>{"i", "A", "B"}));
}

// The installer registers the message file under the service name: the events
// must come from that source.
TEST_F(LauncherLogTest, EventSourceIsNamedAfterTheService)
{
    options.serviceName = "ZephrinOtherLauncher";
    LauncherLog log(system, options);
    log.warning("Service ZephrinWinClient is not installed");
    EXPECT_EQ(system.eventSourceNames, std::vector<std::string>{"ZephrinOtherLauncher"});
    EXPECT_EQ(system.events, std::vector<std::string>{"Service ZephrinWinClient is not installed"});
}

} // namespace
} // namespace zp::launcher
