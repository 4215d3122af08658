/*
 * Tests the channel that lists, pictures and closes running programs, against a private X server
 * instead of the user's session. PrivateDisplay writes the window properties that programs and a
 * window manager would set, and the channel, given the display's name, reads them over the server.
 * Close requests travel the other way and are picked up from the event queue of PrivateDisplay. A
 * window has to be on the server and in _NET_CLIENT_LIST before the channel is asked, so the
 * helpers finish both before they return.
 */
#include "log_capture.h"
#include "private_x_display.h"
#include "services/ignored_applications_file.h"
#include "services/platform/kiosk_platform_service.h"
#include "services/linux/x11_running_applications_channel.h"
#include "support/wait_for.h"

#include <QCoro/QCoroTask>

#include <QCoreApplication>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTest>

#include <cstdlib>
#include <memory>

namespace {

// An X server of its own (Xvfb) and one client acting as window manager and
// programs: it creates windows, lists them and reads its event queue.
class PrivateDisplay : public PrivateXDisplay {
public:
    // Passing a name brings up a server under the name of one that has gone, as the reconnection
    // test needs.
    explicit PrivateDisplay(const QString &display = {})
        : PrivateXDisplay(QStringLiteral("320x240"), display)
    {
    }

    // Takes the window off the published list but does not destroy it. An id that is not listed
    // changes nothing in m_windows, yet the property is written all the same; listNoWindows relies
    // on this to publish an empty list, which differs from a list that was never set.
    void removeWindow(quint32 window)
    {
        m_windows.removeAll(window);
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_root, atom("_NET_CLIENT_LIST"), XCB_ATOM_WINDOW,
                            32, uint32_t(m_windows.size()), m_windows.constData());
        sync();
    }

    // A window manager that manages no window yet.
    void listNoWindows() { removeWindow(0); }

    // Creates a window that is not mapped, gives it the properties describing its program and adds
    // it to the end of the published list. Calls with the same pid stand for several windows of
    // one program.
    quint32 createWindow(quint32 pid, const QByteArray &title, const QImage &icon = {})
    {
        const quint32 window = xcb_generate_id(m_connection);
        const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, window, m_root, 0, 0, 10, 10, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, atom("_NET_WM_PID"), XCB_ATOM_CARDINAL, 32,
                            1, &pid);
        // Format 8 counts bytes, so the title must already be UTF-8 and its size is the byte
        // count, not the number of characters.
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, atom("_NET_WM_NAME"), atom("UTF8_STRING"), 8,
                            uint32_t(title.size()), title.constData());
        if (!icon.isNull()) {
            // The property holds width, height and then the ARGB pixels row by row from the top: a
            // 16 x 16 icon takes 2 + 256 = 258 values.
            QList<quint32> data{quint32(icon.width()), quint32(icon.height())};
            const QImage argb = icon.convertToFormat(QImage::Format_ARGB32);
            for (int y = 0; y < argb.height(); ++y) {
                for (int x = 0; x < argb.width(); ++x) {
                    data.append(argb.pixel(x, y));
                }
            }
            xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, atom("_NET_WM_ICON"), XCB_ATOM_CARDINAL,
                                32, uint32_t(data.size()), data.constData());
        }
        m_windows.append(window);
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_root, atom("_NET_CLIENT_LIST"), XCB_ATOM_WINDOW,
                            32, uint32_t(m_windows.size()), m_windows.constData());
        // xcb buffers requests, so they have to reach the server before the channel looks at the
        // list.
        sync();
        return window;
    }

    // The windows that received WM_DELETE_WINDOW so far.
    QList<quint32> deleteRequests()
    {
        const quint32 deleteWindow = atom("WM_DELETE_WINDOW");
        // The poll does not block; it returns null once no event is waiting.
        while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
            // The top bit marks an event sent by another client, so a close request arrives as 33
            // + 128 = 161 and has to be masked to match XCB_CLIENT_MESSAGE.
            if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
                const auto *message = reinterpret_cast<xcb_client_message_event_t *>(event);
                // The first data value of such a message names the protocol, which tells a close
                // request from other client messages.
                if (message->data.data32[0] == deleteWindow) {
                    m_deleted.append(message->window);
                }
            }
            // xcb hands over events allocated with malloc, and the caller frees them.
            std::free(event);
        }
        // Collected over all calls, since each call empties the queue and a polling test would
        // otherwise lose what an earlier call saw.
        return m_deleted;
    }

private:
    // Mirrors _NET_CLIENT_LIST in creation order; each change rewrites the whole property from it.
    QList<quint32> m_windows;
    QList<quint32> m_deleted;
};

} // namespace

class TestX11RunningApplications : public QObject {
    Q_OBJECT

private slots:
    // Four windows become two entries: both windows of 4242 merge under the title of the first,
    // 5151 stands alone, and 777 is left out because the channel was told that this is its own
    // process.
    void listsProgramsByProcess()
    {
        PrivateDisplay display;
        QVERIFY(display.isRunning());
        QImage icon(16, 16, QImage::Format_ARGB32);
        icon.fill(QColor(0, 128, 255));
        display.createWindow(4242, "Text Editor", icon);
        display.createWindow(4242, "Text Editor - second window");
        display.createWindow(5151, QString::fromUtf8("Übersicht").toUtf8());
        display.createWindow(777, "The kiosk itself");

        X11RunningApplicationsChannel channel(display.name(), 777);
        const QVariantList applications = QCoro::waitFor(channel.listRunningApplications());
        QCOMPARE(applications.size(), 2);
        const QVariantMap editor = applications.at(0).toMap();
        QCOMPARE(editor.value(QStringLiteral("pid")).toInt(), 4242);
        QCOMPARE(editor.value(QStringLiteral("name")).toString(), QStringLiteral("Text Editor"));
        const QVariantMap overview = applications.at(1).toMap();
        QCOMPARE(overview.value(QStringLiteral("name")).toString(), QString::fromUtf8("Übersicht"));
        // The key is missing altogether for a program without an icon, rather than present and
        // empty.
        QVERIFY(!overview.contains(QStringLiteral("iconId")));

        // The icon is fetched with the id from the listing and comes back as PNG data, so size and
        // colour are checked after decoding.
        const QByteArray png =
            QCoro::waitFor(channel.getApplicationIcon(editor.value(QStringLiteral("iconId")).toString()));
        const QImage decoded = QImage::fromData(png);
        QCOMPARE(decoded.size(), QSize(16, 16));
        QCOMPARE(decoded.pixelColor(3, 3), QColor(0, 128, 255));
        // An unknown id gives empty data and no exception.
        QVERIFY(QCoro::waitFor(channel.getApplicationIcon(QStringLiteral("unknown"))).isEmpty());
    }

    void quitAsksEveryWindowOfTheProgramToClose()
    {
        PrivateDisplay display;
        QVERIFY(display.isRunning());
        const quint32 first = display.createWindow(4242, "Editor");
        const quint32 second = display.createWindow(4242, "Editor 2");
        display.createWindow(5151, "Other");
        // 1 is the pid to leave out and matches none of the windows here.
        X11RunningApplicationsChannel channel(display.name(), 1);
        QCoro::waitFor(channel.quitApplication(4242));
        // The messages arrive asynchronously, so the queue is polled until both windows have been
        // asked. The exact comparison also proves that the window of 5151 was spared.
        QTRY_COMPARE(display.deleteRequests(), QList<quint32>({first, second}));
    }

    // A listing that cannot be made is an error, not "no programs"; an
    // empty window list is an empty list.
    void listingFailuresAreErrors()
    {
        PrivateDisplay display;
        QVERIFY(display.isRunning());
        X11RunningApplicationsChannel channel(display.name(), 1);
        // No window was created yet, so the list property does not exist on this server.
        QCOMPARE(failureText(channel), QStringLiteral("PlatformException: Cannot list the X11 windows: the window "
                                                      "manager lists no windows (_NET_CLIENT_LIST)"));
        display.listNoWindows();
        QVERIFY(test::waitFor(channel.listRunningApplications()).isEmpty());

        // Without a name and without DISPLAY there is nothing to connect to. The variable stays
        // unset for the tests that follow, which pass the channel a display name.
        qunsetenv("DISPLAY");
        X11RunningApplicationsChannel withoutDisplay({}, 1);
        QCOMPARE(failureText(withoutDisplay),
                 QStringLiteral("PlatformException: Cannot list the X11 windows: no X11 display in this session"));
    }

    // The icon id is the program's executable, which the ignore rules name;
    // the icons of programs that are gone are dropped.
    void iconIdIsTheExecutableAndGoneIconsGo()
    {
        PrivateDisplay display;
        QVERIFY(display.isRunning());
        QImage icon(8, 8, QImage::Format_ARGB32);
        icon.fill(Qt::red);
        // A made-up pid has no executable to look up, so the window claims to belong to the test
        // program itself.
        const auto ownPid = quint32(QCoreApplication::applicationPid());
        const quint32 window = display.createWindow(ownPid, "Test program", icon);
        X11RunningApplicationsChannel channel(display.name(), 1);
        const QVariantList applications = test::waitFor(channel.listRunningApplications());
        QCOMPARE(applications.size(), 1);
        const QString iconId = applications.first().toMap().value(QStringLiteral("iconId")).toString();
        // Compared in canonical form, as the path under which the test was started may contain
        // symbolic links.
        QCOMPARE(iconId, QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath());
        QCOMPARE(IgnoredApplicationsFile::ignoredKey(iconId), QStringLiteral("tst_x11_running_applications"));
        QVERIFY(!test::waitFor(channel.getApplicationIcon(iconId)).isEmpty());

        // The window still exists on the server; being off the list is enough for its program to
        // count as gone. The listing comes before the icon query because that is when the channel
        // learns of it.
        display.removeWindow(window);
        QVERIFY(test::waitFor(channel.listRunningApplications()).isEmpty());
        QVERIFY(test::waitFor(channel.getApplicationIcon(iconId)).isEmpty());
    }

    // After the display went away the listing fails; once a display is
    // there again the channel connects anew.
    void brokenConnectionIsOpenedAgain()
    {
        QString name;
        // Held by pointer so that it can be created inside the block and outlive the first
        // display.
        std::unique_ptr<X11RunningApplicationsChannel> channel;
        {
            PrivateDisplay first;
            QVERIFY(first.isRunning());
            name = first.name();
            first.createWindow(4242, "Before");
            channel = std::make_unique<X11RunningApplicationsChannel>(name, 1);
            QCOMPARE(test::waitFor(channel->listRunningApplications()).size(), 1);
        }
        // Only the beginning is compared, as the reason that follows it is not part of what this
        // test fixes.
        QVERIFY(failureText(*channel).startsWith(QStringLiteral("PlatformException: Cannot list the X11 windows")));
        PrivateDisplay second(name);
        QVERIFY(second.isRunning());
        // The channel keeps the old name, so the test is meaningful only if the new server took
        // the same one.
        QCOMPARE(second.name(), name);
        second.createWindow(5151, "After");
        const QVariantList applications = test::waitFor(channel->listRunningApplications());
        QCOMPARE(applications.size(), 1);
        QCOMPARE(applications.first().toMap().value(QStringLiteral("name")).toString(), QStringLiteral("After"));
    }

private:
    // Returns the text of the listing's exception, or an empty string when the listing succeeds,
    // so that an unexpected success fails the caller's comparison. Exceptions of other types pass
    // through.
    static QString failureText(X11RunningApplicationsChannel &channel)
    {
        try {
            test::waitFor(channel.listRunningApplications());
        } catch (const KioskException &error) {
            return error.toString();
        }
        return {};
    }
};

// QImage works without a QGuiApplication, so the test program itself needs no display.
QTEST_GUILESS_MAIN(TestX11RunningApplications)
#include "tst_x11_running_applications.moc"
