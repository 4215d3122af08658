/*
 * Converts text between UTF-8 and UTF-16 and writes raw bytes to the process's standard streams.
 * Both conversions call the Windows function twice, first to learn the size and then to fill a
 * string of that size. Both stream writers share one loop that gives up silently when a stream is
 * absent or fails.
 */
#include "text_conversion.h"

#include <windows.h>

namespace zp::launcher::win32 {

std::wstring toWide(std::string_view utf8)
{
    if (utf8.empty()) {
        return {};
    }
    // The length is passed explicitly, so the returned size has no room for a terminator; the
    // string adds its own.
    const int size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), size);
    return wide;
}

std::string toUtf8(std::wstring_view wide)
{
    if (wide.empty()) {
        return {};
    }
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), size, nullptr, nullptr);
    return utf8;
}

namespace {

void writeAll(DWORD which, std::string_view bytes)
{
    const HANDLE stream = GetStdHandle(which);
    if (stream == nullptr || stream == INVALID_HANDLE_VALUE) {
        return;
    }
    while (!bytes.empty()) {
        DWORD written = 0;
        // A write may take fewer bytes than asked, so the loop drops what was written and sends
        // the rest.
        if (!WriteFile(stream, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) || written == 0) {
            return;
        }
        bytes.remove_prefix(written);
    }
}

} // namespace

void writeStandardOutput(std::string_view bytes)
{
    writeAll(STD_OUTPUT_HANDLE, bytes);
}

void writeStandardError(std::string_view bytes)
{
    writeAll(STD_ERROR_HANDLE, bytes);
}

} // namespace zp::launcher::win32
