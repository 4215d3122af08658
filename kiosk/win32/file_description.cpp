/*
 * Loads a file's whole version resource into memory and looks up one string in it. The first
 * language and code page pair of the resource's table, or a default pair, is formatted into the
 * query path. The helpers pass around views into the loaded block, so the block must live until
 * the text is copied into the result at the end.
 */
#include "file_description.h"

#include "system_error.h"

#include <windows.h>

#include <cstdio>
#include <string_view>

namespace {

// Has the layout of one entry in the resource's translation table, two 16-bit words with the
// language first, so an entry can be read in place.
struct Translation {
    WORD language;
    WORD codePage;
};

std::wstring_view trimmed(std::wstring_view text)
{
    constexpr std::wstring_view blanks = L" \t\r\n";
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::wstring_view::npos) {
        return {};
    }
    // Some character is not blank here, so the second search succeeds: for two blanks, "ab" and a
    // blank, first is 2, the last is 3 and the length is 2.
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// The value of a string of the resource, without its terminator.
std::wstring_view stringValue(const void *resource, const Translation &translation)
{
    wchar_t query[64];
    // Both numbers are written as four hex digits: 0x0409 and 1200 (0x04b0) give the block name
    // 040904b0.
    std::swprintf(query, std::size(query), L"\\StringFileInfo\\%04x%04x\\FileDescription", translation.language,
                  translation.codePage);
    void *value = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(resource, query, &value, &length) || !value || length == 0) {
        return {};
    }
    std::wstring_view text(static_cast<const wchar_t *>(value), length);
    // Cuts at the first terminator; if there is none, find gives npos and the whole text is kept.
    return text.substr(0, text.find(L'\0'));
}

} // namespace

unsigned long readFileDescription(const std::wstring &path, std::wstring &description)
{
    description.clear();
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
    if (size == 0) {
        return lastSystemError();
    }
    std::string resource(size, '\0');
    if (!GetFileVersionInfoW(path.c_str(), 0, size, resource.data())) {
        return lastSystemError();
    }
    void *translations = nullptr;
    UINT length = 0;
    // Resources without a translation table usually hold US English in Unicode.
    Translation first{0x0409, 1200};
    if (VerQueryValueW(resource.data(), L"\\VarFileInfo\\Translation", &translations, &length) &&
        length >= sizeof(Translation)) {
        first = *static_cast<const Translation *>(translations);
    }
    const std::wstring_view text = trimmed(stringValue(resource.data(), first));
    // A description made up of blanks counts as a missing one.
    if (text.empty()) {
        return ERROR_NOT_FOUND;
    }
    description.assign(text);
    return ERROR_SUCCESS;
}
