#pragma once

#include "models/fileset_model.h"

#include <QAbstractListModel>
#include <QHash>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

// The cards of the grid. setFilesets() updates the rows in place, keyed by
// filesetRevisionId: a fileset whose shown values changed changes its own
// row only; new ones are inserted, vanished ones removed, moved ones moved.
// Each row also carries the action status its action area set while a
// request runs; a new fileset object for the row clears it.
class FilesetListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the home screen state")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        RevisionIdRole = Qt::UserRole + 1,
        TitleRole,
        CategoryNameRole,
        IconSourceRole,
        TypeRole,
        DescriptionRole,
        RebootModeRole,      // "", "soft", "hard"
        UpdateHintRole,
        EmphasisedRole,      // a not-installed update
        ProblemHintRole,     // "", "error", "information"
        ProblemTextRole,
        ActionKindRole,      // "install", "uninstall", "requesting", "requested", "uninstalling"
        ActionLabelRole,
        ActionEnabledRole,
        ActionSecondStyleRole,
        SplitActionsRole,    // list of {kind, label, icon}
        StatusNameRole,
    };

    explicit FilesetListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setFilesets(const QList<FilesetModel> &filesets);
    QList<FilesetModel> filesets() const;
    int count() const { return static_cast<int>(m_rows.size()); }
    int rowOf(qint64 revisionId) const;
    const FilesetModel *fileset(qint64 revisionId) const;

    // The action status a request sets; cleared by the next setFilesets.
    void setActionStatus(qint64 revisionId, FilesetStatus status);
    FilesetStatus actionStatus(qint64 revisionId) const;
    void setConnected(bool connected);
    // Recomputes the text roles after a language change.
    void setTranslator(std::function<QString(const char *)> translate);
    // The translator speaks another language: every row's texts are due.
    void retranslate();

signals:
    void countChanged();

private:
    struct Row {
        explicit Row(const FilesetModel &model)
            : fileset(model)
            , shownStatus(model.status())
        {
        }
        FilesetModel fileset;
        FilesetStatus shownStatus; // the shared status object changes in place
        mutable std::optional<QString> plainDescription;
    };
    // What a new fileset object changes of its row's shown values: nothing,
    // only what follows the status (and the action status), or more.
    enum class RowChange { none, status, values };
    static RowChange changeOf(const Row &row, const FilesetModel &b);
    QString text(const char *english) const;

    QList<Row> m_rows;
    QHash<qint64, FilesetStatus> m_actionStatus;
    bool m_connected = false;
    std::function<QString(const char *)> m_translate;
};
