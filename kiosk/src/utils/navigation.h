#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

// A route of the navigator: its name and what it shows (a QML component
// with its initial properties). The first route is the home screen.
struct NavigatorRoute {
    QString name;
    QUrl component;
    QVariantMap properties;
    bool modal = false;
};

// The application's one navigator: a stack of named routes that QML draws
// (pages below, modal dialogs above). Screens and dialogs push and pop
// routes; routePushed/routePopped are the route observer.
class Navigator : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("given by the application")
    Q_PROPERTY(int depth READ depth NOTIFY routesChanged)
    Q_PROPERTY(QStringList routeNames READ routeNames NOTIFY routesChanged)

public:
    explicit Navigator(QObject *parent = nullptr);

    Q_INVOKABLE void push(const QString &name, const QUrl &component = {}, const QVariantMap &properties = {},
                          bool modal = false);
    Q_INVOKABLE bool pop();
    Q_INVOKABLE QUrl componentAt(int index) const;
    Q_INVOKABLE QVariantMap propertiesAt(int index) const;
    Q_INVOKABLE bool isModalAt(int index) const;

    int depth() const { return static_cast<int>(m_routes.size()); }
    QStringList routeNames() const;

signals:
    void routesChanged();
    void routePushed(const QString &name);
    void routePopped(const QString &name);

private:
    QList<NavigatorRoute> m_routes;
};

// The name of the top-most route, or none without a navigator or routes.
std::optional<QString> getCurrentRoute(const Navigator *navigator);

// Pops routes until the top route is "lockedDeviceModalRoute" or the first
// route (the home screen).
void redirectToHomeScreen(Navigator *navigator);

// The kiosk always uses the desktop layout.
bool getIsPhone();
