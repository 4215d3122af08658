/*
 * Checks which dumps are chosen for removal and in which order their names come back. The table
 * runs with the default number to keep, while the last test passes its own numbers; times are
 * small integers, since just their order matters.
 */
#include "dump_retention.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace zp::crash;

// The description is printed when a row fails, as the generated test names carry just an index.
struct RetentionCase {
    const char *description;
    std::vector<DumpFile> dumps;
    std::vector<std::wstring> removed;
};

class DumpRetention : public testing::TestWithParam<RetentionCase> {};

TEST_P(DumpRetention, KeepsTheFiveNewest)
{
    EXPECT_EQ(dumpsToRemove(GetParam().dumps), GetParam().removed) << GetParam().description;
}

// With five kept, six dumps lose one and eight lose three. In the last row two dumps share time 7
// and the "-9" one is listed first, so the result shows that the name settles the tie and not the
// listing order.
INSTANTIATE_TEST_SUITE_P(
    Cases, DumpRetention,
    testing::Values(
        RetentionCase{"none", {}, {}},
        RetentionCase{"five stay", {{L"a", 1}, {L"b", 2}, {L"c", 3}, {L"d", 4}, {L"e", 5}}, {}},
        RetentionCase{"the oldest of six goes, whatever the listing order",
                      {{L"d", 4}, {L"f", 6}, {L"a", 1}, {L"c", 3}, {L"e", 5}, {L"b", 2}},
                      {L"a"}},
        RetentionCase{"oldest first of eight",
                      {{L"h", 80}, {L"g", 70}, {L"f", 60}, {L"e", 50}, {L"d", 40}, {L"c", 30}, {L"b", 20}, {L"a", 10}},
                      {L"a", L"b", L"c"}},
        RetentionCase{"time, not name, decides",
                      {{L"z", 1}, {L"a", 2}, {L"b", 3}, {L"c", 4}, {L"d", 5}, {L"e", 6}},
                      {L"z"}},
        RetentionCase{"same time: the name sorting first goes",
                      {{L"kiosk-20240501-090307-9.dmp", 7}, {L"kiosk-20240501-090307-1.dmp", 7}, {L"c", 8},
                       {L"d", 9}, {L"e", 10}, {L"f", 11}},
                      {L"kiosk-20240501-090307-1.dmp"}}),
    [](const testing::TestParamInfo<RetentionCase> &info) { return "case" + std::to_string(info.index); });

TEST(DumpRetention, KeepsAsManyAsAsked)
{
    const std::vector<DumpFile> dumps{{L"a", 1}, {L"b", 2}, {L"c", 3}};
    EXPECT_EQ(dumpsToRemove(dumps, 1), (std::vector<std::wstring>{L"a", L"b"}));
    // Keeping 0 removes every dump, the newest included.
    EXPECT_EQ(dumpsToRemove(dumps, 0), (std::vector<std::wstring>{L"a", L"b", L"c"}));
}
