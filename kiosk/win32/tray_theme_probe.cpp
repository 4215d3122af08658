/*
 * Decides between dark and light from registry values that are read anew on each call, so a
 * changed setting takes effect without any refresh. High contrast is asked first for the taskbar,
 * and then the window colour decides instead of the theme value. Missing keys and values count as
 * normal and are not logged; other failures are logged and treated like missing ones.
 */
#include "tray_theme_probe.h"

#include "registry_key.h"
#include "system_error_text.h"

#include <cwchar>
#include <optional>

// An empty windowColor is replaced here, so m_windowColor can be called without a check; errorLog
// may stay empty, and logError tests for that.
TrayThemeProbe::TrayThemeProbe(HKEY root, std::wstring prefix, ErrorLog errorLog, WindowColor windowColor)
    : m_root(root)
    , m_prefix(std::move(prefix))
    , m_errorLog(std::move(errorLog))
    , m_windowColor(windowColor ? std::move(windowColor) : [] { return GetSysColor(COLOR_WINDOW); })
{
}

std::wstring TrayThemeProbe::path(const wchar_t *key) const
{
    return m_prefix.empty() ? std::wstring(key) : m_prefix + L"\\" + key;
}

void TrayThemeProbe::logError(const std::wstring &error) const
{
    if (m_errorLog) {
        m_errorLog(L"Error while trying to read the registry: " + error);
    }
}

bool TrayThemeProbe::isHighContrastOn() const
{
    RegistryKey key;
    LSTATUS status = key.open(m_root, path(highContrastKey), KEY_READ);
    if (status == ERROR_FILE_NOT_FOUND) {
        return false;
    }
    std::optional<std::wstring> flags;
    if (status == ERROR_SUCCESS) {
        status = key.readString(L"Flags", flags);
    }
    // Reached when the key exists but has no Flags value, which means off just as a missing key
    // does.
    if (status == ERROR_FILE_NOT_FOUND) {
        return false;
    }
    if (status != ERROR_SUCCESS) {
        logError(systemErrorText(static_cast<unsigned long>(status)));
        return false;
    }
    if (!flags) {
        return false;
    }
    wchar_t *end = nullptr;
    const long long value = std::wcstoll(flags->c_str(), &end, 10);
    // The number has to fill the whole text: "" and "12x" are both logged and count as off.
    if (flags->empty() || end != flags->c_str() + flags->size()) {
        logError(L"FormatException: Flags is not an integer: " + *flags);
        return false;
    }
    // Only bit 0 matters: "127" is on, "126" is off.
    return (value & 1) != 0;
}

bool TrayThemeProbe::isTaskbarDark() const
{
    if (isHighContrastOn()) {
        return isDarkColor(m_windowColor());
    }
    // A missing or unreadable value is not equal to 1 either, so the taskbar then counts as dark.
    return readPersonalizeValue(L"SystemUsesLightTheme") != 1;
}

std::optional<bool> TrayThemeProbe::areAppsDark() const
{
    const std::optional<std::int64_t> light = readPersonalizeValue(L"AppsUseLightTheme");
    // An empty optional differs from both numbers, so a missing value ends here together with odd
    // ones such as 2.
    if (light != 0 && light != 1) {
        return std::nullopt;
    }
    return light == 0;
}

std::optional<std::int64_t> TrayThemeProbe::readPersonalizeValue(const wchar_t *name) const
{
    RegistryKey key;
    LSTATUS status = key.open(m_root, path(personalizeKey), KEY_READ);
    std::optional<std::int64_t> value;
    if (status == ERROR_SUCCESS) {
        status = key.readInteger(name, value);
    }
    if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND) {
        logError(systemErrorText(static_cast<unsigned long>(status)));
    }
    return status == ERROR_SUCCESS ? value : std::nullopt;
}

bool TrayThemeProbe::isDarkColor(COLORREF color)
{
    // In thousandths, so that a grey of 128 is exactly 128.
    const unsigned brightness = 299u * GetRValue(color) + 587u * GetGValue(color) + 114u * GetBValue(color);
    return brightness < 128000u;
}
