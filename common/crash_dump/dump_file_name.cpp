/*
 * Builds the name of a crash dump and recognises such names again, so the format string of
 * formatDumpFileName and the steps of isDumpOf must change together. The recogniser moves one
 * position from left to right over the fixed-width fields, checking the length before it reads,
 * and takes what lies between them and the extension as the process id.
 */
#include "dump_file_name.h"

#include <cwchar>
#include <cwctype>

namespace zp::crash {

namespace {

const std::wstring dumpExtension = L".dmp";

bool allDigits(const std::wstring &text, std::size_t from, std::size_t count)
{
    if (from + count > text.size() || count == 0) {
        return false;
    }
    for (std::size_t i = from; i < from + count; ++i) {
        if (text[i] < L'0' || text[i] > L'9') {
            return false;
        }
    }
    return true;
}

bool sameIgnoringCase(const std::wstring &text, std::size_t from, const std::wstring &expected)
{
    if (from + expected.size() > text.size()) {
        return false;
    }
    for (std::size_t i = 0; i < expected.size(); ++i) {
        if (std::towlower(text[from + i]) != std::towlower(expected[i])) {
            return false;
        }
    }
    return true;
}

} // namespace

bool formatDumpFileName(wchar_t *buffer, std::size_t size, const wchar_t *program, const DumpTime &time,
                        unsigned long processId)
{
    const int written = std::swprintf(buffer, size, L"%ls-%04d%02d%02d-%02d%02d%02d-%lu.dmp", program, time.year,
                                      time.month, time.day, time.hour, time.minute, time.second, processId);
    // A name that leaves no room for the terminator counts as not fitting; at size 0 even the
    // emptying is skipped.
    if (written < 0 || static_cast<std::size_t>(written) >= size) {
        if (size > 0) {
            buffer[0] = L'\0';
        }
        return false;
    }
    return true;
}

// program "-" 8 digits "-" 6 digits "-" digits ".dmp"
bool isDumpOf(const std::wstring &fileName, const std::wstring &program)
{
    // The hyphen belongs to the compared prefix, so "kioskx-..." is no dump of "kiosk".
    if (!sameIgnoringCase(fileName, 0, program + L"-")) {
        return false;
    }
    // For "kiosk" the date starts at 6, the time at 15 and the process id at 22.
    std::size_t at = program.size() + 1;
    if (!allDigits(fileName, at, 8) || fileName.size() <= at + 8 || fileName[at + 8] != L'-') {
        return false;
    }
    at += 9;
    if (!allDigits(fileName, at, 6) || fileName.size() <= at + 6 || fileName[at + 6] != L'-') {
        return false;
    }
    at += 7;
    // At least one character must stand before the extension; this also keeps the subtractions
    // below from wrapping around.
    if (fileName.size() < at + dumpExtension.size() + 1) {
        return false;
    }
    const std::size_t extensionAt = fileName.size() - dumpExtension.size();
    return allDigits(fileName, at, extensionAt - at) && sameIgnoringCase(fileName, extensionAt, dumpExtension);
}

} // namespace zp::crash
