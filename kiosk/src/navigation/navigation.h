#pragma once

#include <QAbstractListModel>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

// A route of the navigator: its name and what it shows (a QML component
// with its initial properties). Each route gets an id of its own, so that
// whoever pushed it can remove exactly that route later.
struct NavigatorRoute {
    int id = 0;
    QString name;
    QUrl component;
    QVariantMap properties;
    bool modal = false;
};

// The application's one navigator: a stack of named routes that QML draws
// (pages below, modal dialogs above). The first route is the home screen.
// Screens and dialogs push and pop routes; routePushed/routePopped are the
// route observer. As a list model (one row per route) it lets the view
// create and destroy only the routes that come and go.
class Navigator : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("given by the application")
    Q_PROPERTY(int depth READ depth NOTIFY routesChanged)
    Q_PROPERTY(QStringList routeNames READ routeNames NOTIFY routesChanged)

public:
    enum Role {
        RouteIdRole = Qt::UserRole + 1,
        RouteNameRole,
        RouteComponentRole,
        RoutePropertiesRole,
        RouteModalRole,
    };

    explicit Navigator(QObject *parent = nullptr);

    // Returns the new route's id.
    Q_INVOKABLE int push(const QString &name, const QUrl &component = {}, const QVariantMap &properties = {},
                         bool modal = false);
    Q_INVOKABLE bool pop();
    // Removes the route with this id wherever it stands; false when it is
    // gone already.
    Q_INVOKABLE bool remove(int routeId);
    Q_INVOKABLE QUrl componentAt(int index) const;
    Q_INVOKABLE QVariantMap propertiesAt(int index) const;
    Q_INVOKABLE bool isModalAt(int index) const;
    bool contains(int routeId) const { return indexOf(routeId) >= 0; }
    int indexOf(int routeId) const;

    int depth() const { return static_cast<int>(m_routes.size()); }
    QStringList routeNames() const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void routesChanged();
    void routePushed(const QString &name);
    void routePopped(const QString &name);

private:
    void removeAt(int index);

    QList<NavigatorRoute> m_routes;
    int m_nextId = 1;
};

// The name of the top-most route, or none without a navigator or routes.
std::optional<QString> getCurrentRoute(const Navigator *navigator);

// Pops routes until the top route is "lockedDeviceModalRoute" or the first
// route (the home screen).
void redirectToHomeScreen(Navigator *navigator);

// The kiosk always uses the desktop layout.
bool getIsPhone();
