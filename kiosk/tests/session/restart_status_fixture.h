#pragma once

#include "zpcld/records/reboot_status.h"

#include <QtGlobal>

// Restart statuses around a fixed start time, for the restart tests.
namespace restart_fixture {

constexpr qint64 startSeconds = 1'750'000'000;
constexpr qint64 none = RebootStatus::noDeadline;

inline RebootStatus status(qint64 soft, qint64 forced, bool shouldReboot = true)
{
    RebootStatus result;
    result.shouldReboot = shouldReboot;
    result.softRebootDeadline = soft;
    result.forcedRebootDeadline = forced;
    return result;
}

} // namespace restart_fixture
