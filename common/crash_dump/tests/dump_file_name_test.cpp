/*
 * Checks both directions of the dump name rules: writing a name into a buffer of a given size, and
 * telling a program's dumps from other file names. The writing tests use one fixed time, so the
 * expected names can be spelled out, and they cover the exact size at which a name stops fitting.
 * The recognition test runs once for each row of a table.
 */
#include "dump_file_name.h"

#include <gtest/gtest.h>

#include <string>

using namespace zp::crash;

TEST(DumpFileName, HoldsProgramLocalTimeAndProcessId)
{
    wchar_t buffer[80];
    // Month, day, hour, minute and second have one digit here, so missing zero padding would show.
    ASSERT_TRUE(formatDumpFileName(buffer, 80, L"kiosk", {2024, 5, 1, 9, 3, 7}, 4242));
    EXPECT_EQ(std::wstring(buffer), L"kiosk-20240501-090307-4242.dmp");
}

TEST(DumpFileName, ThatDoesNotFitLeavesTheBufferEmpty)
{
    // The program name alone has 17 characters, more than the buffer holds. The initial text shows
    // that a failure clears what was there.
    wchar_t buffer[16] = L"unchanged";
    EXPECT_FALSE(formatDumpFileName(buffer, 16, L"zpservicelauncher", {2024, 5, 1, 9, 3, 7}, 1));
    EXPECT_EQ(std::wstring(buffer), L"");
}

TEST(DumpFileName, JustFittingIsWritten)
{
    const std::wstring expected = L"k-20240501-090307-1.dmp";
    // The name has 23 characters and needs 24 with its terminator. Filling with 'x' makes a
    // missing terminator show up as an extra character in the comparison.
    std::wstring buffer(expected.size() + 1, L'x');
    ASSERT_TRUE(formatDumpFileName(buffer.data(), buffer.size(), L"k", {2024, 5, 1, 9, 3, 7}, 1));
    EXPECT_EQ(std::wstring(buffer.c_str()), expected);
    EXPECT_FALSE(formatDumpFileName(buffer.data(), expected.size(), L"k", {2024, 5, 1, 9, 3, 7}, 1));
}

struct DumpNameCase {
    const wchar_t *fileName;
    bool isKioskDump;
};

class DumpNameRecognition : public testing::TestWithParam<DumpNameCase> {};

TEST_P(DumpNameRecognition, OnlyTheProgramsOwnDumps)
{
    EXPECT_EQ(isDumpOf(GetParam().fileName, L"kiosk"), GetParam().isKioskDump);
}

// The refused names each miss the form somewhere: an empty or non-digit process id, a date or time
// one digit short, a wrong separator, extension or program, or nothing after the prefix. The
// upper-case row is accepted because program and extension are compared ignoring case.
INSTANTIATE_TEST_SUITE_P(Names, DumpNameRecognition,
                         testing::Values(DumpNameCase{L"kiosk-20240501-090307-4242.dmp", true},
                                         DumpNameCase{L"KIOSK-20240501-090307-4242.DMP", true},
                                         DumpNameCase{L"kiosk-20240501-090307-1.dmp", true},
                                         DumpNameCase{L"kiosk-20240501-090307-.dmp", false},
                                         DumpNameCase{L"kiosk-20240501-090307-42x.dmp", false},
                                         DumpNameCase{L"kiosk-2024051-090307-4242.dmp", false},
                                         DumpNameCase{L"kiosk-20240501-09037-4242.dmp", false},
                                         DumpNameCase{L"kiosk-20240501_090307-4242.dmp", false},
                                         DumpNameCase{L"kiosk-20240501-090307-4242.dmp.txt", false},
                                         DumpNameCase{L"kiosk-20240501-090307-4242.log", false},
                                         DumpNameCase{L"kioskx-20240501-090307-4242.dmp", false},
                                         DumpNameCase{L"zpservicelauncher-20240501-090307-4242.dmp", false},
                                         DumpNameCase{L"kiosk.dmp", false},
                                         DumpNameCase{L"kiosk-", false},
                                         DumpNameCase{L"notes.dmp", false}));
