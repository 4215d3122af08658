#pragma once

// Which crash dumps to remove so that only the newest few stay.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zp::crash {

constexpr std::size_t keptDumps = 5;

struct DumpFile {
    std::wstring name;
    std::uint64_t lastWrite = 0; // any clock that grows with time
};

// The names of all but the `keep` newest dumps, oldest first. Of two dumps
// written at the same time, the one whose name sorts later counts as newer.
std::vector<std::wstring> dumpsToRemove(std::vector<DumpFile> dumps, std::size_t keep = keptDumps);

} // namespace zp::crash
