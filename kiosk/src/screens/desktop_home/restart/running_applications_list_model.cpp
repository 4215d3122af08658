#include "screens/desktop_home/restart/running_applications_list_model.h"

#include <QCoreApplication>

RunningApplicationsListModel::RunningApplicationsListModel(RunningApplicationsService &service, QObject *parent)
    : QAbstractListModel(parent)
    , m_service(service)
{
    connect(&m_service, &RunningApplicationsService::applicationsChanged, this,
            &RunningApplicationsListModel::setApplications);
    m_listening = std::make_unique<RunningApplicationsListening>(m_service);
}

int RunningApplicationsListModel::rowCount(const QModelIndex &parent) const
{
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
        if (!application.icon) {
            return QString();
        }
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
    if (count() == 1) {
        return QCoreApplication::translate("Kiosk", QT_TRANSLATE_NOOP("Kiosk", "1 application is running"));
    }
    return QCoreApplication::translate("Kiosk", QT_TRANSLATE_NOOP("Kiosk", "{N} applications are running"))
        .replace(QStringLiteral("{N}"), QString::number(count()));
}

void RunningApplicationsListModel::quit(int row)
{
    if (row >= 0 && row < count()) {
        m_service.quit(m_applications.at(row));
    }
}

void RunningApplicationsListModel::quitAll()
{
    m_service.quitAll();
}

void RunningApplicationsListModel::setApplications(const QList<RunningApplication> &applications)
{
    const bool countDiffers = applications.size() != m_applications.size();
    beginResetModel();
    m_applications = applications;
    endResetModel();
    if (countDiffers) {
        emit countChanged();
    }
}
