#pragma once

#include "diagnostics/logging/prefix_logger.h"
#include "models/fileset_model.h"
#include "screens/desktop_home/catalogue/fileset_action_status.h"
#include "screens/screen_services.h"
#include "zpcld/link/cancel_token.h"
#include "zpcld/link/server_update.h"

#include <QCoro/QCoroTask>

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

// The fileset details page: fetches the fileset's details when first drawn
// and at every catalogue update, returns to the home screen when the
// fileset is gone or the device is locked, and derives everything the view
// shows (header, status badges, folded description, information row, the
// extra top-bar buttons).
class DesktopFilesetDetailsScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ScreenServices *services READ services WRITE setServices NOTIFY servicesChanged)
    Q_PROPERTY(qint64 filesetRevisionId READ filesetRevisionId WRITE setFilesetRevisionId NOTIFY servicesChanged)
    Q_PROPERTY(int crossFadeDuration MEMBER m_crossFadeDuration NOTIFY servicesChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool failed READ failed NOTIFY changed)
    Q_PROPERTY(bool hasDetails READ hasDetails NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString publisher READ publisher NOTIFY changed)
    Q_PROPERTY(QUrl iconSource READ iconSource NOTIFY changed)
    Q_PROPERTY(QString rebootIcon READ rebootIcon NOTIFY changed)
    Q_PROPERTY(QString rebootText READ rebootText NOTIFY changed)
    Q_PROPERTY(QVariantList badges READ badges NOTIFY changed)
    Q_PROPERTY(bool hasDescription READ hasDescription NOTIFY changed)
    Q_PROPERTY(bool descriptionIsHtml READ descriptionIsHtml NOTIFY changed)
    Q_PROPERTY(bool descriptionIsLong READ descriptionIsLong NOTIFY changed)
    Q_PROPERTY(QString fullDescription READ fullDescription NOTIFY changed)
    Q_PROPERTY(QString foldedDescription READ foldedDescription NOTIFY changed)
    Q_PROPERTY(bool expanded READ expanded NOTIFY expandedChanged)
    // Follows both the description and the reader's choice.
    Q_PROPERTY(bool showFolded READ showFolded NOTIFY changed)
    Q_PROPERTY(QVariantList informationItems READ informationItems NOTIFY changed)
    Q_PROPERTY(bool showReinstall READ showReinstall NOTIFY changed)
    Q_PROPERTY(bool showAppStore READ showAppStore NOTIFY changed)
    Q_PROPERTY(QString actionKind READ actionKind NOTIFY actionChanged)
    Q_PROPERTY(QString actionLabel READ actionLabel NOTIFY actionChanged)
    Q_PROPERTY(bool actionEnabled READ actionEnabled NOTIFY actionChanged)
    Q_PROPERTY(bool actionSecondStyle READ actionSecondStyle NOTIFY actionChanged)

public:
    explicit DesktopFilesetDetailsScreenState(QObject *parent = nullptr);
    ~DesktopFilesetDetailsScreenState() override;

    ScreenServices *services() const { return m_services; }
    void setServices(ScreenServices *services);
    qint64 filesetRevisionId() const { return m_revisionId; }
    void setFilesetRevisionId(qint64 revisionId);

    // After the first frame: subscribe to updates and run the first fetch.
    // Only the first call counts.
    Q_INVOKABLE void start();
    QCoro::Task<> fetchFilesetDetails();

    Q_INVOKABLE void back();
    Q_INVOKABLE void reinstall();
    Q_INVOKABLE void goToAppStore();
    // A link tapped in the description: only web addresses are opened.
    Q_INVOKABLE void openLink(const QString &url);
    Q_INVOKABLE void toggleExpanded();

    bool loading() const { return m_loading; }
    bool failed() const { return m_failed; }
    bool hasDetails() const { return m_details.has_value(); }
    const std::optional<FilesetDetailsModel> &details() const { return m_details; }
    QString title() const;
    QString publisher() const;
    QUrl iconSource() const;
    QString rebootIcon() const;
    QString rebootText() const;
    QVariantList badges() const;
    QString description() const { return m_details ? m_details->description : QString(); }
    bool hasDescription() const { return !description().isEmpty(); }
    bool descriptionIsHtml() const;
    bool descriptionIsLong() const;
    QString fullDescription() const;
    QString foldedDescription() const;
    bool expanded() const { return m_expanded; }
    bool showFolded() const { return descriptionIsLong() && !m_expanded; }
    QVariantList informationItems() const;
    bool showReinstall() const;
    bool showAppStore() const;
    // The action area: what the fileset's main action button shows (no
    // split button on this page). The home screen runs the actions and
    // keeps their requesting state.
    QString actionKind() const;
    QString actionLabel() const;
    bool actionEnabled() const;
    bool actionSecondStyle() const;

signals:
    void servicesChanged();
    void changed();
    void expandedChanged();
    void actionChanged();
    // A fetch ended and the page shows its outcome.
    void fetchFinished();

private:
    // The catalogue on show is the last one received, without the daemon.
    bool readOnly() const;
    void onUpdate(ServerUpdate update);
    QString text(const char *english) const;
    void redirectHome();
    std::optional<FilesetActionView> actionView() const;

    QPointer<ScreenServices> m_services;
    qint64 m_revisionId = -1;
    int m_crossFadeDuration = 100;
    PrefixLogger m_log;
    CancelTokenPtr m_cancelToken;
    bool m_started = false;
    bool m_loading = true;
    bool m_failed = false;
    bool m_expanded = false;
    std::optional<FilesetDetailsModel> m_details;
};
