/*
 * Checks how the taskbar, app and high contrast settings are read from the registry, and how a
 * change to them is noticed. Each test puts the settings under a ScratchKey and hands its path to
 * the probe or watch as the base, so the user's own settings play no part. Values are written
 * before the probe is asked, while the watch has to be armed on an existing key before the write
 * it should report. Logged lines are collected, so the tests can also require silence.
 */
#include "scratch_key.h"
#include "tray_theme_probe.h"
#include "tray_theme_watch.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

constexpr COLORREF black = RGB(0, 0, 0);
constexpr COLORREF white = RGB(255, 255, 255);

// Collects what the probe logs and supplies a fixed window colour in place of the system's.
// `errors` is declared first, so it exists for as long as the probe may log to it.
struct Probe {
    explicit Probe(const ScratchKey &scratch, COLORREF windowColor = white)
        : probe(HKEY_LOCAL_MACHINE, scratch.path(), [this](const std::wstring &line) { errors.push_back(line); },
                [windowColor] { return windowColor; })
    {
    }
    std::vector<std::wstring> errors;
    TrayThemeProbe probe;
};

const std::wstring personalize = TrayThemeProbe::personalizeKey;

// Creates the key if needed and writes one value below HKEY_LOCAL_MACHINE. A failed ASSERT_EQ
// leaves only this function; the calling test goes on, marked as failed.
void setDword(const std::wstring &keyPath, const std::wstring &name, std::uint32_t value)
{
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, keyPath.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExW(key, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE *>(&value), sizeof value),
              ERROR_SUCCESS);
    RegCloseKey(key);
}
const std::wstring highContrast = TrayThemeProbe::highContrastKey;

} // namespace

TEST(TrayThemeProbe, MissingThemeValueMeansDark)
{
    ScratchKey scratch(L"TrayMissing");
    Probe probe(scratch);
    // Only the empty scratch key exists here. A missing setting is an ordinary case, so nothing
    // may be logged.
    EXPECT_TRUE(probe.probe.isTaskbarDark());
    EXPECT_TRUE(probe.errors.empty());
}

TEST(TrayThemeProbe, LightOnlyWhenTheValueIsOne)
{
    // Only exactly 1 means light: 2 is dark like 0, so the value is not read as a plain true or
    // false.
    for (const auto &[value, dark] : std::vector<std::pair<std::uint32_t, bool>>{{1, false}, {0, true}, {2, true}}) {
        ScratchKey scratch(L"TrayTheme" + std::to_wstring(value));
        scratch.setSubkeyText(personalize, L"Placeholder", L"");
        setDword(scratch.path() + L"\\" + personalize, L"SystemUsesLightTheme", value);
        Probe probe(scratch);
        EXPECT_EQ(probe.probe.isTaskbarDark(), dark) << value;
        EXPECT_TRUE(probe.errors.empty());
    }
}

TEST(TrayThemeProbe, AppsFollowAppsUseLightTheme)
{
    ScratchKey missing(L"AppsMissing");
    // For the apps a missing value is reported as unknown, while the taskbar falls back to dark.
    EXPECT_FALSE(Probe(missing).probe.areAppsDark().has_value());
    // A value other than 0 and 1 counts as unknown too, so 2 gives no answer here although it
    // means dark for the taskbar.
    const std::vector<std::pair<std::uint32_t, std::optional<bool>>> cases{{0, true}, {1, false}, {2, std::nullopt}};
    for (const auto &[value, dark] : cases) {
        ScratchKey scratch(L"AppsTheme" + std::to_wstring(value));
        scratch.setSubkeyText(personalize, L"Placeholder", L"");
        setDword(scratch.path() + L"\\" + personalize, L"AppsUseLightTheme", value);
        // The taskbar's own value does not count for the apps.
        setDword(scratch.path() + L"\\" + personalize, L"SystemUsesLightTheme", value == 0 ? 1 : 0);
        Probe probe(scratch);
        EXPECT_EQ(probe.probe.areAppsDark(), dark) << value;
        EXPECT_TRUE(probe.errors.empty());
    }
}

TEST(TrayThemeProbe, HighContrastFollowsTheWindowColour)
{
    ScratchKey scratch(L"TrayHighContrast");
    // The flags are stored as decimal text. Bit 0 says whether high contrast is on: 127 is odd, so
    // the bit is set.
    scratch.setSubkeyText(highContrast, L"Flags", L"127");
    scratch.setSubkeyText(personalize, L"Placeholder", L"");
    // With the light theme set, a dark result can come only from the black window colour.
    setDword(scratch.path() + L"\\" + personalize, L"SystemUsesLightTheme", 1);

    Probe onBlack(scratch, black);
    EXPECT_TRUE(onBlack.probe.isHighContrastOn());
    EXPECT_TRUE(onBlack.probe.isTaskbarDark()); // regardless of the light theme
    // Same registry content, other window colour: this alone turns the result to light.
    Probe onWhite(scratch, white);
    EXPECT_FALSE(onWhite.probe.isTaskbarDark());
}

TEST(TrayThemeProbe, HighContrastOffWithoutBitZero)
{
    ScratchKey scratch(L"TrayHighContrastOff");
    // 126 is 127 less bit 0, so high contrast is off while the other six flags stay set.
    scratch.setSubkeyText(highContrast, L"Flags", L"126");
    Probe probe(scratch, white);
    EXPECT_FALSE(probe.probe.isHighContrastOn());
    EXPECT_TRUE(probe.probe.isTaskbarDark()); // the theme value is missing
    EXPECT_TRUE(probe.errors.empty());
}

TEST(TrayThemeProbe, UnreadableFlagsAreLoggedAndMeanOff)
{
    ScratchKey scratch(L"TrayHighContrastBad");
    // The text is not a number. That is logged once and taken as off, unlike a missing value,
    // which is not logged.
    scratch.setSubkeyText(highContrast, L"Flags", L"on");
    Probe probe(scratch, black);
    EXPECT_FALSE(probe.probe.isHighContrastOn());
    ASSERT_EQ(probe.errors.size(), 1u);
    EXPECT_EQ(probe.errors[0].rfind(L"Error while trying to read the registry: ", 0), 0u);
}

TEST(TrayThemeProbe, WindowColourBrightness)
{
    EXPECT_TRUE(TrayThemeProbe::isDarkColor(RGB(0, 0, 0)));
    // For greys the limit lies between 127 and 128. Full red is dark and full green is light
    // although both have the same average of 85, so the channels are weighted.
    EXPECT_TRUE(TrayThemeProbe::isDarkColor(RGB(127, 127, 127)));
    EXPECT_FALSE(TrayThemeProbe::isDarkColor(RGB(128, 128, 128)));
    EXPECT_TRUE(TrayThemeProbe::isDarkColor(RGB(255, 0, 0)));   // 76
    EXPECT_FALSE(TrayThemeProbe::isDarkColor(RGB(0, 255, 0)));  // 150
}

TEST(TrayThemeWatch, ChangedRearmsTheNotification)
{
    ScratchKey scratch(L"TrayWatchRearm");
    scratch.setSubkeyText(personalize, L"Placeholder", L"");
    std::vector<std::wstring> lines;
    const auto log = [&lines](const std::wstring &line) { lines.push_back(line); };
    // Both callbacks write to the same list, so the check at the end covers either of them. The
    // subkey was created above because the watch needs an existing key.
    TrayThemeWatch watch(HKEY_LOCAL_MACHINE, scratch.path() + L"\\" + personalize, log, log);
    ASSERT_TRUE(watch.isWatching());
    EXPECT_FALSE(watch.changed());
    // A registry notification fires once for each time it is armed. The second round passes only
    // if changed() armed it again after reporting the first.
    for (std::uint32_t value : {1u, 0u}) {
        setDword(scratch.path() + L"\\" + personalize, L"SystemUsesLightTheme",
                               value);
        bool seen = false;
        // The signal may come a little after the write, so it is polled up to 100 times, 20 ms
        // apart, about two seconds in all.
        for (int attempt = 0; attempt < 100 && !seen; ++attempt) {
            seen = watch.changed();
            if (!seen) {
                Sleep(20);
            }
        }
        EXPECT_TRUE(seen) << value;
        // A change is reported once; asking again without a new write gives false.
        EXPECT_FALSE(watch.changed());
    }
    EXPECT_TRUE(lines.empty());
}

TEST(TrayThemeWatch, MissingKeyIsLogged)
{
    ScratchKey scratch(L"TrayWatchMissing");
    std::vector<std::wstring> errors;
    TrayThemeWatch watch(HKEY_LOCAL_MACHINE, scratch.path() + L"\\Nothing\\Here",
                         [&errors](const std::wstring &line) { errors.push_back(line); }, {});
    EXPECT_FALSE(watch.isWatching());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind(L"Cannot watch " + scratch.path() + L"\\Nothing\\Here: ", 0), 0u);
    // After a failed start changed() may still be called, and it reports no change.
    EXPECT_FALSE(watch.changed());
}
