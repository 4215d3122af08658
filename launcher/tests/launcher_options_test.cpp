/*
 * Checks parseCommandLine, which turns the launcher's arguments into LauncherOptions or into an
 * empty result when anything is wrong. Accepted command lines are compared field by field,
 * covering the defaults, repeated options and the order of services. Refused ones run through one
 * parameterized test that expects no options at all, so a partly valid command line is not half
 * applied. The layout of the usage text is checked as well.
 */
#include "launcher_options.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace zp::launcher {
namespace {

using Arguments = std::vector<std::string>;

TEST(LauncherOptions, NoArgumentsGiveTheDefaults)
{
    const auto options = parseCommandLine({});
    ASSERT_TRUE(options);
    EXPECT_EQ(options->serviceName, "ZephrinWinClientLauncher");
    EXPECT_EQ(options->startService, "ZephrinWinClient");
    EXPECT_EQ(options->alsoStart, Arguments{"ZephrinWinClientUpgrader"});
    EXPECT_EQ(options->logFolder, "ZPClient");
    EXPECT_FALSE(options->console);
    // An unset minimum is distinct from a given one: the parser leaves it empty and does not fill
    // in a version itself.
    EXPECT_FALSE(options->minimum);
}

// Naming a main service also drops the default further service, so a custom launch does not start
// a service nobody asked for.
TEST(LauncherOptions, StartReplacesTheWholeDefaultSet)
{
    const auto options = parseCommandLine({"--console", "--start", "A"});
    ASSERT_TRUE(options);
    EXPECT_TRUE(options->console);
    EXPECT_EQ(options->startService, "A");
    EXPECT_TRUE(options->alsoStart.empty());
}

// --also-start may come before the --start it depends on, so that rule can be judged only after
// all arguments are read. Repeating --console is harmless.
TEST(LauncherOptions, FurtherServicesKeepTheirOrder)
{
    const auto options = parseCommandLine({"--also-start", "B", "--start", "A", "--also-start", "C", "--console",
                                           "--console"});
    ASSERT_TRUE(options);
    EXPECT_EQ(options->startService, "A");
    EXPECT_EQ(options->alsoStart, (Arguments{"B", "C"}));
}

TEST(LauncherOptions, LaterNamesAndMinimumReplaceEarlierOnes)
{
    const auto options = parseCommandLine({"--service-name", "X", "--service-name", "Y", "--log-folder", "L1",
                                           "--log-folder", "L2", "--minimum", "1.2.3", "--minimum",
                                           "v14.44.35211.7"});
    ASSERT_TRUE(options);
    EXPECT_EQ(options->serviceName, "Y");
    EXPECT_EQ(options->logFolder, "L2");
    ASSERT_TRUE(options->minimum);
    EXPECT_EQ(*options->minimum, RuntimeVersion::of(14, 44, 35211));
    EXPECT_EQ(options->startService, "ZephrinWinClient");
}

// A single dash is allowed at the start of a value. Two dashes are not, as the refused cases
// "--start --console" and "--start --" show, so a forgotten value is not filled by the next
// option.
TEST(LauncherOptions, ValuesMayLookLikeShortOptions)
{
    const auto options = parseCommandLine({"--start", "-", "--service-name", "-x"});
    ASSERT_TRUE(options);
    EXPECT_EQ(options->startService, "-");
    EXPECT_EQ(options->serviceName, "-x");
}

class RefusedCommandLine : public ::testing::TestWithParam<Arguments> {};

TEST_P(RefusedCommandLine, IsNotAccepted)
{
    EXPECT_FALSE(parseCommandLine(GetParam()));
}

// The groups are: --also-start without --start, a repeated --start, missing or empty values, names
// that would act as a path, malformed versions, and unknown or stray words. A version needs three
// or four parts of ASCII digits, each fitting 32 bits; 4294967296 is one too large. Options must
// match exactly, including case.
INSTANTIATE_TEST_SUITE_P(
    LauncherOptions, RefusedCommandLine,
    ::testing::Values(Arguments{"--console", "--also-start", "B"}, Arguments{"--console", "--start", "A", "--start", "B"},
                      Arguments{"--start", "--console"}, Arguments{"--start"}, Arguments{"--start", ""},
                      Arguments{"--start", "--"}, Arguments{"--service-name", "a\\b"},
                      Arguments{"--service-name", "a/b"}, Arguments{"--service-name", "a:b"},
                      Arguments{"--service-name", "."}, Arguments{"--log-folder", ".."},
                      Arguments{"--log-folder", "C:"}, Arguments{"--minimum", "14.44"},
                      Arguments{"--minimum", "14.44.0."}, Arguments{"--minimum", "1.2.3.4.5"},
                      Arguments{"--minimum", "14.44.4294967296"}, Arguments{"--minimum", "14..44.0"},
                      Arguments{"--minimum", "V14.44.0"}, Arguments{"--minimum", "14.44.0\xC3\xA9"},
                      Arguments{"--minimum", "\xD9\xA1\xD9\xA4.44.0"}, Arguments{"--Console"},
                      Arguments{"--consoles"}, Arguments{"console"}, Arguments{"--unknown", "value"},
                      Arguments{"--start", "A", "extra", "value"}));

// The first '[' stands at column 25, so the second line needs 25 spaces before its own. A longer
// program name or first word in the usage text means changing both the indent and these numbers.
TEST(LauncherOptions, UsageTextLinesUpUnderTheFirstOption)
{
    const std::string text(usageText);
    const auto secondLine = text.find('\n') + 1;
    EXPECT_EQ(text.find('['), 25u);
    EXPECT_EQ(text.substr(secondLine, 26), std::string(25, ' ') + "[");
    EXPECT_EQ(text.back(), '\n');
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2);
}

} // namespace
} // namespace zp::launcher
