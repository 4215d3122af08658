/*
 * Tests where the kiosk's theme and language come from and how they look on screen. The first
 * tests check the parsing of settings and the order of the sources without a window; the later
 * ones change files, the system scheme or the command line under a running kiosk and read the
 * result from its theme and visible texts. DemoKiosk supplies a kiosk connected to a simulated
 * daemon, and checkColours() takes a picture and applies the colour rule in both themes.
 */
#include "../frame/log_capture.h"
#include "kiosk_ui_harness.h"
#include "models/kiosk_preferences.h"
#include "navigation/navigation.h"
#include "screens/desktop_home/desktop_home_screen_state.h"
#include "support/colour_rule.h"
#include "themes/display_preferences.h"
#include "themes/kiosk_app_state.h"
#include "utils/one_shot.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QSignalSpy>
#include <QTest>

namespace {

using Theme = KioskPreferences::Theme;

// A system colour scheme the test sets.
class FakeColourScheme : public SystemColourScheme {
public:
    // No value means that this source has no opinion and the next one is asked.
    explicit FakeColourScheme(std::optional<bool> dark)
        : m_dark(dark)
    {
    }
    std::optional<bool> prefersDark() const override { return m_dark; }
    void set(std::optional<bool> dark)
    {
        // Stored before the signal, so that listeners read the new value. The signal is sent even
        // when the value stays the same, which one test below relies on.
        m_dark = dark;
        emit changed();
    }

private:
    std::optional<bool> m_dark;
};

// Replaces the whole content. The file is closed, and so written out, when the function returns.
// Missing folders are not created.
void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

// Every text shown in the window.
QStringList shownTexts(QQuickWindow *window)
{
    QStringList texts;
    for (QQuickItem *item : test::colour_rule::shownTextItems(window->contentItem())) {
        texts << item->property("text").toString();
    }
    return texts;
}

// The kiosk connected to the demo daemon, its catalogue on show.
struct DemoKiosk {
    // Takes the caller's options but overwrites the port and the reconnect delay. It returns once
    // the connection message is gone and the first cards are there, so tests start from a filled
    // catalogue.
    explicit DemoKiosk(KioskUiHarness::Options options = {})
    {
        // Port 0 lets the system choose a free port, which is read back for the options below.
        QVERIFY(daemon.listen(0));
        QVERIFY(daemon.loadScenarioFile(QStringLiteral(ZPCLD_SIM_SCENARIO_DIR "/demo.json")));
        daemon.setConnected(true);
        options.port = daemon.port();
        options.reconnectDelay = std::chrono::milliseconds(50);
        kiosk = std::make_unique<KioskUiHarness>(options);
        QVERIFY(kiosk->start());
        QVERIFY(QTest::qWaitForWindowExposed(kiosk->window()));
        QTRY_VERIFY(!kiosk->item("noConnectionMessage")->isVisible());
        QTRY_VERIFY(hasCards());
    }

    // Searches by prefix because only the start of a card's object name is fixed here.
    bool hasCards() const
    {
        QList<QQuickItem *> cards;
        test::collectItemsWithPrefix(kiosk->window()->contentItem(), QStringLiteral("filesetCard_"), cards);
        return !cards.isEmpty();
    }

    // Follows a kiosk link and waits for the named page. The page may not exist at first, hence
    // the null check before its visibility.
    void open(const QString &link, const char *page)
    {
        kiosk->ui.app()->homeState().openLink(link);
        QTRY_VERIFY(kiosk->item(page) && kiosk->item(page)->isVisible());
        QTest::qWait(300); // page transitions and icons
    }

    // Declared before the kiosk so that it is destroyed after it: the kiosk goes away while its
    // daemon is still there.
    ZpcldSimulator daemon;
    std::unique_ptr<KioskUiHarness> kiosk;
};

} // namespace

// The colour rule on the window as it is now (or on a dialog over it), with
// a picture for people.
void checkColours(KioskUiHarness &kiosk, const QString &picture, QQuickItem *dialog = nullptr)
{
    // Taken before the check, so that the picture exists when the check fails.
    kiosk.screenshot(picture);
    const QList<test::ColourProblem> problems = test::colourProblems(kiosk.window(), dialog);
    QVERIFY2(problems.isEmpty(), qPrintable(picture + QLatin1Char('\n') + test::describe(problems)));
}

// Qt Test runs the private slots in turn, and a slot with a "_data" partner once for each of its
// rows.
class TestAppearance : public QObject {
    Q_OBJECT

private slots:
    // Runs after each test and each data row, also after a failed one.
    void cleanup() { deliverPendingEvents(); }

    void preferencesFromSettings_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<std::optional<Theme>>("theme");
        QTest::addColumn<std::optional<QString>>("language");
        // The number of values that are refused and reported, not merely absent ones.
        QTest::addColumn<int>("problems");
        const std::optional<QString> none;
        QTest::newRow("empty") << QByteArray("{}") << std::optional<Theme>() << none << 0;
        QTest::newRow("both") << QByteArray(R"({"theme": "dark", "language": "de"})") << std::optional(Theme::dark)
                              << std::optional(QStringLiteral("de")) << 0;
        // "system" is kept as a choice of its own, unlike a missing value, which leaves the
        // decision to the next source.
        QTest::newRow("system") << QByteArray(R"({"theme": "system", "language": "system"})")
                                << std::optional(Theme::system) << std::optional(QStringLiteral("system")) << 0;
        // Null counts as absent and is not reported.
        QTest::newRow("null") << QByteArray(R"({"theme": null, "language": null})") << std::optional<Theme>()
                              << none << 0;
        // Names are case-sensitive, so "Dark" is refused, and "es" is not an accepted language:
        // two problems.
        QTest::newRow("unknown values") << QByteArray(R"({"theme": "Dark", "language": "es"})")
                                        << std::optional<Theme>() << none << 2;
        // One bad value does not spoil the other: the theme is kept and only the language is
        // reported.
        QTest::newRow("region is not a language") << QByteArray(R"({"theme": "light", "language": "de_DE"})")
                                                  << std::optional(Theme::light) << none << 1;
        QTest::newRow("wrong types") << QByteArray(R"({"theme": true, "language": 7})") << std::optional<Theme>()
                                     << none << 2;
    }

    void preferencesFromSettings()
    {
        QFETCH(QByteArray, json);
        QFETCH(std::optional<Theme>, theme);
        QFETCH(std::optional<QString>, language);
        QFETCH(int, problems);
        QStringList found;
        const KioskPreferences preferences = KioskPreferences::fromJson(QJsonDocument::fromJson(json).object(), found);
        QCOMPARE(preferences.theme, theme);
        QCOMPARE(preferences.language, language);
        QCOMPARE(found.size(), problems);
    }

    // The command line, then the user's file, then the administrator, then
    // the system; edits of the user's file and system changes are followed.
    void firstSourceWinsAndChangesAreFollowed()
    {
        QTemporaryDir folder;
        // Nothing in this test creates the "Zephrin" folder, so the writes below count on
        // DisplayPreferences having made it.
        const QString userFile = folder.filePath(QStringLiteral("Zephrin/kiosk-settings.json"));
        FakeColourScheme portal(std::nullopt);
        FakeColourScheme palette(true);
        // The arguments are not in order of precedence: an empty command line, the administrator's
        // choice, the user's file, the schemes in the order they are asked, and the display
        // locale.
        DisplayPreferences preferences({{}, {std::optional(Theme::system), std::optional(QStringLiteral("fr"))},
                                        userFile, {&portal, &palette}, QStringLiteral("de_AT")});
        // Without a user file: the administrator's language, the system's scheme
        // (the portal has no opinion, the palette is dark).
        QVERIFY(preferences.dark());
        QCOMPARE(preferences.language(), QStringLiteral("fr"));
        QSignalSpy darkChanged(&preferences, &DisplayPreferences::darkChanged);
        QSignalSpy languageChanged(&preferences, &DisplayPreferences::languageChanged);

        portal.set(false);
        // The portal now has an opinion and wins over the dark palette.
        QVERIFY(!preferences.dark());
        QCOMPARE(darkChanged.size(), 1);

        // The user's theme beats the light portal. The language "system" beats the administrator's
        // "fr" and resolves to the display locale, "de_AT" giving "de".
        writeFile(userFile, R"({"theme": "dark", "language": "system"})");
        // Changes to the file are noticed on the event loop, so the first check waits; the
        // language comes from the same read and is compared at once.
        QTRY_VERIFY(preferences.dark());
        QCOMPARE(preferences.language(), QStringLiteral("de")); // the display language
        QCOMPARE(languageChanged.size(), 1);

        // A damaged file is logged once and counts as absent.
        LogCapture log;
        // Cut off in the middle, so it is not valid JSON. Both values fall back: the language to
        // the administrator's "fr", the theme through "system" to the light portal.
        writeFile(userFile, "{\"theme\": ");
        QTRY_COMPARE(preferences.language(), QStringLiteral("fr"));
        QVERIFY(!preferences.dark());
        // Signals a change without a new value, to show that choosing again does not log the
        // damaged file again.
        portal.set(false);
        int logged = 0;
        for (const LogRecord &record : log.records()) {
            logged += record.message.startsWith(QStringLiteral("Ignoring in the user settings file ")) ? 1 : 0;
        }
        QCOMPARE(logged, 1);

        // Sets the language only; the theme is left to the other sources.
        preferences.setCommandLine({std::nullopt, std::optional(QStringLiteral("en"))});
        QCOMPARE(preferences.language(), QStringLiteral("en"));
        writeFile(userFile, R"({"language": "de"})");
        // Nothing is expected to change, so there is no condition to wait for: a fixed time lets
        // the edit be noticed before the check.
        QTest::qWait(200);
        QCOMPARE(preferences.language(), QStringLiteral("en"));
    }

    void administratorAndUserChooseInTheRunningKiosk()
    {
        QTemporaryDir custom;
        writeFile(custom.filePath(QStringLiteral("settings.json")), R"({"theme": "dark", "language": "fr"})");
        QTemporaryDir home;
        const QString userFile = home.filePath(QStringLiteral("kiosk-settings.json"));
        KioskUiHarness::Options options;
        // With no daemon on this port the connection message stays up, and its text shows the
        // language in use.
        options.port = freePort();
        options.uiSettingsFolder = custom.path();
        options.userSettingsFile = userFile;
        KioskUiHarness kiosk(options);
        QVERIFY(kiosk.start());
        const KioskTheme *theme = kiosk.ui.app()->state().theme();
        QVERIFY(theme->dark());
        // Checked without waiting: the administrator's choice must already apply when start()
        // returns.
        QVERIFY(kiosk.text("noConnectionText").startsWith(QStringLiteral("Connexion au serveur impossible.")));

        // Both values differ from the administrator's, so the theme and the language each show
        // that the user's file wins.
        writeFile(userFile, R"({"theme": "light", "language": "de"})");
        QTRY_VERIFY(!theme->dark());
        QTRY_VERIFY(kiosk.text("noConnectionText").startsWith(QStringLiteral("Die Verbindung zum Server")));
        QCOMPARE(kiosk.ui.app()->state().localeName(), QStringLiteral("de"));

        // Without the user's file the administrator's dark and French must return.
        QVERIFY(QFile::remove(userFile));
        QTRY_VERIFY(theme->dark());
        QTRY_VERIFY(kiosk.text("noConnectionText").startsWith(QStringLiteral("Connexion au serveur impossible.")));
    }

    void systemSchemeIsFollowed()
    {
        // Set by the factory below. The kiosk owns the scheme, so the pointer may be used only
        // while the kiosk lives.
        FakeColourScheme *system = nullptr;
        KioskUiHarness::Options options;
        options.port = freePort();
        options.createColourScheme = [&system] {
            auto scheme = std::make_unique<FakeColourScheme>(true);
            system = scheme.get();
            return scheme;
        };
        KioskUiHarness kiosk(options);
        QVERIFY(kiosk.start());
        const KioskTheme *theme = kiosk.ui.app()->state().theme();
        QVERIFY(theme->dark());
        system->set(false);
        // No waiting here: the signal reaches the theme within set().
        QVERIFY(!theme->dark());
        system->set(true);
        QVERIFY(theme->dark());
        // No opinion: the palette (light here) decides.
        system->set(std::nullopt);
        QVERIFY(!theme->dark());
    }

    // "--language" given to the first start, then to a later one.
    void languageFromTheCommandLineSwitchesLive()
    {
        KioskUiHarness::Options options;
        // Stands for "--language de" on the first start.
        options.commandLine.language = QStringLiteral("de");
        DemoKiosk demo(options);
        KioskUiHarness &kiosk = *demo.kiosk;
        QTest::qWait(300);
        QStringList texts = shownTexts(kiosk.window());
        QVERIFY2(texts.contains(QStringLiteral("Alle Kategorien")), qPrintable(texts.join(QLatin1Char('|'))));
        QVERIFY(texts.contains(QStringLiteral("Suche")));
        QVERIFY2(texts.contains(QStringLiteral("Installieren")), qPrintable(texts.join(QLatin1Char('|'))));

        LogCapture log;
        // An unknown language also returns null, so the refusal shows only in the warning and in
        // the unchanged locale.
        QVERIFY(kiosk.channel.handle(QStringLiteral("setLanguage"), QStringLiteral("es")).isNull());
        QVERIFY(log.containsPrefix(LogLevel::Warning, QStringLiteral("Ignoring from a later start: unknown language")));
        QCOMPARE(kiosk.ui.app()->state().localeName(), QStringLiteral("de"));

        QVERIFY(kiosk.channel.handle(QStringLiteral("setLanguage"), QStringLiteral("en")).isNull());
        // Waits for one English text; the others are then read from a single fresh list.
        QTRY_VERIFY(shownTexts(kiosk.window()).contains(QStringLiteral("All Categories")));
        texts = shownTexts(kiosk.window());
        QVERIFY(texts.contains(QStringLiteral("Search")));
        QVERIFY(texts.contains(QStringLiteral("Install")));
        QVERIFY(!texts.contains(QStringLiteral("Installieren")));

        QVERIFY(kiosk.channel.handle(QStringLiteral("setLanguage"), QStringLiteral("de")).isNull());
        demo.open(QStringLiteral("zephrin-kiosk://device-info"), "desktopInformationScreen");
        QTRY_VERIFY(shownTexts(kiosk.window()).size() > 10); // the device's rows
        // The German texts of the page are the baseline for the French ones.
        const QStringList german = shownTexts(kiosk.window());
        QVERIFY(kiosk.channel.handle(QStringLiteral("setLanguage"), QStringLiteral("fr")).isNull());
        QTest::qWait(100);
        const QStringList french = shownTexts(kiosk.window());
        // Every translated label of the page follows; received values stay.
        QStringList unchanged;
        for (const QString &text : german) {
            // Texts found in both languages are received values or words that happen to be the
            // same.
            if (french.contains(text)) {
                unchanged << text;
            }
        }
        // Fewer than half may stay: of 24 texts, at most 11. The list of unchanged ones is printed
        // on failure.
        QVERIFY2(unchanged.size() < german.size() / 2, qPrintable(unchanged.join(QLatin1Char('|'))));
        // These labels must be gone whatever the share above. They are decoded as UTF-8 because of
        // their umlauts.
        for (const char *button : {"Protokolle sammeln", "Gerät überprüfen", "Zurück"}) {
            QVERIFY2(!french.contains(QString::fromUtf8(button)), button);
        }
        kiosk.screenshot(QStringLiteral("appearance-information-fr"));
    }

    void everyScreenMeetsTheColourRule_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }

    void everyScreenMeetsTheColourRule()
    {
        QFETCH(bool, dark);
        const QString scheme = dark ? QStringLiteral("dark") : QStringLiteral("light");
        KioskUiHarness::Options options;
        // Brings in the session, without which there would be no restart modal to check.
        options.withToasts = true;
        DemoKiosk demo(options);
        // Set directly on the theme, so the row does not depend on the settings or palette of the
        // machine.
        demo.kiosk->ui.app()->state().theme()->setDark(dark);
        QTest::qWait(400); // colour animations
        checkColours(*demo.kiosk, QStringLiteral("appearance-home-") + scheme);
        // A failed QVERIFY2 in checkColours() leaves only that function, so the test has to ask
        // before it goes on.
        if (QTest::currentTestFailed()) {
            return;
        }

        // The dialogs over the home screen: a confirmation and the restart.
        QMetaObject::invokeMethod(&demo.kiosk->ui.app()->homeState(), "uninstall", Q_ARG(qint64, 1101));
        // The dialog appears only after the request, so its item is looked up until it exists.
        QTRY_VERIFY(demo.kiosk->item("confirmUninstallDialog"));
        QTest::qWait(300);
        checkColours(*demo.kiosk, QStringLiteral("appearance-confirm-") + scheme,
                     demo.kiosk->item("confirmUninstallDialog"));
        // Leaves the confirmation, so that the restart dialog is not checked with another dialog
        // open.
        redirectToHomeScreen(&demo.kiosk->ui.app()->navigator());
        // The dialog may be destroyed or only hidden; either will do.
        QTRY_VERIFY(!demo.kiosk->item("confirmUninstallDialog") || !demo.kiosk->item("confirmUninstallDialog")->isVisible());
        // The demo starts with a restart already due: a new one opens the modal.
        demo.daemon.clearRebootStatus();
        demo.daemon.pushControllerState();
        // The kiosk must have seen the cleared state before a new restart is set, or it would
        // notice no change.
        QTRY_VERIFY(!demo.kiosk->ui.app()->homeState().restartRequired());
        demo.daemon.setRebootStatus(QJsonObject{{QStringLiteral("shouldReboot"), true},
                                                {QStringLiteral("message"), QStringLiteral("Updates need a restart.")},
                                                {QStringLiteral("messageDetail"), QStringLiteral("Save your work.")},
                                                {QStringLiteral("statusText"), QStringLiteral("Restart required")},
                                                {QStringLiteral("softRebootDeadlineIn"), 900},
                                                {QStringLiteral("forcedRebootDeadlineIn"), 3600}});
        demo.daemon.pushControllerState();
        QTRY_VERIFY(demo.kiosk->item("rebootModalDialog") && demo.kiosk->item("rebootModalDialog")->isVisible());
        QTest::qWait(300);
        checkColours(*demo.kiosk, QStringLiteral("appearance-restart-") + scheme, demo.kiosk->item("rebootModalDialog"));
        // Takes the restart back so that its dialog does not cover the pages checked next.
        demo.daemon.clearRebootStatus();
        demo.daemon.pushControllerState();
        QTRY_VERIFY(!demo.kiosk->item("rebootModalDialog") || !demo.kiosk->item("rebootModalDialog")->isVisible());
        if (QTest::currentTestFailed()) {
            return;
        }

        // The same fileset whose removal was asked about above.
        demo.open(QStringLiteral("zephrin-kiosk://fileset/1101"), "desktopFilesetDetailsScreen");
        checkColours(*demo.kiosk, QStringLiteral("appearance-details-") + scheme);
        if (QTest::currentTestFailed()) {
            return;
        }
        demo.open(QStringLiteral("zephrin-kiosk://device-info"), "desktopInformationScreen");
        // The page opens before its data arrives; checking earlier would miss most of its texts.
        QTRY_VERIFY(shownTexts(demo.kiosk->window()).size() > 10); // the device's rows
        checkColours(*demo.kiosk, QStringLiteral("appearance-information-") + scheme);
    }
};

// Supplies main(). The moc file is included below it because the Q_OBJECT class is defined in this
// source file and not in a header.
QTEST_MAIN(TestAppearance)
#include "tst_appearance.moc"
