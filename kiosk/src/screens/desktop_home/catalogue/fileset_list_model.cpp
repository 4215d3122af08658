/*
 * Presents the listed filesets to the views as a flat model with one row each, computing the role
 * values on demand in data(). A row draws on two sources: the fileset record, and an action status
 * stored by revision id that overrides the status derived from the record. setFilesets turns a new
 * list into removals, moves, inserts and change ranges rather than a model reset, and drops the
 * stored action statuses. Values that depend on the connection or the translator are not stored,
 * so setConnected and retranslate only have to announce them.
 */
#include "screens/desktop_home/catalogue/fileset_list_model.h"

#include "screens/desktop_home/catalogue/fileset_action_status.h"
#include "screens/desktop_home/catalogue/fileset_filters.h"
#include "screens/desktop_home/catalogue/fileset_status_reporter.h"
#include "screens/desktop_home/catalogue/problem_messages.h"
#include "utils/html_text.h"

#include <QSet>

namespace {

QString rebootModeName(const std::optional<FilesetRebootMode> &mode)
{
    if (mode == FilesetRebootMode::soft) {
        return QStringLiteral("soft");
    }
    if (mode == FilesetRebootMode::hard) {
        return QStringLiteral("hard");
    }
    return {};
}

// Covers a failed installation as well as a dependency that prevents installing or uninstalling.
// The hint and the text of a problem both ask here, so they appear and vanish together.
bool hasProblem(const FilesetModel &fileset)
{
    return (fileset.installationStatus && fileset.installationStatus->isInstallError())
        || fileset.installability == FilesetInstallability::dependencyIsNotInstallable
        || fileset.uninstallability == FilesetInstallability::dependentIsInstalled;
}

QString actionKindName(FilesetActionView::Kind kind)
{
    switch (kind) {
    case FilesetActionView::Kind::install: return QStringLiteral("install");
    case FilesetActionView::Kind::uninstall: return QStringLiteral("uninstall");
    case FilesetActionView::Kind::requesting: return QStringLiteral("requesting");
    case FilesetActionView::Kind::requested: return QStringLiteral("requested");
    case FilesetActionView::Kind::uninstalling: return QStringLiteral("uninstalling");
    }
    return {};
}

// The roles whose values follow the fileset's status and its action status.
const QList<int> &statusRoles()
{
    using M = FilesetListModel;
    // Has to list each role for which data() reads the status or the action status. When only the
    // status changed, setFilesets announces just these, and a role left out would keep its old
    // value in the views.
    static const QList<int> roles{M::UpdateHintRole,    M::EmphasisedRole,        M::ProblemHintRole,
                                  M::ProblemTextRole,   M::ActionKindRole,        M::ActionLabelRole,
                                  M::ActionEnabledRole, M::ActionSecondStyleRole, M::SplitActionsRole,
                                  M::StatusNameRole};
    return roles;
}

} // namespace

FilesetListModel::FilesetListModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

int FilesetListModel::rowCount(const QModelIndex &parent) const
{
    // A list has no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : count();
}

QString FilesetListModel::text(const char *english) const
{
    return m_translate ? m_translate(english) : QString::fromUtf8(english);
}

QVariant FilesetListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const Row &row = m_rows.at(index.row());
    const FilesetModel &fileset = row.fileset;
    const FilesetStatus status = fileset.status();
    // A stored action status wins, for example while a request is being sent. Without one, the
    // status comes from the fileset itself.
    const FilesetStatus actionStatus = m_actionStatus.value(fileset.filesetRevisionId, deriveActionStatus(fileset));
    switch (role) {
    case Qt::DisplayRole:
    case TitleRole: return fileset.title;
    case RevisionIdRole: return fileset.filesetRevisionId;
    case CategoryNameRole: return fileset.categoryName.value_or(QString());
    case IconSourceRole: return filesetIconSource(fileset);
    case TypeRole: return filesetTypeName(fileset.type);
    case DescriptionRole:
        if (fileset.description.isEmpty()) {
            // An invalid QVariant reaches QML as undefined, which differs from an empty string.
            return QVariant();
        }
        // The HTML is converted on the first request only and the result kept in the row, as views
        // ask for the same role again and again.
        if (!row.plainDescription) {
            row.plainDescription = convertHtmlToPlainString(fileset.description);
        }
        return *row.plainDescription;
    case RebootModeRole: return rebootModeName(fileset.rebootMode);
    case UpdateHintRole:
        // Wider than EmphasisedRole: an installed app with an update available gets the hint but
        // is not emphasised.
        return (fileset.type == FilesetType::update && status != FilesetStatus::installed) || fileset.updateAvailable;
    case EmphasisedRole: return fileset.type == FilesetType::update && status != FilesetStatus::installed;
    case ProblemHintRole:
        if (!hasProblem(fileset)) {
            return QString();
        }
        // A dependency problem takes precedence: a fileset that has one and also failed to install
        // shows "information", not "error".
        return fileset.installability == FilesetInstallability::dependencyIsNotInstallable
                || fileset.uninstallability == FilesetInstallability::dependentIsInstalled
            ? QStringLiteral("information")
            : QStringLiteral("error");
    case ProblemTextRole:
        if (!hasProblem(fileset)) {
            return QString();
        }
        return text(installationErrorMessage(*fileset.installationStatus, fileset.installability,
                                             fileset.uninstallability));
    case ActionKindRole: return actionKindName(filesetActionView(actionStatus, fileset, m_connected).kind);
    case ActionLabelRole: return text(filesetActionView(actionStatus, fileset, m_connected).label);
    case ActionEnabledRole: return filesetActionView(actionStatus, fileset, m_connected).enabled;
    case ActionSecondStyleRole: return filesetActionView(actionStatus, fileset, m_connected).secondStyle;
    case SplitActionsRole: {
        QVariantList entries;
        for (const SplitActionEntry &entry : getSplitActions(fileset, actionStatus, true)) {
            entries.append(QVariantMap{
                {QStringLiteral("kind"), entry.kind == SplitActionEntry::Kind::reinstall ? QStringLiteral("reinstall")
                                                                                           : QStringLiteral("goToAppStore")},
                {QStringLiteral("label"), text(entry.label)},
                {QStringLiteral("icon"), entry.icon},
            });
        }
        return entries;
    }
    // Takes what follows the first dot, so "a.b" gives "b" and a text without a dot gives an empty
    // string.
    case StatusNameRole: return filesetStatusText(status).section(QLatin1Char('.'), 1);
    default: return {};
    }
}

QHash<int, QByteArray> FilesetListModel::roleNames() const
{
    return {
        {RevisionIdRole, "revisionId"},
        {TitleRole, "title"},
        {CategoryNameRole, "categoryName"},
        {IconSourceRole, "iconSource"},
        {TypeRole, "filesetType"},
        {DescriptionRole, "plainDescription"},
        {RebootModeRole, "rebootMode"},
        {UpdateHintRole, "updateHint"},
        {EmphasisedRole, "emphasised"},
        {ProblemHintRole, "problemHint"},
        {ProblemTextRole, "problemText"},
        {ActionKindRole, "actionKind"},
        {ActionLabelRole, "actionLabel"},
        {ActionEnabledRole, "actionEnabled"},
        {ActionSecondStyleRole, "actionSecondStyle"},
        {SplitActionsRole, "splitActions"},
        {StatusNameRole, "statusName"},
    };
}

// Sorts a refresh of a row into nothing to announce, only status roles, or all roles. A role that
// reads a new field of the fileset needs that field in the comparison, or a change to it alone
// would not reach the views.
FilesetListModel::RowChange FilesetListModel::changeOf(const Row &row, const FilesetModel &b)
{
    const FilesetModel &a = row.fileset;
    const bool sameValues = a.filesetRevisionId == b.filesetRevisionId && a.title == b.title && a.type == b.type
        && a.iconText == b.iconText && a.categoryName == b.categoryName && a.description == b.description
        && a.rebootMode == b.rebootMode && a.installability == b.installability
        && a.uninstallability == b.uninstallability && a.updateAvailable == b.updateAvailable && a.isVpp == b.isVpp
        && a.itunesStoreUrl == b.itunesStoreUrl; // the icon's kind follows from its text
    if (!sameValues) {
        return RowChange::values;
    }
    // Both the status noted in the row and the one its old record reports now must equal the new
    // status. Checking the record alone would miss a status that moved on since the row was made.
    return row.shownStatus == b.status() && a.status() == b.status() ? RowChange::none : RowChange::status;
}

QList<FilesetModel> FilesetListModel::filesets() const
{
    QList<FilesetModel> result;
    result.reserve(m_rows.size());
    for (const Row &row : m_rows) {
        result.append(row.fileset);
    }
    return result;
}

void FilesetListModel::setFilesets(const QList<FilesetModel> &filesets)
{
    const int oldCount = count();
    QHash<qint64, FilesetStatus> droppedActions;
    // The stored statuses are emptied before any signal goes out, so views that read data() during
    // the update already get the derived status. The old ones are kept aside to find the rows that
    // looked different because of them.
    m_actionStatus.swap(droppedActions);

    // 1. Remove the rows whose fileset is gone (from the end, in runs).
    QSet<qint64> wanted;
    wanted.reserve(filesets.size());
    for (const FilesetModel &fileset : filesets) {
        wanted.insert(fileset.filesetRevisionId);
    }
    for (int row = count() - 1; row >= 0;) {
        if (wanted.contains(m_rows.at(row).fileset.filesetRevisionId)) {
            --row;
            continue;
        }
        // Extends the run upwards so that neighbours leave with one signal: if rows 1 and 2 of 0
        // to 3 are gone, row 2 is met first, first becomes 1, both are removed together and the
        // scan goes on at row 0.
        int first = row;
        while (first > 0 && !wanted.contains(m_rows.at(first - 1).fileset.filesetRevisionId)) {
            --first;
        }
        beginRemoveRows({}, first, row);
        m_rows.remove(first, row - first + 1);
        endRemoveRows();
        row = first - 1;
    }

    // 2. Walk the new order: move or insert each fileset into its place,
    // and update the rows whose shown values changed. Neighbouring changed
    // rows are announced as one range: a refresh that changes every card
    // costs the views one signal, not one per card.
    int changedFrom = -1;
    int changedTo = -1;
    RowChange rangeChange = RowChange::none;
    // Sends the collected range, if there is one, and clears it. An empty role list tells the
    // views that every role may have changed.
    const auto announceChanged = [&] {
        if (changedFrom >= 0) {
            emit dataChanged(index(changedFrom), index(changedTo),
                             rangeChange == RowChange::status ? statusRoles() : QList<int>{});
            changedFrom = changedTo = -1;
        }
    };
    const auto rowChanged = [&](int row, RowChange change) {
        // Only the next row with the same kind of change extends the range. Status changes in rows
        // 2, 3 and 4 make one signal; if row 3 changed its values instead, three signals go out.
        if (changedFrom >= 0 && row == changedTo + 1 && change == rangeChange) {
            changedTo = row;
            return;
        }
        announceChanged();
        changedFrom = changedTo = row;
        rangeChange = change;
    };
    // A fileset object replaces its row; the row's change is announced.
    const auto update = [&](int row, const FilesetModel &fileset) {
        RowChange change = changeOf(m_rows.at(row), fileset);
        // The record may be the same while the card still shows a dropped action status, such as a
        // request that was sent. Without this the views would keep showing it.
        if (change == RowChange::none && droppedActions.contains(fileset.filesetRevisionId)) {
            change = RowChange::status;
        }
        // The row is replaced even when nothing is announced, so that the model holds the new
        // record.
        m_rows[row] = Row(fileset);
        if (change != RowChange::none) {
            rowChanged(row, change);
        }
    };
    // Before each step the rows above target already match the new list. From A, B, C to C, A, D,
    // B: C moves from 2 to 0, A matches, D is inserted at 2 and B matches.
    for (int target = 0; target < filesets.size(); ++target) {
        const FilesetModel &fileset = filesets.at(target);
        const qint64 id = fileset.filesetRevisionId;
        if (target < count() && m_rows.at(target).fileset.filesetRevisionId == id) {
            update(target, fileset);
            continue;
        }
        // Rows move or arrive: announce the changes so far with their indexes.
        announceChanged();
        int current = -1;
        // Rows up to target need no look: those above are settled, and target itself was just
        // compared.
        for (int row = target + 1; row < count(); ++row) {
            if (m_rows.at(row).fileset.filesetRevisionId == id) {
                current = row;
                break;
            }
        }
        if (current < 0) {
            beginInsertRows({}, target, target);
            m_rows.insert(target, Row(fileset));
            endInsertRows();
            continue;
        }
        // The row always moves upwards, as current is greater than target. In that direction the
        // destination Qt expects and the final index are both target.
        beginMoveRows({}, current, current, {}, target);
        m_rows.move(current, target);
        endMoveRows();
        update(target, fileset);
    }
    announceChanged();
    // Compared with the count at the start, so a refresh that swaps two filesets for two others
    // emits nothing here.
    if (count() != oldCount) {
        emit countChanged();
    }
}

int FilesetListModel::rowOf(qint64 revisionId) const
{
    for (int row = 0; row < count(); ++row) {
        if (m_rows.at(row).fileset.filesetRevisionId == revisionId) {
            return row;
        }
    }
    return -1;
}

const FilesetModel *FilesetListModel::fileset(qint64 revisionId) const
{
    const int row = rowOf(revisionId);
    // The pointer leads into m_rows and must not be kept across a setFilesets call.
    return row < 0 ? nullptr : &m_rows.at(row).fileset;
}

void FilesetListModel::setActionStatus(qint64 revisionId, FilesetStatus status)
{
    // Stored even when the fileset has no row, so actionStatus() can still answer for one that is
    // not listed.
    m_actionStatus.insert(revisionId, status);
    const int row = rowOf(revisionId);
    if (row >= 0) {
        emit dataChanged(index(row), index(row));
    }
}

FilesetStatus FilesetListModel::actionStatus(qint64 revisionId) const
{
    const FilesetModel *row = fileset(revisionId);
    // With neither a stored status nor a row the answer is uninitialized, which installOrReinstall
    // takes as nothing to restore.
    return m_actionStatus.value(revisionId, row ? deriveActionStatus(*row) : FilesetStatus::uninitialized);
}

void FilesetListModel::setConnected(bool connected)
{
    if (connected == m_connected) {
        return;
    }
    m_connected = connected;
    if (count() > 0) {
        emit dataChanged(index(0), index(count() - 1), {ActionEnabledRole, ActionSecondStyleRole});
    }
}

void FilesetListModel::setTranslator(std::function<QString(const char *)> translate)
{
    // Sends no signal, so rows already on screen keep their texts until retranslate() is called.
    m_translate = std::move(translate);
}

void FilesetListModel::retranslate()
{
    if (count() > 0) {
        // Names the roles that data() passes through text(). The strings are translated at each
        // read, so announcing them is enough to refresh the views.
        emit dataChanged(index(0), index(count() - 1), {ProblemTextRole, ActionLabelRole, SplitActionsRole});
    }
}
