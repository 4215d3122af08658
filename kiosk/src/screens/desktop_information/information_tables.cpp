/*
 * Turns the device and connection data into the labelled rows of the information page and formats
 * their values. It works in two steps: one function lists the entries in display order, then
 * groupRows() merges those marked as joining the previous entry. No state is kept between calls,
 * and translated texts come through the callback, so calling again after a language switch gives
 * the new ones.
 */
#include "screens/desktop_information/information_tables.h"

#include <QLocale>

namespace InformationTables {

QString minutesText(qint64 seconds)
{
    // Integer division drops the rest: 90 seconds give "1 min" and 59 give "0 min".
    return QString::number(seconds / 60) + QStringLiteral(" min");
}

QString lastConnectionText(const std::optional<QDateTime> &time)
{
    if (!time || !time->isValid()) {
        return {};
    }
    // The locale is fixed, so month names stay English whatever language the kiosk shows.
    return QLocale(QLocale::English, QLocale::UnitedStates)
        .toString(time->toLocalTime(), QStringLiteral("MMM d, yyyy HH:mm:ss"));
}

QString organizationTitle(const InformationScreenModel &company)
{
    if (company.organizationShortName.isEmpty()) {
        return company.organizationName;
    }
    return company.organizationName + QStringLiteral(" (") + company.organizationShortName + QStringLiteral(")");
}

QStringList boosterLines(const QStringList &boosters)
{
    QStringList lines;
    for (qsizetype i = 0; i < boosters.size(); ++i) {
        lines.append(QString::number(i + 1) + QStringLiteral(". ") + boosters.at(i));
    }
    return lines;
}

QList<InformationItem> deviceItems(const DesktopInformationModel &device, const Translate &translate)
{
    QList<InformationItem> items;
    items.append({translate("Name"), device.clientName, std::nullopt, false});
    // Only the first address opens a row and the others join it: two interfaces give one "Address"
    // row with two values. Without addresses there is no such row.
    bool first = true;
    for (const IpAddress &address : device.ipAddresses) {
        items.append({translate("Address"), address.address, address.interfaceName, !first});
        first = false;
    }
    items.append({translate("Client Version"), device.version, std::nullopt, false});
    items.append({translate("Platform"), device.platform, std::nullopt, false});
    items.append({translate("Model Version"),
                  device.isArchived ? translate("Client is archived.") : QString::number(device.modelNumber),
                  std::nullopt, false});
    items.append({translate("Heartbeat Interval"), QString::number(device.tickleInterval) + QStringLiteral(" s"),
                  std::nullopt, false});
    items.append({translate("File Check Interval"), minutesText(device.fileCheckInterval), std::nullopt, false});
    return items;
}

QList<InformationItem> serverItems(const DesktopInformationModel &device, ConnectionStatus status,
                                   const Translate &translate)
{
    const bool connected = status == ConnectionStatus::connected;
    QString serverConnection = translate("Not connected");
    // Both the link and the device's own flag must say connected. If the link is down, the flag
    // from the last fetch is ignored and the text stays "Not connected".
    if (connected && device.connectedToServer) {
        serverConnection = device.updatesFound ? translate("Connected (updates found)")
                                               : translate("Connected (no updates)");
    }
    QList<InformationItem> items;
    items.append({translate("Zephrin Server"), device.server, std::nullopt, false});
    items.append({QStringLiteral("SSL"), translate("Enabled"), std::nullopt, false});
    items.append({translate("Status"), connected ? device.currentStatus : translate("Not connected"), std::nullopt,
                  false});
    items.append({translate("Server Connection"), serverConnection, std::nullopt, false});
    items.append({translate("Last Successful Connection"), lastConnectionText(device.lastConnected), std::nullopt,
                  false});
    return items;
}

QList<InformationRow> groupRows(const QList<InformationItem> &items)
{
    QList<InformationRow> rows;
    QList<bool> hasSecondary;
    for (const InformationItem &item : items) {
        // A joining entry at the head of the list still opens a row, because rows.last() below
        // needs one.
        if (!item.joinsPrevious || rows.isEmpty()) {
            rows.append({item.label, {}, {}});
            hasSecondary.append(false);
        }
        InformationRow &row = rows.last();
        row.values.append(item.value);
        // A blank stands in for a missing secondary value, so both lists keep the same length and
        // index: "A" with "eth0" and "B" without give {"eth0", ""}.
        row.secondaryValues.append(item.secondaryValue.value_or(QString()));
        hasSecondary.last() = hasSecondary.last() || item.secondaryValue.has_value();
    }
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // A row whose entries had no secondary value holds only blanks by now; clearing them
        // leaves an empty list, which tells the page there is nothing to show beside the values.
        if (!hasSecondary.at(i)) {
            rows[i].secondaryValues.clear();
        }
    }
    return rows;
}

} // namespace InformationTables
