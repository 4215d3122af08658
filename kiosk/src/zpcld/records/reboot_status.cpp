/*
 * Reads and writes the restart request through a single field table and judges its two deadlines
 * against a time the caller passes in. Deadlines arrive as decimal text in seconds, an absent one
 * becomes noDeadline, and the comparisons treat that value as never reached. Since the reader and
 * both writers go through fields(), a member added there is handled in both directions.
 */
#include "zpcld/records/reboot_status.h"

namespace {

// A decimal text of seconds; absent or null is no deadline.
qint64 deadline(const QJsonObject &object, const char *key)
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

JsonField<RebootStatus> deadlineField(const char *key, qint64 RebootStatus::*member)
{
    // The lambda keeps the key pointer and not a copy, so the key must outlive the static table;
    // the callers pass string literals.
    return {key, [key, member](RebootStatus &status, const QJsonObject &object) { status.*member = deadline(object, key); },
            field::plainWrite(key, member)};
}

bool isPast(qint64 deadlineSeconds, qint64 nowMs)
{
    if (deadlineSeconds == RebootStatus::noDeadline) {
        return false;
    }
    // Past this bound, 9223372036854775 seconds, multiplying by 1000 would overflow qint64, which
    // is undefined behaviour. The checks on either side answer those cases without multiplying.
    constexpr qint64 limit = std::numeric_limits<qint64>::max() / 1000;
    if (deadlineSeconds > limit) {
        return false;
    }
    if (deadlineSeconds < -limit) {
        return true;
    }
    // Strictly less: a deadline of 100 is not past at nowMs 100000 but is at 100001.
    return deadlineSeconds * 1000 < nowMs;
}

} // namespace

const JsonFields<RebootStatus> &RebootStatus::fields()
{
    using S = RebootStatus;
    static const JsonFields<S> fields{
        field::boolean("shouldReboot", &S::shouldReboot),
        field::text("statusText", &S::statusText),
        field::number("progress", &S::progress),
        field::text("message", &S::message),
        field::text("messageDetail", &S::messageDetail),
        deadlineField("softRebootDeadline", &S::softRebootDeadline),
        deadlineField("forcedRebootDeadline", &S::forcedRebootDeadline),
    };
    return fields;
}

RebootStatus RebootStatus::fromJson(const QJsonObject &object)
{
    return json::readRecord(object, fields());
}

void RebootStatus::writeMembers(JsonTextWriter &writer) const
{
    json::writeMembers(writer, *this, fields());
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

bool RebootStatus::deadlineIsForced(qint64 nowMs) const
{
    // A tie counts as forced, and so do two unset deadlines, since both hold noDeadline.
    if (forcedRebootDeadline <= softRebootDeadline) {
        return true;
    }
    return pastSoftDeadline(nowMs) && forcedRebootDeadline != noDeadline;
}
