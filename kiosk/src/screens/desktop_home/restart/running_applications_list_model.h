/*
 * Declares the list model that shows the running programs in QML and forwards requests to quit one
 * or all of them. Lists arrive through the service's signal and are merged into the present rows,
 * from which the count and its text are derived.
 */
#pragma once

#include "services/running_applications_service.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

#include <memory>

// The rows of the running-programs list in the restart modal. It listens to
// the running-programs stream while it exists; after an error it keeps the
// last list.
class RunningApplicationsListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by the restart modal")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(QString countText READ countText NOTIFY countChanged)

public:
    // Starts above Qt::UserRole to keep clear of Qt's own roles.
    enum Role { NameRole = Qt::UserRole + 1, IconSourceRole, QuitToolTipRole };

    explicit RunningApplicationsListModel(RunningApplicationsService &service, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return static_cast<int>(m_applications.size()); }
    QString countText() const;

    Q_INVOKABLE void quit(int row);
    Q_INVOKABLE void quitAll();

signals:
    void countChanged();

private:
    void setApplications(const QList<RunningApplication> &applications);
    void removeRowsNotIn(const QList<RunningApplication> &applications);
    void placeAt(qsizetype row, const RunningApplication &application);

    // Not owned; it must outlive the model, which calls it for quit requests.
    RunningApplicationsService &m_service;
    // Held for the model's lifetime and released with it.
    std::unique_ptr<RunningApplicationsListening> m_listening;
    // In the order of the last list received; a view's row is an index into it.
    QList<RunningApplication> m_applications;
};
