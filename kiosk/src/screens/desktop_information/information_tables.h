#pragma once

#include "models/desktop_information_model.h"
#include "models/information_screen_model.h"
#include "zpcld/link/connection_status.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// One entry of an information table. An entry that joins the previous one
// belongs to its row; its own label is not shown.
struct InformationItem {
    QString label;
    QString value;
    std::optional<QString> secondaryValue;
    bool joinsPrevious = false;

    friend bool operator==(const InformationItem &, const InformationItem &) = default;
};

// A drawn row: the group's first label, its values one per line and, when
// any entry has one, the secondary values beside them.
struct InformationRow {
    QString label;
    QStringList values;
    QStringList secondaryValues;

    friend bool operator==(const InformationRow &, const InformationRow &) = default;
};

namespace InformationTables {

using Translate = std::function<QString(const char *english)>;

QList<InformationItem> deviceItems(const DesktopInformationModel &device, const Translate &translate);
QList<InformationItem> serverItems(const DesktopInformationModel &device, ConnectionStatus status,
                                   const Translate &translate);
QList<InformationRow> groupRows(const QList<InformationItem> &items);

// 86400 -> "1440 min": whole minutes, rounded down.
QString minutesText(qint64 seconds);
// "Mar 7, 2025 17:30:05" in local time, United States English.
QString lastConnectionText(const std::optional<QDateTime> &time);
// "Acme (AC)", or the name alone without a short name.
QString organizationTitle(const InformationScreenModel &company);
// Every booster as "1. text", "2. text", ...
QStringList boosterLines(const QStringList &boosters);

} // namespace InformationTables
