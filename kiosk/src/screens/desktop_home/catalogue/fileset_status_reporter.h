#pragma once

#include "models/fileset_model.h"
#include "utils/snack_bar_queue.h"

#include <QObject>
#include <QPointer>
#include <QVariantMap>

#include <functional>

class Navigator;
class ServerApi;

// Turns a fileset's report flag into exactly one visible report: a
// transient message for a success or a plain failure, a dialog for
// app-store, enrolment and unknown errors. Keeps the count of open report
// dialogs: a second dialog does not darken the screen further.
class FilesetStatusReporter : public QObject {
    Q_OBJECT

public:
    using Translate = std::function<QString(const char *)>;

    FilesetStatusReporter(ServerApi &api, Navigator &navigator, SnackBarQueue &snackBars, Translate translate,
                          QObject *parent = nullptr);

    void reportFilesetStatus(const FilesetModelBase &fileset);
    int openReportDialogs() const { return m_openDialogs; }

    // The texts of the messages, for the catalogue's three languages.
    static QString reportText(const FilesetModelBase &fileset, const Translate &translate);

private:
    void openDialog(const FilesetModelBase &fileset, bool licenceDialog, bool retryAction);

    ServerApi &m_api;
    QPointer<Navigator> m_navigator;
    SnackBarQueue &m_snackBars;
    Translate m_translate;
    int m_openDialogs = 0;
};

// The properties of the installation dialogs' views for a fileset.
QVariantMap installationDialogProperties(const FilesetModelBase &fileset, const std::function<QString(const char *)> &translate);
// Where a fileset's icon is shown from: the received-icon image provider for
// its bytes, its web address, or empty (the placeholder).
QString filesetIconSource(const FilesetModelBase &fileset);
