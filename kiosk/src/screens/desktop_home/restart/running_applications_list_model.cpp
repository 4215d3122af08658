/*
 * Turns each new list of running programs into the smallest row changes and serves the rows to the
 * view. setApplications first drops vanished programs, then puts each new entry in its place and
 * cuts off what is left, matching programs by pid. Quit requests go to the service and leave the
 * rows alone; a row disappears when a later list lacks its program.
 */
#include "screens/desktop_home/restart/running_applications_list_model.h"

#include <QCoreApplication>

#include <algorithm>

RunningApplicationsListModel::RunningApplicationsListModel(RunningApplicationsService &service, QObject *parent)
    : QAbstractListModel(parent)
    , m_service(service)
{
    // Connected before listening starts, so a list sent at that moment is not missed.
    connect(&m_service, &RunningApplicationsService::applicationsChanged, this,
            &RunningApplicationsListModel::setApplications);
    m_listening = std::make_unique<RunningApplicationsListening>(m_service);
}

int RunningApplicationsListModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : count();
}

QVariant RunningApplicationsListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const RunningApplication &application = m_applications.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case NameRole:
        return application.name;
    case IconSourceRole:
        // An empty source tells the view that there is no icon.
        if (!application.icon) {
            return QString();
        }
        // The image bytes travel inside the URL, so the view needs no file or image provider.
        return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(application.icon->toBase64());
    case QuitToolTipRole:
        return QCoreApplication::translate("Kiosk", QT_TRANSLATE_NOOP("Kiosk", "Ask {name} to quit"))
            .replace(QStringLiteral("{name}"), application.name);
    default:
        return {};
    }
}

QHash<int, QByteArray> RunningApplicationsListModel::roleNames() const
{
    return {{NameRole, "name"}, {IconSourceRole, "iconSource"}, {QuitToolTipRole, "quitToolTip"}};
}

QString RunningApplicationsListModel::countText() const
{
    // Only 1 has its own text; 0 gives "0 applications are running".
    if (count() == 1) {
        return QCoreApplication::translate("Kiosk", QT_TRANSLATE_NOOP("Kiosk", "1 application is running"));
    }
    return QCoreApplication::translate("Kiosk", QT_TRANSLATE_NOOP("Kiosk", "{N} applications are running"))
        .replace(QStringLiteral("{N}"), QString::number(count()));
}

void RunningApplicationsListModel::quit(int row)
{
    // The list may have shrunk between the view's drawing and the click, so the row is checked
    // first.
    if (row >= 0 && row < count()) {
        m_service.quit(m_applications.at(row));
    }
}

void RunningApplicationsListModel::quitAll()
{
    m_service.quitAll();
}

// Rows are updated in place (removed, moved, inserted, changed) rather than
// reset, so the row delegates, and the keyboard focus on a "Quit" button,
// survive a poll.
void RunningApplicationsListModel::setApplications(const QList<RunningApplication> &applications)
{
    // Compared at the end, so a list that loses one program and gains another sends no
    // countChanged. Example by pid: from 1, 2, 3 to 3, 1, 4, first 2 is removed, then 3 moves to
    // the front, 1 already fits and 4 is inserted; the count stays 3.
    const qsizetype countBefore = m_applications.size();
    removeRowsNotIn(applications);
    for (qsizetype row = 0; row < applications.size(); ++row) {
        placeAt(row, applications.at(row));
    }
    // With pid 7 held twice and listed once now, the first copy is matched at row 0 and the second
    // is left over at row 1 and removed here.
    if (m_applications.size() > applications.size()) { // a program listed twice before
        beginRemoveRows({}, static_cast<int>(applications.size()), static_cast<int>(m_applications.size() - 1));
        m_applications.resize(applications.size());
        endRemoveRows();
    }
    if (m_applications.size() != countBefore) {
        emit countChanged();
    }
}

void RunningApplicationsListModel::removeRowsNotIn(const QList<RunningApplication> &applications)
{
    // Goes backwards, so a removal does not shift the rows still to be checked.
    for (qsizetype row = m_applications.size() - 1; row >= 0; --row) {
        const qint64 pid = m_applications.at(row).pid;
        const bool kept = std::any_of(applications.begin(), applications.end(),
                                      [pid](const RunningApplication &application) { return application.pid == pid; });
        if (!kept) {
            beginRemoveRows({}, static_cast<int>(row), static_cast<int>(row));
            m_applications.removeAt(row);
            endRemoveRows();
        }
    }
}

// Rows before `row` already match the new list.
void RunningApplicationsListModel::placeAt(qsizetype row, const RunningApplication &application)
{
    // The search starts at this row, so entries already placed are never taken again, even when a
    // pid is repeated.
    qsizetype found = row;
    while (found < m_applications.size() && m_applications.at(found).pid != application.pid) {
        ++found;
    }
    const int target = static_cast<int>(row);
    if (found == m_applications.size()) {
        // Views follow the begin and end calls, so the list must change exactly between them.
        beginInsertRows({}, target, target);
        m_applications.insert(row, application);
        endInsertRows();
        return;
    }
    if (found != row) {
        // The row always moves up, so the target is the destination itself; a move down within one
        // parent would have to name the row after it.
        beginMoveRows({}, static_cast<int>(found), static_cast<int>(found), {}, target);
        m_applications.move(found, row);
        endMoveRows();
    }
    RunningApplication &current = m_applications[row];
    // Unchanged rows send nothing. Without a list of roles, dataChanged covers all of them,
    // including the tooltip made from the name.
    if (current.name != application.name || current.iconId != application.iconId || current.icon != application.icon) {
        current = application;
        emit dataChanged(index(target), index(target));
    }
}
