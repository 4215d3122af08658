#pragma once

#include "json/json_field.h"

#include <QJsonObject>
#include <QString>

#include <limits>
#include <optional>

// The daemon's restart request; its members stand at the top level of the
// controller state. Deadlines are seconds since 1970-01-01 UTC.
struct RebootStatus {
    static constexpr qint64 noDeadline = std::numeric_limits<qint64>::max();

    std::optional<bool> shouldReboot;
    std::optional<QString> statusText;
    std::optional<double> progress;
    std::optional<QString> message;
    std::optional<QString> messageDetail;
    qint64 softRebootDeadline = noDeadline;
    qint64 forcedRebootDeadline = noDeadline;

    static RebootStatus fromJson(const QJsonObject &object);

    // Writes the seven members into the object being written.
    void writeMembers(JsonTextWriter &writer) const;
    // Its members, which the controller state's object holds beside its own.
    static const JsonFields<RebootStatus> &fields();
    QByteArray toJson() const;

    // Evaluated against now, in milliseconds since 1970-01-01 UTC.
    bool pastSoftDeadline(qint64 nowMs) const;
    bool pastForcedDeadline(qint64 nowMs) const;
    bool pastDeadline(qint64 nowMs) const;
    bool deadlineIsForced(qint64 nowMs) const;

    friend bool operator==(const RebootStatus &, const RebootStatus &) = default;
};
