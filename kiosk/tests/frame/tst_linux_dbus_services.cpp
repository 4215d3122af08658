/*
 * Runs the kiosk's Linux services for colour scheme, notifications and user switching against fake
 * servers on a message bus private to each test. A fake registers its object and then its
 * well-known name on one connection, and the service under test gets a second connection, so calls
 * and signals really cross the bus. Answers arrive only while events are processed, hence the
 * waiting on coroutines and the polling checks. The fake has to be registered before the service
 * is created or started, because that is when the first question may go out. Tests that register
 * no fake cover a desktop lacking the service.
 */
#include "log_capture.h"
#include "private_bus.h"
#include "services/linux/freedesktop_notifications_service.h"
#include "services/linux/logind_session_watch.h"
#include "services/linux/portal_colour_scheme.h"

#include <QCoro/QCoroTask>

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QSignalSpy>
#include <QTest>

// The desktop's notification service, as far as the kiosk uses it.
class FakeNotificationServer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    // A QDBusConnection is a handle to a shared connection. The copy therefore sends its signals
    // over the connection that owns the service name, as a real notification service would.
    explicit FakeNotificationServer(QDBusConnection bus)
        : m_bus(std::move(bus))
    {
    }

    // What the tests look at in a Notify call. Application name, icon, hints and timeout are
    // dropped.
    struct Shown {
        uint id;
        QString summary;
        QString body;
        QStringList actions;
    };
    // A log of calls, not a picture of the screen: entries stay after a toast is closed, and a
    // replacement adds another entry with the same id.
    QList<Shown> shown;
    QList<uint> closed;
    // Without "body-markup" this is a service that shows the body as plain text. A test that wants
    // the other kind changes the list before the first toast.
    QStringList capabilities{QStringLiteral("actions")};

    void click(uint id) { emitSignal(QStringLiteral("ActionInvoked"), {id, QStringLiteral("default")}); }
    // The literal is unsigned because the signal carries two unsigned 32-bit numbers. A plain int
    // would give the message another signature.
    void dismiss(uint id) { emitSignal(QStringLiteral("NotificationClosed"), {id, 2u}); }

public slots:
    // Qt derives the D-Bus signature from the slot's name, parameter types and return type, so the
    // unused parameters have to stay for a caller's message to match.
    uint Notify(const QString &, uint replacesId, const QString &, const QString &summary, const QString &body,
                const QStringList &actions, const QVariantMap &, int)
    {
        // A replacement keeps the id it names, and 0 asks for a new one. Two new toasts in a row
        // get 41 and 42.
        const uint id = replacesId ? replacesId : m_nextId++;
        shown.append({id, summary, body, actions});
        return id;
    }
    // Only notes the request and sends no NotificationClosed back. A toast the kiosk cancels must
    // therefore leave its list without help from the server.
    void CloseNotification(uint id) { closed.append(id); }
    QStringList GetCapabilities() { return capabilities; }

private:
    // The signal is built by hand, since only the slots are exported on the bus. Path and
    // interface have to be those the object is registered under, or a listener's match would not
    // catch it.
    void emitSignal(const QString &name, const QVariantList &arguments)
    {
        QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/Notifications"),
                                                         QStringLiteral("org.freedesktop.Notifications"), name);
        signal.setArguments(arguments);
        m_bus.send(signal);
    }

    QDBusConnection m_bus;
    // Lies well away from the message ids 7 and 9 of the tests, so a service id handed on in place
    // of a message id is noticed.
    uint m_nextId = 41;
};

// The desktop portal's settings, as far as the colour scheme goes.
class FakePortalSettings : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

public:
    explicit FakePortalSettings(QDBusConnection bus, uint scheme)
        : m_bus(std::move(bus))
        , m_scheme(scheme)
    {
    }

    void change(const QString &group, const QString &key, uint scheme)
    {
        m_scheme = scheme;
        QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/portal/desktop"),
                                                         QStringLiteral("org.freedesktop.portal.Settings"),
                                                         QStringLiteral("SettingChanged"));
        // The signal wraps the value in one variant, whereas Read wraps it in two. The reader has
        // to unpack both forms.
        signal.setArguments({group, key, QVariant::fromValue(QDBusVariant(scheme))});
        m_bus.send(signal);
    }

public slots:
    // The portal answers a variant holding the value's variant.
    QDBusVariant Read(const QString &group, const QString &key)
    {
        // Another setting is answered with an empty string in the same double wrapping, not with
        // an error.
        if (group != QStringLiteral("org.freedesktop.appearance") || key != QStringLiteral("color-scheme")) {
            return QDBusVariant(QVariant::fromValue(QDBusVariant(QString())));
        }
        return QDBusVariant(QVariant::fromValue(QDBusVariant(m_scheme)));
    }

private:
    QDBusConnection m_bus;
    uint m_scheme;
};

// logind's manager and one session.
class FakeLoginManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")

public slots:
    // Gives the same session for any process id. It is the path setSessionActive() sends from, so
    // both have to change together.
    QDBusObjectPath GetSessionByPID(uint) { return QDBusObjectPath(QStringLiteral("/org/freedesktop/login1/session/_32")); }
};

namespace {

// Sends the standard PropertiesChanged signal: interface name, changed properties, and a list of
// invalidated ones, empty here but part of the signature. The bus passed in should be the
// connection that owns the logind name, so that the signal comes from the expected sender.
void setSessionActive(QDBusConnection &bus, bool active)
{
    QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/login1/session/_32"),
                                                     QStringLiteral("org.freedesktop.DBus.Properties"),
                                                     QStringLiteral("PropertiesChanged"));
    signal << QStringLiteral("org.freedesktop.login1.Session") << QVariantMap{{QStringLiteral("Active"), active}}
           << QStringList();
    bus.send(signal);
}

} // namespace

class TestLinuxDbusServices : public QObject {
    Q_OBJECT

private slots:
    void colourSchemeFromThePortal()
    {
        PrivateBus bus;
        QVERIFY(bus.isRunning());
        QDBusConnection portalBus = bus.connect(QStringLiteral("portal"));
        // Starts with scheme 1, which has to read as dark. Further down 2 reads as light and 0 as
        // no opinion.
        FakePortalSettings portal(portalBus, 1);
        QVERIFY(portalBus.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), &portal,
                                         QDBusConnection::ExportAllSlots));
        QVERIFY(portalBus.registerService(QStringLiteral("org.freedesktop.portal.Desktop")));

        PortalColourScheme scheme(bus.connect(QStringLiteral("kiosk")));
        // Connecting the spy after the construction is early enough: the reply is delivered by the
        // event loop, which first runs in the polling check below.
        QSignalSpy changed(&scheme, &SystemColourScheme::changed);
        // Until the portal answers, no opinion; the answer is a change.
        QCOMPARE(scheme.prefersDark(), std::nullopt);
        QTRY_COMPARE(changed.size(), 1);
        QCOMPARE(scheme.prefersDark(), std::optional(true));

        const QString appearance = QStringLiteral("org.freedesktop.appearance");
        const QString colorScheme = QStringLiteral("color-scheme");
        portal.change(appearance, colorScheme, 2);
        QTRY_COMPARE(scheme.prefersDark(), std::optional(false));

        // No preference: the next source decides.
        portal.change(appearance, colorScheme, 0);
        QTRY_COMPARE(scheme.prefersDark(), std::nullopt);
        // Other settings change nothing.
        changed.clear();
        portal.change(QStringLiteral("org.gnome.desktop.interface"), colorScheme, 1);
        portal.change(appearance, QStringLiteral("accent-color"), 1);
        // D-Bus keeps the order of one sender's messages, so this change arrives after the two for
        // other settings. Of the three, one change is expected to be reported.
        portal.change(appearance, colorScheme, 1);
        QTRY_COMPARE(scheme.prefersDark(), std::optional(true));
        QCOMPARE(changed.size(), 1);
    }

    void noPortalMeansNoOpinion()
    {
        PrivateBus bus;
        QVERIFY(bus.isRunning());
        const PortalColourScheme scheme(bus.connect(QStringLiteral("kiosk")));
        // Nobody owns the portal's name on this bus, so the question ends in an error reply. The
        // wait lets it arrive, and the opinion must still be empty afterwards.
        QTest::qWait(200); // the failed question
        QCOMPARE(scheme.prefersDark(), std::nullopt);
    }

    void toastsThroughTheNotificationService()
    {
        PrivateBus bus;
        QVERIFY(bus.isRunning());
        QDBusConnection serverBus = bus.connect(QStringLiteral("desktop"));
        FakeNotificationServer server(serverBus);
        QVERIFY(serverBus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &server,
                                         QDBusConnection::ExportAllSlots));
        QVERIFY(serverBus.registerService(QStringLiteral("org.freedesktop.Notifications")));

        NativeChannel channel;
        FreedesktopNotificationsService toasts(bus.connect(QStringLiteral("kiosk")), channel,
                                               QStringLiteral("Zephrin Kiosk"));
        QList<int> opened;
        toasts.init([&opened](int messageId) { opened.append(messageId); });

        // Waiting for each toast in turn fixes the order in the server's log: message 7 comes
        // first and gets id 41, message 9 second with id 42.
        QCoro::waitFor(toasts.showNotification(7, QStringLiteral("Admin"), QStringLiteral("Please restart")));
        QCoro::waitFor(toasts.showNotification(9, QStringLiteral("Admin"), QStringLiteral("New software")));
        QCOMPARE(server.shown.size(), 2);
        QCOMPARE(server.shown.at(0).summary, QStringLiteral("Admin"));
        QCOMPARE(server.shown.at(0).body, QStringLiteral("Please restart"));
        // "default" is the action a notification service invokes when the toast itself is clicked.
        // Without it in the list, clicks would not be reported.
        QVERIFY(server.shown.at(0).actions.contains(QStringLiteral("default")));
        // The list holds the kiosk's message ids, not the ids 41 and 42 the server gave out.
        QCOMPARE(QCoro::waitFor(toasts.getActiveNotifications()), QList<int>({7, 9}));

        // A click raises "emitNotificationOpened" with the kiosk's message id.
        server.click(server.shown.at(1).id);
        QTRY_COMPARE(opened, QList<int>{9});

        // Toasts the desktop closed, or the kiosk cancelled, are no longer shown.
        server.dismiss(server.shown.at(1).id);
        // The closing travels as a signal, so the list is asked again until 9 is gone. Message 7
        // must stay.
        QTRY_COMPARE(QCoro::waitFor(toasts.getActiveNotifications()), QList<int>{7});
        QCoro::waitFor(toasts.cancelNotification(7));
        // Cancelling goes the other way round: message 7 has to reach the server as id 41.
        QCOMPARE(server.closed, QList<uint>{server.shown.at(0).id});
        QCOMPARE(QCoro::waitFor(toasts.getActiveNotifications()), QList<int>());

        // A click on a toast the kiosk does not know does nothing.
        server.click(999);
        // Nothing is expected to happen, so there is no state to poll for. The short wait gives
        // the signal time to arrive before the list is compared.
        QTest::qWait(50);
        QCOMPARE(opened, QList<int>{9});
    }

    void bodyIsEscapedWhereTheServiceReadsMarkup_data()
    {
        QTest::addColumn<QStringList>("capabilities");
        QTest::addColumn<QString>("shownBody");
        // Holds tags, a quoted attribute and an ampersand, so each kind of character that needs
        // escaping occurs.
        const QString received = QStringLiteral("<b>Restart</b> <img src=\"http://x.test/a.png\"/> & go");
        // A service that does not announce markup shows the text as it is. Escaping here would put
        // entities such as &lt; on the screen.
        QTest::newRow("plain text service") << QStringList{QStringLiteral("actions")} << received;
        QTest::newRow("markup service") << QStringList{QStringLiteral("actions"), QStringLiteral("body-markup")}
                                        << QStringLiteral("&lt;b&gt;Restart&lt;/b&gt; &lt;img src=&quot;http://x.test/a.png&quot;/&gt; &amp; go");
    }

    void bodyIsEscapedWhereTheServiceReadsMarkup()
    {
        QFETCH(QStringList, capabilities);
        QFETCH(QString, shownBody);
        PrivateBus bus;
        QVERIFY(bus.isRunning());
        QDBusConnection serverBus = bus.connect(QStringLiteral("desktop"));
        FakeNotificationServer server(serverBus);
        // Set before the service is registered, so the kiosk cannot see the default list first.
        server.capabilities = capabilities;
        QVERIFY(serverBus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &server,
                                         QDBusConnection::ExportAllSlots));
        QVERIFY(serverBus.registerService(QStringLiteral("org.freedesktop.Notifications")));
        NativeChannel channel;
        FreedesktopNotificationsService toasts(bus.connect(QStringLiteral("kiosk")), channel, QStringLiteral("Kiosk"));

        const QString title = QStringLiteral("<i>Admin</i>");
        QCoro::waitFor(toasts.showNotification(1, title, QStringLiteral("<b>Restart</b> <img src=\"http://x.test/a.png\"/> & go")));
        // The same body once more: the second toast must be treated like the first, whether the
        // capabilities are remembered or asked again.
        QCoro::waitFor(toasts.showNotification(2, title, QStringLiteral("<b>Restart</b> <img src=\"http://x.test/a.png\"/> & go")));
        QCOMPARE(server.shown.size(), 2);
        for (const FakeNotificationServer::Shown &shown : std::as_const(server.shown)) {
            QCOMPARE(shown.summary, title); // the summary is plain text by definition
            QCOMPARE(shown.body, shownBody);
        }
    }

    void failedCallsAreLoggedAndIgnored()
    {
        PrivateBus bus;
        QVERIFY(bus.isRunning());
        NativeChannel channel;
        FreedesktopNotificationsService toasts(bus.connect(QStringLiteral("kiosk")), channel, QStringLiteral("Kiosk"));
        LogCapture log;
        // No notification service exists on this bus. The coroutine still has to finish normally
        // and leave one severe log line, and the toast that failed must not be listed as active.
        QCoro::waitFor(toasts.showNotification(1, QStringLiteral("t"), QStringLiteral("b")));
        QVERIFY(log.containsPrefix(LogLevel::Severe, QStringLiteral("[notifications] Error when invoking showNotification")));
        QCOMPARE(QCoro::waitFor(toasts.getActiveNotifications()), QList<int>());
    }

    void sessionSwitchesBecomeFastUserSwitchCalls()
    {
        PrivateBus bus;
        QVERIFY(bus.isRunning());
        QDBusConnection loginBus = bus.connect(QStringLiteral("logind"));
        FakeLoginManager manager;
        QVERIFY(loginBus.registerObject(QStringLiteral("/org/freedesktop/login1"), &manager,
                                        QDBusConnection::ExportAllSlots));
        QVERIFY(loginBus.registerService(QStringLiteral("org.freedesktop.login1")));

        LogindSessionWatch watch(bus.connect(QStringLiteral("kiosk")));
        QStringList calls;
        // The handler is set before start(), so no switch reported from then on can be missed.
        watch.setMethodCallHandler([&calls](const QString &method) { calls.append(method); });
        QVERIFY(QCoro::waitFor(watch.start()));
        QCOMPARE(watch.sessionPath(), QStringLiteral("/org/freedesktop/login1/session/_32"));

        setSessionActive(loginBus, false);
        QTRY_COMPARE(calls, QStringList{QStringLiteral("deactivate")});
        // A second signal with the same state. When "activate" arrives below, this one has already
        // been delivered, and the expected list has no second "deactivate".
        setSessionActive(loginBus, false); // no change: no call
        setSessionActive(loginBus, true);
        QTRY_COMPARE(calls, QStringList({QStringLiteral("deactivate"), QStringLiteral("activate")}));
    }

    void noSessionMeansNoSwitching()
    {
        PrivateBus bus;
        QVERIFY(bus.isRunning());
        LogCapture log;
        LogindSessionWatch watch(bus.connect(QStringLiteral("kiosk")));
        // With no logind on the bus start() answers false. The log line is expected at the Info
        // level, as a desktop without login sessions is not treated as an error.
        QVERIFY(!QCoro::waitFor(watch.start()));
        QVERIFY(log.containsPrefix(LogLevel::Info, QStringLiteral("[session] No user switching: no login session")));
    }
};

QTEST_GUILESS_MAIN(TestLinuxDbusServices)
#include "tst_linux_dbus_services.moc"
