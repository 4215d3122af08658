#pragma once

#include "diagnostics/logging/prefix_logger.h"
#include "models/fileset_model.h"
#include "screens/desktop_home/catalogue/fileset_status_reporter.h"

#include <QCoro/QCoroTask>

#include <QObject>
#include <QPointer>
#include <QVariant>

#include <functional>
#include <memory>

class CatalogueState;
class Navigator;
class ServerApi;
class SnackBarQueue;

// The fileset actions of the home screen and of the pages above it: install,
// reinstall and uninstall (after a confirmation), each with the card's
// statuses and messages around the request, and the reports of finished
// installations. A fileset is named from the whole catalogue, also where a
// search or filter hides it from the grid.
class FilesetActions : public QObject {
    Q_OBJECT

public:
    using Translate = std::function<QString(const char *)>;

    // Everything the actions need; all of it outlives them.
    struct Services {
        ServerApi *serverApi = nullptr;
        Navigator *navigator = nullptr;
        Translate translate;
        std::function<void(const QString &url)> openUrl;
        // The confirmation dialog's "home": the screen state it asks for the
        // connection before it closes.
        QVariant confirmationHome;
    };

    FilesetActions(CatalogueState &catalogue, SnackBarQueue &snackBars, QObject *parent = nullptr);

    // Without a daemon link or a navigator every action does nothing.
    void setUp(Services services);

    void install(qint64 revisionId);
    void reinstall(qint64 revisionId);
    void uninstall(qint64 revisionId);
    // kind: "reinstall", or "goToAppStore" to open the fileset's store page.
    void splitAction(qint64 revisionId, const QString &kind);
    // Reports each fileset of the catalogue whose report is due.
    void reportStatuses();
    FilesetStatusReporter *reporter() const { return m_reporter.get(); }

signals:
    // A request found the device locked or missing.
    void deviceLocked();

private:
    enum class InstallMode { install, reinstall };
    // One install, reinstall or uninstall request with the card's statuses
    // and messages around it.
    struct FilesetRequest {
        enum class Kind { install, reinstall, uninstall };
        Kind kind;
        FilesetStatus sentStatus;
        FilesetStatus failedStatus;
        FilesetStatus acceptedStatus;
        QString logText;
        const char *failedMessage;
        const char *acceptedMessage;
    };

    void runAction(const std::function<void()> &action);
    QCoro::Task<> installOrReinstall(qint64 revisionId, InstallMode mode);
    QCoro::Task<> confirmAndUninstall(qint64 revisionId);
    QCoro::Task<> sendFilesetRequest(qint64 revisionId, QString title, FilesetRequest request);
    QString titleOf(qint64 revisionId) const;
    QString text(const char *english) const;

    CatalogueState &m_catalogue;
    SnackBarQueue &m_snackBars;
    Services m_services;
    QPointer<Navigator> m_navigator;
    PrefixLogger m_log;
    std::unique_ptr<FilesetStatusReporter> m_reporter;
};
