/*
 * Runs the home screen against a simulated daemon and records what it does to the outside: snack
 * bar texts, tray visibility changes and opened URLs. The constructor loads the daemon state,
 * fills the services, connects the recorder, and only then initialises the link and starts the
 * screen. The accessors below it read the fileset model and the top of the navigation stack, so
 * tests can check results without touching the user interface.
 */
#pragma once

#include "navigation/dialog_handle.h"
#include "navigation/navigation.h"
#include "screens/check_connection.h"
#include "screens/desktop_home/desktop_home_screen_state.h"
#include "screens/desktop_home/dialogs/locked_device_modal_state.h"
#include "zpcld/link_fixture.h"

#include <QJsonArray>
#include <QtTest>

// A started home screen state on a kiosk link to a simulated daemon, with
// short timings. Categories: 1 Office > 11 Documents; 2 Tools.
struct HomeFixture {
    LinkFixture link;
    Navigator navigator;
    // Declared after link and navigator so that it is destroyed before them; the services it is
    // started with hold pointers to both.
    DesktopHomeScreenState home;
    QStringList messages;
    QList<bool> trayVisibility;
    QStringList openedUrls;

    static QJsonObject filesetWith(int id, const QString &status, const QString &title, int categoryId,
                                   const QString &type = QStringLiteral("TypeNormalFileset"))
    {
        QJsonObject fileset = filesetJson(id, status, title);
        // QJsonObject values are copies, so the edited kioskInfo has to be inserted back below or
        // the changes would be lost.
        QJsonObject info = fileset.value(QStringLiteral("kioskInfo")).toObject();
        info.insert(QStringLiteral("categoryId"), categoryId);
        info.insert(QStringLiteral("filesetType"), type);
        fileset.insert(QStringLiteral("kioskInfo"), info);
        fileset.insert(QStringLiteral("uninstallability"), QStringLiteral("Uninstallable"));
        return fileset;
    }

    static QJsonObject catalogue()
    {
        // In this order the titles run beta, Alpha, Zeta, Gamma++, so a sorted list differs from
        // the order sent. Ignoring case gives Alpha, beta, Gamma++, Zeta; a case-sensitive sort
        // would put beta last.
        QJsonObject state = stateJson({
            filesetWith(1, QStringLiteral("INSTALLED"), QStringLiteral("beta"), 11),
            filesetWith(2, QStringLiteral("NOT_INSTALLED"), QStringLiteral("Alpha"), 2),
            filesetWith(3, QStringLiteral("NOT_INSTALLED"), QStringLiteral("Zeta"), 2, QStringLiteral("TypeOSUpdate")),
            filesetWith(4, QStringLiteral("NOT_INSTALLED"), QStringLiteral("Gamma++"), 1),
        });
        // Office holds fileset 4 directly and fileset 1 through Documents, Tools holds 2 and 3,
        // and no fileset refers to category 3.
        state.insert(QStringLiteral("categoryResponse"),
                     QJsonObject{{QStringLiteral("categories"),
                                  QJsonArray{QJsonObject{{"id", 1}, {"parentId", 0}, {"name", "Office"}},
                                             QJsonObject{{"id", 11}, {"parentId", 1}, {"name", "Documents"}},
                                             QJsonObject{{"id", 2}, {"parentId", 0}, {"name", "Tools"}},
                                             QJsonObject{{"id", 3}, {"parentId", 0}, {"name", "Unused"}}}}});
        return state;
    }

    // adjust: changes the screen's services before it starts.
    explicit HomeFixture(const QJsonObject &state = catalogue(), HomeSessionHooks *sessionHooks = nullptr,
                         const std::function<void(DesktopHomeScreenState::Services &)> &adjust = {})
    {
        // Set before link.api->init() below, so the simulated daemon already has this state when
        // the link comes up.
        link.sim.setState(state);
        navigator.push(QStringLiteral("/"));
        DesktopHomeScreenState::Services services;
        services.serverApi = link.api.get();
        services.navigator = &navigator;
        services.setTrayVisible = [this](bool visible) { trayVisibility.append(visible); };
        services.openUrl = [this](const QString &url) { openedUrls.append(url); };
        services.timing.searchDebounce = std::chrono::milliseconds(20);
        services.timing.snackBars.success = std::chrono::milliseconds(20);
        services.timing.snackBars.error = std::chrono::milliseconds(20);
        services.timing.invitationCheck = std::chrono::milliseconds(20);
        services.sessionHooks = sessionHooks;
        // Runs after the defaults above, so it can replace the timings, callbacks or hooks. The
        // two page URLs are assigned afterwards, so a value it gives them is overwritten.
        if (adjust) {
            adjust(services);
        }
        services.detailsPage = QUrl(QStringLiteral("qrc:/details.qml"));
        services.informationPage = QUrl(QStringLiteral("qrc:/information.qml"));
        // Connected before the screen starts, so messages shown during start-up are recorded too.
        QObject::connect(home.snackBars(), &SnackBarQueue::shown, &home,
                         [this](const QString &text, SnackBarType) { messages.append(text); });
        link.api->init();
        home.start(services);
        home.firstFrameDrawn();
    }

    QStringList titles() const
    {
        QStringList result;
        // filesetModel() is reached through a non-const object, hence the cast; the model is only
        // read here.
        const FilesetListModel &model = *const_cast<DesktopHomeScreenState &>(home).filesetModel();
        for (int row = 0; row < model.rowCount(); ++row) {
            result.append(model.data(model.index(row), FilesetListModel::TitleRole).toString());
        }
        return result;
    }

    QString actionKind(qint64 id)
    {
        // The row is looked up by id on each call, so the result does not depend on how the list
        // is currently sorted.
        FilesetListModel &model = *home.filesetModel();
        return model.data(model.index(model.rowOf(id)), FilesetListModel::ActionKindRole).toString();
    }

    QString topRoute() const { return getCurrentRoute(&navigator).value_or(QString()); }
    // Stack positions count from 0, so with a depth of 2 the top entry is at 1.
    QVariantMap topProperties() const { return navigator.propertiesAt(navigator.depth() - 1); }
    // Gives a null pointer when the top entry has no "dialog" property, so check it before use.
    DialogHandle *topDialog() const { return topProperties().value(QStringLiteral("dialog")).value<DialogHandle *>(); }
};
