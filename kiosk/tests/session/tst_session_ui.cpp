// The restart modal and notification dialogs in the real window, against the
// simulated daemon: items are found by objectName and clicked.

#include "screens/desktop_home/notifications/notification_dialog_presenter.h"
#include "session_ui_fixture.h"
#include "utils/one_shot.h"

// Most tests push a status or a notification through the simulated daemon, then look at the
// window's items, the navigator's routes and the toasts. What arrives through the event loop is
// awaited with the QTRY macros; plain checks follow once an awaited change has shown that the rest
// is in place. A route depth of 1 means that only the home route "/" is left.
class TestSessionUi : public QObject {
    Q_OBJECT

private:
    // The quit buttons share one objectName, so a row is told apart by the name property of the
    // button's direct parent. A program that is not listed gives null, which lets callers poll
    // until its row appears.
    static QQuickItem *quitButtonOf(const Fixture &f, const QString &program)
    {
        for (QQuickItem *button : findItems(f.window(), QStringLiteral("quitButton"))) {
            if (button->parentItem()->property("name").toString() == program) {
                return button;
            }
        }
        return nullptr;
    }

private slots:
    // The test's own fixture is a local and already destroyed when this runs, so events still
    // pending from its teardown are dealt with before the next test starts.
    void cleanup() { deliverPendingEvents(); }

    void restartStatusOpensModalAndToast()
    {
        Fixture f;
        QVERIFY(!f.navigator().routeNames().contains("rebootModalRoute"));
        f.pushReboot({{"shouldReboot", true}, {"message", "Security update needs a restart."},
                      {"softRebootDeadlineIn", 3600}});
        // The restart toast is kept under 2147483647, the largest signed 32-bit value, well apart
        // from the small ids the notifications use here.
        QTRY_VERIFY(f.toasts->shown.contains(2147483647));
        QCOMPARE(f.toasts->shown.value(2147483647).first, QStringLiteral("A system restart is required"));
        QTRY_VERIFY(findItem(f.window(), QStringLiteral("desktopRebootModal")));
        QTRY_COMPARE(findItem(f.window(), QStringLiteral("rebootModalMessage"))->property("text").toString(),
                 QStringLiteral("Security update needs a restart."));
        QTRY_VERIFY(findItem(f.window(), QStringLiteral("rebootModalDeadline"))
                        ->property("text").toString().startsWith(QStringLiteral("Admin requests that you restart the device by ")));
        QTRY_COMPARE(findItem(f.window(), QStringLiteral("runningApplicationsCount"))->property("text").toString(),
                     QStringLiteral("2 applications are running"));
        QTRY_VERIFY(findItem(f.window(), QStringLiteral("rebootModalClose"))->isVisible());
        saveWindowPicture(f.window(), QStringLiteral("restart_modal.png"));

        // Closable: the close icon closes it; no deadline passed, so it stays closed.
        click(f.window(), findItem(f.window(), QStringLiteral("rebootModalClose")));
        QTRY_VERIFY(!f.navigator().routeNames().contains("rebootModalRoute"));
        QCOMPARE(f.navigator().depth(), 1);

        // The sidebar's "Restart required" brings it back.
        QQuickItem *entry = findItem(f.window(), QStringLiteral("restartRequiredEntry"));
        // The pointer is kept and read again at the end, after the restart is withdrawn: the entry
        // is expected to be hidden then, not destroyed.
        QTRY_VERIFY(entry && entry->isVisible());
        click(f.window(), entry);
        QTRY_COMPARE(f.navigator().routeNames(), (QStringList{"/", "rebootModalRoute"}));
        QTRY_VERIFY(findItem(f.window(), QStringLiteral("rebootModalClose"))->isVisible());
        click(f.window(), findItem(f.window(), QStringLiteral("rebootModalClose")));
        QTRY_COMPARE(f.navigator().depth(), 1);

        // No longer needed: the toast and the entry go away.
        f.pushReboot({{"shouldReboot", false}});
        QTRY_VERIFY(!f.toasts->shown.contains(2147483647));
        QTRY_VERIFY(!entry->isVisible());
    }

    void passedDeadlinesMakeItUnclosable()
    {
        Fixture f;
        // The soft deadline passed five seconds ago while the forced one is an hour ahead. One
        // passed deadline is enough to take the close icon away and to change the text from a
        // request into an announcement.
        f.pushReboot({{"shouldReboot", true}, {"softRebootDeadlineIn", -5}, {"forcedRebootDeadlineIn", 3600}});
        QTRY_VERIFY(findItem(f.window(), QStringLiteral("desktopRebootModal")));
        QTRY_VERIFY(findItem(f.window(), QStringLiteral("rebootModalDeadline"))
                        ->property("text").toString().startsWith(QStringLiteral("The device will restart at ")));
        QVERIFY(!findItem(f.window(), QStringLiteral("rebootModalClose"))->isVisible());
        QTest::mouseClick(f.window(), Qt::LeftButton, {}, QPoint(5, f.window()->height() - 5)); // beside the dialog
        // That nothing happens cannot be polled for, so a short fixed wait gives a mistaken close
        // the time to show before the route is checked.
        QTest::qWait(50);
        QVERIFY(f.navigator().routeNames().contains("rebootModalRoute"));
        QCOMPARE(f.navigator().depth(), 2);
        saveWindowPicture(f.window(), QStringLiteral("restart_modal_deadline.png"));
    }

    void startInstallationSendsRequestAndShowsProgress()
    {
        Fixture f;
        QSignalSpy reboots(&f.sim, &ZpcldSimulator::rebootRequested);
        f.pushReboot({{"shouldReboot", true}, {"message", "Restart to finish."}});
        QTRY_VERIFY(findItem(f.window(), QStringLiteral("startInstallationButton")));
        // The button can be found before the layout has given it a size; a click is aimed by its
        // geometry, so the test waits for a height first.
        QTRY_VERIFY(findItem(f.window(), QStringLiteral("startInstallationButton"))->height() > 0);
        click(f.window(), findItem(f.window(), QStringLiteral("startInstallationButton")));
        QTRY_COMPARE(reboots.size(), 1);
                // The installing view appears in answer to the click alone: the daemon has pushed
                // no new status yet, and the modal has already lost its close icon.
                QTRY_VERIFY(findItem(f.window(), QStringLiteral("rebootModalInstalling"))->isVisible());
        QVERIFY(!findItem(f.window(), QStringLiteral("rebootModalClose"))->isVisible());

        f.pushReboot({{"shouldReboot", true}, {"message", "Restart to finish."}, {"statusText", "Installing updates"},
                      {"progress", 0.5}});
        QTRY_COMPARE(findItem(f.window(), QStringLiteral("rebootModalStatusText"))->property("text").toString(),
                     QStringLiteral("Installing updates"));
        // The status text and the progress come in the same push, so once the text is shown the
        // bar can be compared without waiting. A given progress of 0.5 also makes the bar
        // determinate.
        QCOMPARE(findItem(f.window(), QStringLiteral("rebootModalProgress"))->property("value").toDouble(), 0.5);
        QCOMPARE(findItem(f.window(), QStringLiteral("rebootModalProgress"))->property("indeterminate").toBool(), false);
        saveWindowPicture(f.window(), QStringLiteral("restart_modal_installing.png"));
    }

    // The list polls every 3 seconds; rows are updated in place, so the
    // keyboard stays on the "Quit" it was on while programs come and go.
    void runningProgramsKeepTheFocusAcrossPollsAndQuit()
    {
        Fixture f;
        f.pushReboot({{"shouldReboot", true}, {"message", "Restart to finish."}});
        QQuickItem *count = nullptr;
        QTRY_VERIFY((count = findItem(f.window(), QStringLiteral("runningApplicationsCount"))));
        QTRY_COMPARE(count->property("text").toString(), QStringLiteral("2 applications are running"));

        f.window()->requestActivate();
        // An item has active focus only in an active window, so the focus checks below would fail
        // without waiting for the activation.
        QVERIFY(QTest::qWaitForWindowActive(f.window()));
        QQuickItem *row = nullptr;
        QTRY_VERIFY((row = quitButtonOf(f, QStringLiteral("Text Editor"))));
        // The guarded pointer turns null if the row is destroyed. That is how the test can tell a
        // row updated in place from one rebuilt with the same text.
        QPointer<QQuickItem> editorQuit = row;
        editorQuit->forceActiveFocus(Qt::TabFocusReason);
        QVERIFY(editorQuit->hasActiveFocus());

        // A program sorted above it arrives, then the list stays: two polls.
        f.programs->entries.append(FakeRunningApplicationsChannel::entry(13, QStringLiteral("Browser")));
        // The count is taken before the new program is seen. Two more list calls mean that one
        // poll brought Browser in and a further one found the list unchanged, and the focus has to
        // survive both kinds.
        const int listedBefore = f.programs->listCalls;
        QTRY_COMPARE_WITH_TIMEOUT(count->property("text").toString(), QStringLiteral("3 applications are running"),
                                  10000);
        QTRY_VERIFY_WITH_TIMEOUT(f.programs->listCalls >= listedBefore + 2, 10000);
        QVERIFY(editorQuit);
        QVERIFY(editorQuit->hasActiveFocus());
        // Being alive is not enough: the same item must still belong to Text Editor, and not have
        // been reused for the row that moved into its place.
        QCOMPARE(editorQuit, quitButtonOf(f, QStringLiteral("Text Editor")));

        // The key goes to whatever holds the focus, so the request for 11, Text Editor's id, shows
        // that the keyboard still acts on the right program.
        QTest::keyClick(f.window(), Qt::Key_Return);
        QTRY_COMPARE(f.programs->quitRequests, QList<int>{11});

        // "Quit All" asks each program in name order.
        click(f.window(), findItem(f.window(), QStringLiteral("quitAllButton")));
        // The leading 11 is left from the key press. Then follow Browser (13), Mail (12) and Text
        // Editor (11), in order of name and not of id. Programs stay listed after a request
        // because the fake's entries are changed only by the test.
        QTRY_COMPARE(f.programs->quitRequests, (QList<int>{11, 13, 12, 11}));

        f.programs->entries = {FakeRunningApplicationsChannel::entry(12, QStringLiteral("Mail"))};
        QTRY_COMPARE_WITH_TIMEOUT(count->property("text").toString(), QStringLiteral("1 application is running"),
                                  10000);
    }

    // The title row is the dialogs' shared one: a title cut after two lines
    // shows its full text as a tooltip.
    void cutNotificationTitleHasItsFullTextAsTooltip()
    {
        Fixture f;
        const QString title = QStringLiteral("Planned maintenance of the file servers, the print servers, the "
                                             "mail gateway and the remote desktop farm this Saturday morning");
        f.sim.addNotification(8, {{"title", title}, {"body", "Details follow."}, {"author", "IT Service Desk"},
                                  {"expires_at", "2099-01-01T00:00:00Z"}});
        f.sim.sendNewUserNotifications();
        QTRY_VERIFY(f.toasts->shown.contains(8));
        f.toasts->open(8);
        QQuickItem *titleItem = nullptr;
        QTRY_VERIFY((titleItem = findItem(f.window(), QStringLiteral("notificationTitle"))));
        // The tooltip depends on the title being cut, which is known only after layout; hovering
        // earlier could find nothing to show.
        QTRY_VERIFY(titleItem->property("overflowing").toBool());
        QObject *tip = nullptr;
        // The tooltip has no objectName to search for here, so it is picked by class name from the
        // title's QObject children.
        for (QObject *child : titleItem->children()) {
            if (child->inherits("QQuickToolTip")) {
                tip = child;
            }
        }
        QVERIFY(tip);
        QVERIFY(!tip->property("visible").toBool());
        QTest::mouseMove(f.window(), titleItem->mapToScene(QPointF(20, 10)).toPoint());
        QTRY_VERIFY(tip->property("visible").toBool());
        QCOMPARE(tip->property("text").toString(), title);
        saveWindowPicture(f.window(), QStringLiteral("notification_dialog_long_title.png"));

        click(f.window(), findItem(f.window(), QStringLiteral("notificationClose")));
        QTRY_COMPARE(f.navigator().depth(), 1);
    }

    void notificationLinkThatCannotBeOpenedIsTold()
    {
        Fixture f;
        // The opener turns links down, so the click has to end in an error snack bar that names
        // the address, with nothing recorded as opened.
        f.urlOpener.refuses = true;
        f.sim.addNotification(8, {{"title", "Survey"},
                                  {"body", "Tell us how we did."},
                                  {"author", "IT Service Desk"},
                                  {"url", "https://intranet.example/survey"},
                                  {"url_label", "Open"},
                                  {"expires_at", "2099-01-01T00:00:00Z"}});
        f.sim.sendNewUserNotifications();
        QTRY_VERIFY(f.toasts->shown.contains(8));
        f.toasts->open(8);
        QTRY_VERIFY(findItem(f.window(), QStringLiteral("notificationDialog")));
        // The spy has to exist before the click, since a signal emitted earlier would not be
        // counted.
        QSignalSpy shown(f.home().snackBars(), &SnackBarQueue::shown);
        click(f.window(), findItem(f.window(), QStringLiteral("notificationLinkButton")));
        QTRY_COMPARE(shown.size(), 1);
        QCOMPARE(shown.first().at(0).toString(), QStringLiteral("Could not launch https://intranet.example/survey"));
        QVERIFY(f.home().snackBars()->isError());
        QVERIFY(f.urlOpener.opened.isEmpty());
    }

    void clickedNotificationToastOpensDialogAndIsAcknowledged()
    {
        Fixture f;
        QSignalSpy acknowledged(&f.sim, &ZpcldSimulator::notificationAcknowledged);
        f.sim.addNotification(7, {{"title", "Planned maintenance"},
                                  {"body", "The file servers are unavailable on Saturday morning."},
                                  {"author", "IT Service Desk"},
                                  {"url", "https://intranet.example/maintenance"},
                                  {"url_label", "Details"},
                                  {"expires_at", "2099-01-01T00:00:00Z"}});
        f.sim.sendNewUserNotifications();
        QTRY_VERIFY(f.toasts->shown.contains(7));
        // The toast is headed by the author; the notification's title appears only in the dialog
        // checked below.
        QCOMPARE(f.toasts->shown.value(7).first, QStringLiteral("IT Service Desk"));

        f.toasts->open(7);
        QTRY_VERIFY(findItem(f.window(), QStringLiteral("notificationDialog")));
        QCOMPARE(findItem(f.window(), QStringLiteral("notificationTitle"))->property("text").toString(),
                 QStringLiteral("Planned maintenance"));
        QVERIFY(findItem(f.window(), QStringLiteral("notificationLinkButton"))->isVisible());
        // A notification with a link offers the link and a Close button in place of OK. The one
        // without a link, in the next test, is closed through OK.
        QVERIFY(!findItem(f.window(), QStringLiteral("notificationOkButton"))->isVisible());
        QTRY_VERIFY(findItem(f.window(), QStringLiteral("notificationCloseButton"))->width() >= 115);
        saveWindowPicture(f.window(), QStringLiteral("notification_dialog.png"));

        click(f.window(), findItem(f.window(), QStringLiteral("notificationLinkButton")));
        QTRY_COMPARE(f.urlOpener.opened, QStringList{"https://intranet.example/maintenance"});
        QVERIFY(findItem(f.window(), QStringLiteral("notificationDialog"))); // stays open

        click(f.window(), findItem(f.window(), QStringLiteral("notificationCloseButton")));
        QTRY_COMPARE(acknowledged.size(), 1);
        QCOMPARE(acknowledged.first().first().toInt(), 7);
        QCOMPARE(f.sim.loggedInUserName(), QStringLiteral("alice"));
        QTRY_COMPARE(f.navigator().depth(), 1);
    }

    // With an empty catalogue the dialog's close path closes the main
    // window: the acknowledgement still reaches the daemon, the window is
    // only hidden and comes back through "showMainWindow".
    void closingTheLastDialogHidesTheWindowAfterAcknowledging()
    {
        Fixture f;
        QSignalSpy acknowledged(&f.sim, &ZpcldSimulator::notificationAcknowledged);
        // Tells hiding from closing: the window disappears at the end of this test, but this
        // signal must not have been emitted by then.
        QSignalSpy closed(f.ui.get(), &KioskUi::closed);
        f.sim.addNotification(5, {{"title", "Patch day"}, {"body", "Tonight."}, {"author", "IT"},
                                  {"expires_at", "2099-01-01T00:00:00Z"}});
        f.sim.sendNewUserNotifications();
        QTRY_VERIFY(f.toasts->shown.contains(5));
        // The window is hidden before the toast is opened, so that opening the dialog has to bring
        // it back by itself.
        f.ui->app()->windowManager().hide();

        f.toasts->open(5);
        QTRY_VERIFY(findItem(f.window(), QStringLiteral("notificationDialog")));
        QVERIFY(f.window()->isVisible());
        QTRY_VERIFY(findItem(f.window(), QStringLiteral("notificationOkButton"))->isVisible());
        click(f.window(), findItem(f.window(), QStringLiteral("notificationOkButton")));

        QTRY_COMPARE(acknowledged.size(), 1);
        QCOMPARE(acknowledged.first().first().toInt(), 5);
        QTRY_VERIFY(!f.window()->isVisible());
        QCOMPARE(closed.size(), 0);

        // The same window comes back within the call, with no waiting, and the dialog that was
        // closed must not return with it.
        f.channel.handle(QStringLiteral("showMainWindow"));
        QVERIFY(f.window()->isVisible());
        QVERIFY(!findItem(f.window(), QStringLiteral("notificationDialog")));
    }

    void stackedNotificationDialogsDimOnce()
    {
        Fixture f;
        f.sim.addNotification(1, {{"title", "One"}, {"body", "b"}, {"author", "IT"}, {"expires_at", "2099-01-01T00:00:00Z"}});
        f.sim.addNotification(2, {{"title", "Two"}, {"body", "b"}, {"author", "IT"}, {"expires_at", "2099-01-01T00:00:00Z"}});
        f.sim.sendNewUserNotifications();
        QTRY_VERIFY(f.toasts->shown.contains(2));
        f.toasts->open(1);
        f.toasts->open(2);
        // The depth of 3 is the home route plus one route for each dialog.
        QTRY_COMPARE(f.navigator().depth(), 3);
        QTRY_COMPARE(findItems(f.window(), QStringLiteral("notificationBarrier")).size(), 2);
        QList<QColor> colours;
        for (QQuickItem *barrier : findItems(f.window(), QStringLiteral("notificationBarrier"))) {
            colours.append(barrier->property("color").value<QColor>());
        }
        // Both dialogs have a barrier, but one of them must be fully transparent. If both were
        // coloured, the window behind would darken again with every dialog opened on top.
        QCOMPARE(colours.count(QColor(Qt::transparent)), 1);
    }

    // A dialog still open when its presenter goes is closed, so that the
    // wait for it ends instead of staying suspended for good.
    void presenterGoingClosesItsOpenDialogs()
    {
        // The navigator is declared first because the presenter works on it by reference, also
        // while it is being destroyed and closes its dialogs.
        Navigator navigator;
        auto presenter = std::make_unique<NotificationDialogPresenter>(navigator, nullptr, nullptr);
        QPointer<NotificationDialogHandle> opened;
        // Connected before the notification is shown: the coroutine runs at once up to its first
        // suspension, and the dialog is announced during that call.
        QObject::connect(presenter.get(), &NotificationDialogPresenter::dialogOpened,
                         [&opened](NotificationDialogHandle *dialog) { opened = dialog; });
        QObject context;
        NotificationModel notification;
        notification.title = QStringLiteral("Still open");
        QCoro::Task<> shown = presenter->showNotification(&context, notification);
        QVERIFY(opened);
        QVERIFY(!shown.isReady());

        // Destroying the presenter closes the handle at once, but the handle itself must still
        // exist for the next check. Only when events are delivered does the waiting coroutine
        // finish and the handle go, which the guarded pointer then shows as null.
        presenter.reset();
        QVERIFY(opened->isClosed());
        deliverPendingEvents();
        QVERIFY(shown.isReady());
        QVERIFY(!opened);
    }

    void closingANotificationDialogBelowTheRestartModalKeepsTheModal()
    {
        Fixture f;
        QSignalSpy acknowledged(&f.sim, &ZpcldSimulator::notificationAcknowledged);
        f.sim.addNotification(9, {{"title", "Planned maintenance"}, {"body", "Saturday morning."}, {"author", "IT"},
                                  {"expires_at", "2099-01-01T00:00:00Z"}});
        f.sim.sendNewUserNotifications();
        QTRY_VERIFY(f.toasts->shown.contains(9));
        f.toasts->open(9);
        QTRY_VERIFY(findItem(f.window(), QStringLiteral("notificationDialog")));
        // Index 0 is the home route, so the dialog's route is at 1. The handle is taken now
        // because the restart modal will lie above the dialog, and the test closes it directly
        // instead of clicking through.
        auto *dialog = f.navigator().propertiesAt(1).value(QStringLiteral("dialog")).value<NotificationDialogHandle *>();
        QVERIFY(dialog);

        f.pushReboot({{"shouldReboot", true}, {"message", "Restart to finish."}});
        QTRY_COMPARE(f.navigator().routeNames(),
                     (QStringList{"/", "notificationDialogRoute", "rebootModalRoute"}));
        QTRY_VERIFY(findItem(f.window(), QStringLiteral("desktopRebootModal")));
        // Guards against the modal being rebuilt when a route below it is removed: a new view
        // would look the same, but this pointer would be null.
        QPointer<QQuickItem> modal = findItem(f.window(), QStringLiteral("desktopRebootModal"));
        saveWindowPicture(f.window(), QStringLiteral("restart_modal_over_notification.png"));

        // The notification dialog below is closed (as its OK button does).
        dialog->close();
        QTRY_COMPARE(acknowledged.size(), 1);
        // The route is taken out of the middle of the stack. Simply popping the top one would have
        // removed the restart modal and left the dialog.
        QTRY_COMPARE(f.navigator().routeNames(), (QStringList{"/", "rebootModalRoute"}));
        QVERIFY(f.home().restartRequired());
        QVERIFY(modal); // the modal's view stays as it was
        QVERIFY(modal->isVisible());
        QVERIFY(!findItem(f.window(), QStringLiteral("notificationDialog")));
    }

    // The reverse order of the test above: the modal is opened first and the dialog on top of it.
    // Adding the notification only stores it in the simulator; its toast comes after the explicit
    // send, once the modal is up.
    void restartModalClosingBelowANotificationDialogKeepsTheDialog()
    {
        Fixture f;
        f.sim.addNotification(4, {{"title", "New password rules"}, {"body", "14 characters."}, {"author", "Security"},
                                  {"expires_at", "2099-01-01T00:00:00Z"}});
        f.pushReboot({{"shouldReboot", true}, {"message", "Restart to finish."}});
        QTRY_VERIFY(findItem(f.window(), QStringLiteral("desktopRebootModal")));
        f.sim.sendNewUserNotifications();
        QTRY_VERIFY(f.toasts->shown.contains(4));
        f.toasts->open(4);
        QTRY_COMPARE(f.navigator().routeNames(),
                     (QStringList{"/", "rebootModalRoute", "notificationDialogRoute"}));

        // Withdrawing the restart has to find the modal's route below the dialog and remove just
        // that one, leaving the dialog the user is reading.
        f.pushReboot({{"shouldReboot", false}});
        QTRY_COMPARE(f.navigator().routeNames(), (QStringList{"/", "notificationDialogRoute"}));
        QVERIFY(findItem(f.window(), QStringLiteral("notificationDialog")));
        QVERIFY(!findItem(f.window(), QStringLiteral("desktopRebootModal")));
        // The restart toast went away with the restart.
        QVERIFY(!f.toasts->shown.contains(2147483647));
    }
};

// Written out instead of using a QTest macro so that the software renderer can be chosen first. Qt
// Quick takes the graphics API into account only if it is set before the first window starts
// rendering, and this one needs no GPU on the test machine.
int main(int argc, char **argv)
{
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QApplication app(argc, argv);
    TestSessionUi test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_session_ui.moc"
