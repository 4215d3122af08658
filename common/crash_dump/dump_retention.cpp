/*
 * Sorts the dumps from oldest to newest and returns the names ahead of the last `keep`.
 */
#include "dump_retention.h"

#include <algorithm>
#include <tuple>

namespace zp::crash {

std::vector<std::wstring> dumpsToRemove(std::vector<DumpFile> dumps, std::size_t keep)
{
    std::sort(dumps.begin(), dumps.end(), [](const DumpFile &a, const DumpFile &b) {
        return std::tie(a.lastWrite, a.name) < std::tie(b.lastWrite, b.name);
    });
    std::vector<std::wstring> removed;
    // Written as a sum because `dumps.size() - keep` would wrap around with fewer dumps than
    // `keep`.
    for (std::size_t i = 0; i + keep < dumps.size(); ++i) {
        removed.push_back(dumps[i].name);
    }
    return removed;
}

} // namespace zp::crash
