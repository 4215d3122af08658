#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// Whether the taskbar is dark, from the user's two theme settings:
// high contrast ("Flags" of ...\Accessibility\HighContrast, bit 0) with the
// system window colour, else "SystemUsesLightTheme" of ...\Personalize.
class TrayThemeProbe {
public:
    using ErrorLog = std::function<void(const std::wstring &message)>;
    using WindowColor = std::function<COLORREF()>;

    static constexpr const wchar_t *highContrastKey = L"Control Panel\\Accessibility\\HighContrast";
    static constexpr const wchar_t *personalizeKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";

    // root and prefix locate the two keys (HKEY_CURRENT_USER and no prefix in
    // the program); errorLog receives "Error while trying to read the
    // registry: " lines; windowColor defaults to GetSysColor(COLOR_WINDOW).
    TrayThemeProbe(HKEY root, std::wstring prefix, ErrorLog errorLog, WindowColor windowColor = {});

    bool isHighContrastOn() const;
    bool isTaskbarDark() const;
    // The apps' choice, "AppsUseLightTheme" of ...\Personalize: dark when it
    // is 0, light when it is 1; none when missing or unreadable (logged).
    std::optional<bool> areAppsDark() const;

    // 0.299 R + 0.587 G + 0.114 B below 128.
    static bool isDarkColor(COLORREF color);

private:
    std::wstring path(const wchar_t *key) const;
    // An integer of ...\Personalize; none when missing or unreadable (logged).
    std::optional<std::int64_t> readPersonalizeValue(const wchar_t *name) const;
    void logError(const std::wstring &error) const;

    HKEY m_root;
    std::wstring m_prefix;
    ErrorLog m_errorLog;
    WindowColor m_windowColor;
};
