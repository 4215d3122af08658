/*
 * Pins down how version texts are parsed, printed and compared, and how the minimum runtime
 * version is chosen when none is configured. The functions depend on their arguments alone, so the
 * tests need no fake system.
 */
#include "runtime_version.h"

#include <gtest/gtest.h>

namespace zp::launcher {
namespace {

struct VersionCase {
    const char *text;
    // nullopt stands for a text that must be rejected as a whole.
    std::optional<RuntimeVersion> expected;
};

class VersionTextParsing : public ::testing::TestWithParam<VersionCase> {};

TEST_P(VersionTextParsing, GivesTheThreeNumbers)
{
    EXPECT_EQ(parseVersionText(GetParam().text), GetParam().expected);
}

// One leading "v" and leading zeros are allowed. Three or four numbers are needed; the fourth is
// checked but dropped, so "v14.44.35211.7" gives 14.44.35211. Each kept number must fit 32 bits:
// 4294967295 passes, 4294967296 does not. Nothing may follow the last digit, not even a space.
INSTANTIATE_TEST_SUITE_P(
    RuntimeVersion, VersionTextParsing,
    ::testing::Values(VersionCase{"14.44.0", RuntimeVersion::of(14, 44, 0)},
                      VersionCase{"14.44.35211.0", RuntimeVersion::of(14, 44, 35211)},
                      VersionCase{"v14.44.35211.7", RuntimeVersion::of(14, 44, 35211)},
                      VersionCase{"4294967295.0.4294967295", RuntimeVersion::of(4294967295u, 0, 4294967295u)},
                      VersionCase{"014.044.000", RuntimeVersion::of(14, 44, 0)}, VersionCase{"14.44", std::nullopt},
                      VersionCase{"14.44.0.", std::nullopt}, VersionCase{"1.2.3.4.5", std::nullopt},
                      VersionCase{"4294967296.0.0", std::nullopt}, VersionCase{"vv14.44.0", std::nullopt},
                      VersionCase{".14.44.0", std::nullopt}, VersionCase{"14.-44.0", std::nullopt},
                      VersionCase{"14.44.0 ", std::nullopt}, VersionCase{"", std::nullopt},
                      VersionCase{"v", std::nullopt}));

TEST(RuntimeVersion, TextIsDottedOrMissing)
{
    EXPECT_EQ(RuntimeVersion::of(14, 44, 35211).text(), "14.44.35211");
    EXPECT_EQ(RuntimeVersion::missing().text(), "missing");
}

TEST(RuntimeVersion, SatisfiesComparesMajorMinorBuild)
{
    const auto target = RuntimeVersion::of(14, 44, 100);
    EXPECT_TRUE(RuntimeVersion::of(14, 44, 100).satisfies(target));
    EXPECT_TRUE(RuntimeVersion::of(14, 45, 0).satisfies(target));
    EXPECT_TRUE(RuntimeVersion::of(15, 0, 0).satisfies(target));
    EXPECT_FALSE(RuntimeVersion::of(14, 44, 99).satisfies(target));
    // A huge build does not make up for a lower minor.
    EXPECT_FALSE(RuntimeVersion::of(14, 43, 999999).satisfies(target));
    EXPECT_FALSE(RuntimeVersion::of(13, 99, 99).satisfies(target));
    EXPECT_FALSE(RuntimeVersion::missing().satisfies(RuntimeVersion::of(0, 0, 0)));
}

TEST(RuntimeVersion, DefaultMinimumComesFromTheToolsetVersion)
{
    // Tied to the built-in version text, so this expectation changes whenever that text does.
    EXPECT_EQ(defaultMinimum(), RuntimeVersion::of(14, 44, 0));
    // Major 19 becomes 14, the minor is kept and the build is dropped. Another major or unreadable
    // text falls back to 14.0.0.
    EXPECT_EQ(defaultMinimum("19.50.1.0"), RuntimeVersion::of(14, 50, 0));
    EXPECT_EQ(defaultMinimum("20.44.35230.0"), RuntimeVersion::of(14, 0, 0));
    EXPECT_EQ(defaultMinimum("not a version"), RuntimeVersion::of(14, 0, 0));
    // A given minimum wins even when it is below the default.
    EXPECT_EQ(effectiveMinimum(RuntimeVersion::of(14, 40, 1)), RuntimeVersion::of(14, 40, 1));
    EXPECT_EQ(effectiveMinimum(std::nullopt), RuntimeVersion::of(14, 44, 0));
}

} // namespace
} // namespace zp::launcher
