/*
 * Reads a reboot status from JSON, writes it back and compares its two deadlines with a given
 * time. The deadlines are in seconds while the queries take milliseconds; isPast converts between
 * them. writeMembers writes no braces, so its caller opens and closes the object, as toJson does.
 */
#include "api/desktop/reboot_status.h"

#include "api/desktop/json_reader.h"

namespace {

// A missing deadline becomes noDeadline, but text that is not a decimal integer throws, so a
// garbled deadline is not taken for none.
qint64 readDeadline(const QJsonObject &object, const char *key)
{
    const auto text = json::optionalString(object, key);
    if (!text) {
        return RebootStatus::noDeadline;
    }
    const auto value = json::parseDecimal(*text);
    if (!value) {
        json::throwWrongKind(key, "a decimal integer text");
    }
    return *value;
}

bool isPast(qint64 deadlineSeconds, qint64 nowMs)
{
    if (deadlineSeconds == RebootStatus::noDeadline) {
        return false;
    }
    // Beyond this limit the multiplication by 1000 would overflow, so such deadlines are decided
    // by their sign alone.
    constexpr qint64 limit = std::numeric_limits<qint64>::max() / 1000;
    if (deadlineSeconds > limit) {
        return false;
    }
    if (deadlineSeconds < -limit) {
        return true;
    }
    // A deadline of 100 is not past at 100000 ms, but is at 100001 ms.
    return deadlineSeconds * 1000 < nowMs;
}

} // namespace

RebootStatus RebootStatus::fromJson(const QJsonObject &object)
{
    RebootStatus status;
    status.shouldReboot = json::optionalBool(object, "shouldReboot");
    status.statusText = json::optionalString(object, "statusText");
    status.progress = json::optionalNumber(object, "progress");
    status.message = json::optionalString(object, "message");
    status.messageDetail = json::optionalString(object, "messageDetail");
    status.softRebootDeadline = readDeadline(object, "softRebootDeadline");
    status.forcedRebootDeadline = readDeadline(object, "forcedRebootDeadline");
    return status;
}

void RebootStatus::writeMembers(JsonTextWriter &writer) const
{
    writer.member("shouldReboot", shouldReboot);
    writer.member("statusText", statusText);
    writer.member("progress", progress);
    writer.member("message", message);
    writer.member("messageDetail", messageDetail);
    writer.member("softRebootDeadline", softRebootDeadline);
    writer.member("forcedRebootDeadline", forcedRebootDeadline);
}

QByteArray RebootStatus::toJson() const
{
    JsonTextWriter writer;
    writer.beginObject();
    writeMembers(writer);
    writer.endObject();
    return writer.text();
}

bool RebootStatus::pastSoftDeadline(qint64 nowMs) const
{
    return isPast(softRebootDeadline, nowMs);
}

bool RebootStatus::pastForcedDeadline(qint64 nowMs) const
{
    return isPast(forcedRebootDeadline, nowMs);
}

bool RebootStatus::pastDeadline(qint64 nowMs) const
{
    return pastSoftDeadline(nowMs) || pastForcedDeadline(nowMs);
}

// A forced deadline at or before the soft one gives true at any time. Otherwise the soft one has
// to pass first: with soft 100 and forced 200 the result is false at 50000 ms and true at 150000
// ms.
bool RebootStatus::deadlineIsForced(qint64 nowMs) const
{
    if (forcedRebootDeadline <= softRebootDeadline) {
        return true;
    }
    return pastSoftDeadline(nowMs) && forcedRebootDeadline != noDeadline;
}
