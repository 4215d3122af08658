/*
 * Checks the rules by which the details page and the information page turn model data into text,
 * badges, buttons and table rows. The functions under test are called directly with models built
 * in memory, so no window or server takes part. Helpers fill a model with defaults, a test changes
 * the fields its case is about, and the result is compared as a whole, including the order of
 * lists. Inputs of about a megabyte are mixed with the small ones, so that slow text searches show
 * up too.
 */
#include "screens/desktop_fileset_details/fileset_description.h"
#include "screens/desktop_fileset_details/fileset_status_badges.h"
#include "screens/desktop_information/information_tables.h"

#include <QTest>
#include <QTimeZone>

using namespace FilesetDescription;
using namespace InformationTables;

// The test tables below keep their cells by meta type, so these types have to be known to it. The
// macro specialises a Qt template and therefore stands outside any namespace.
Q_DECLARE_METATYPE(FilesetStatus)
Q_DECLARE_METATYPE(FilesetType)
Q_DECLARE_METATYPE(std::optional<FilesetInstallability>)
Q_DECLARE_METATYPE(ConnectionStatus)

namespace {

// Takes the place of the translation function that deviceItems() and serverItems() ask for. It
// returns the source text unchanged, so the expected labels do not depend on a language.
QString english(const char *text)
{
    return QString::fromUtf8(text);
}

// The status object is allocated here because a test may go on to change it through the pointer,
// as the one for uninstall timeouts does.
FilesetDetailsModel fileset(FilesetStatus status, FilesetType type = FilesetType::app, bool isVpp = false)
{
    FilesetDetailsModel model;
    model.filesetRevisionId = 7;
    model.installationStatus = std::make_shared<FilesetInstallationStatusModel>();
    model.installationStatus->status = status;
    model.type = type;
    model.isVpp = isVpp;
    return model;
}

// Leaves out the addresses, the archived flag and the last connection, so a test that needs one of
// them sets it itself, and the others see how a missing value is shown.
DesktopInformationModel device()
{
    DesktopInformationModel model;
    model.clientName = QStringLiteral("WS-1");
    model.server = QStringLiteral("mdm.example:443");
    model.currentStatus = QStringLiteral("Idle");
    model.version = QStringLiteral("10.2.3");
    model.platform = QStringLiteral("Windows 11");
    model.modelNumber = 20;
    model.tickleInterval = 300;
    model.fileCheckInterval = 86400;
    return model;
}

} // namespace

class TestScreenRules : public QObject {
    Q_OBJECT

private slots:
    void plainLengthAndFolding_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("plain");
        QTest::addColumn<bool>("isLongText");
        QTest::addColumn<bool>("markup");
        QTest::newRow("empty") << QString() << 0 << false << false;
        // This row and the next mark the limit: 1000 counted characters are not long yet, 1001
        // are.
        QTest::newRow("plain 1000") << QString(1000, QLatin1Char('a')) << 1000 << false << false;
        QTest::newRow("plain 1001") << QString(1001, QLatin1Char('a')) << 1001 << true << false;
        // 990 visible characters in 1500 characters of markup: not long, but HTML.
        const QString wrapped = QStringLiteral("<p title=\"") + QString(494, QLatin1Char('t')) + QStringLiteral("\">")
            + QString(990, QLatin1Char('b')) + QStringLiteral("</p>");
        // The opening tag takes 10 + 494 + 2 = 506 characters, the text 990 and the end tag 4,
        // together 1500. As each tag counts as one, the plain length is 990 + 2 = 992, below the
        // limit although the raw text is above it.
        QTest::newRow("990 visible in 1500 of markup") << wrapped << 992 << false << true;
        QTest::newRow("entity counts one") << QStringLiteral("a&amp;b") << 3 << false << true;
        QTest::newRow("tag counts one") << QStringLiteral("<br />x") << 2 << false << true;
        QTest::newRow("plain 1500") << QString(1500, QLatin1Char('c')) << 1500
                                                      << true << false;
        QTest::newRow("lone angle bracket") << QStringLiteral("a < b") << 5 << false << false;
        // The & starts an entity that reaches to the semicolon at the end and swallows the <i> on
        // its way. That leaves the a, the space and one entity, which makes 3.
        QTest::newRow("an entity runs to the next semicolon") << QStringLiteral("a & b <i>c;") << 3 << false << true;
        // The second < does not start a new tag: "<a<b>" is one match up to the first closing
        // bracket, and with the x the count is 2.
        QTest::newRow("a tag runs to the next closing bracket") << QStringLiteral("<a<b>x") << 2 << false << true;
        QTest::newRow("unclosed tags") << QStringLiteral("<<<") << 3 << false << false;
        // Something has to stand between the & and the semicolon; without it both count as
        // ordinary characters.
        QTest::newRow("empty entity") << QStringLiteral("&;") << 2 << false << false;
        // Each read in one pass, however the regular expression engine runs.
        QTest::newRow("1 MB without a closing bracket") << QStringLiteral("<a").repeated(500000) << 1000000 << true << false;
        // With no semicolon anywhere, nothing matches and each of the 1,000,000 characters counts.
        // Looking for the end again from every & would take quadratic time.
        QTest::newRow("1 MB without a semicolon") << QStringLiteral("&a").repeated(500000) << 1000000 << true << false;
        QTest::newRow("1 MB of brackets and ampersands") << QStringLiteral("&<").repeated(500000) << 1000000 << true << false;
        // Three opening and three closing tags per table, 8000 times, make 48000 matches, and the
        // x adds one.
        QTest::newRow("8,000 nested tables")
            << QStringLiteral("<table><tr><td>").repeated(8000) + QStringLiteral("x")
                + QStringLiteral("</td></tr></table>").repeated(8000)
            << 48001 << true << true;
    }
    void plainLengthAndFolding()
    {
        QFETCH(QString, text);
        QFETCH(int, plain);
        QFETCH(bool, isLongText);
        QFETCH(bool, markup);
        // The three results are checked separately because they do not follow from each other: a
        // text can have markup without being long, and be long without having markup.
        QCOMPARE(plainLength(text), plain);
        QCOMPARE(isLong(text), isLongText);
        QCOMPARE(hasMarkup(text), markup);
    }

    void formatHtmlRules_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        QTest::newRow("untouched") << QStringLiteral("<p>Hi</p>") << QStringLiteral("<p>Hi</p>");
        // It is the form with a space before the slash that becomes &nbsp;. The next row shows
        // that <br> and <br/> are left alone.
        QTest::newRow("empty lines") << QStringLiteral("a<br />b<br />") << QStringLiteral("a&nbsp;b&nbsp;");
        QTest::newRow("other br forms stay") << QStringLiteral("a<br>b<br/>") << QStringLiteral("a<br>b<br/>");
        QTest::newRow("font family removed")
            << QStringLiteral("<p style=\"color: red;font-family: Arial, sans;font-size: 3px\">x</p>")
            << QStringLiteral("<p style=\"color: red;font-size: 3px\">x</p>");
        // Each match ends at its own first semicolon, so color:b; between the two survives. The
        // search runs over the raw text and does not tell an attribute from the words between
        // tags, so the second one goes as well.
        QTest::newRow("lazy up to first semicolon")
            << QStringLiteral("<p style=\"font-family:A;color:b;\">font-family:B;</p>")
            << QStringLiteral("<p style=\"color:b;\"></p>");
        // The semicolon lies beyond the line break and cannot end the declaration, so the text
        // stays as it is.
        QTest::newRow("a new line ends the search")
            << QStringLiteral("font-family:a\nb;c") << QStringLiteral("font-family:a\nb;c");
        // The first declaration finds no semicolon on its line and stays; the search then has to
        // start again on the next line, where the second one is removed up to its semicolon.
        QTest::newRow("the next line's declaration goes")
            << QStringLiteral("font-family:a\nfont-family:b;c") << QStringLiteral("font-family:a\nc");
        // Unlike a line feed, a carriage return is passed over, so the match runs on to the
        // semicolon and leaves the c.
        QTest::newRow("a carriage return does not end it") << QStringLiteral("font-family:a\rb;c") << QStringLiteral("c");
        QTest::newRow("no semicolon") << QStringLiteral("x font-family: A") << QStringLiteral("x font-family: A");
        // Each read in one pass, however the regular expression engine runs.
        const QString withoutEnd = QStringLiteral("font-family:").repeated(90000);
        // 90000 times 12 characters without one semicolon. A search to the end of the text from
        // every declaration would repeat nearly the whole length each time.
        QTest::newRow("1 MB of declarations without a semicolon") << withoutEnd << withoutEnd;
        // The one semicolon comes after the last line break, on a line without a declaration, so
        // nothing may be removed although the text does contain one.
        const QString lineByLine = QStringLiteral("font-family:x\n").repeated(80000) + QStringLiteral(";");
        QTest::newRow("1 MB of declarations, each on a line") << lineByLine << lineByLine;
        // Every "font-family:x;" goes and leaves its y, so 80,000 matches must not cost a move of
        // the remaining text each.
        QTest::newRow("80,000 declarations") << QStringLiteral("font-family:x;y").repeated(80000)
                                             << QString(80000, QLatin1Char('y'));
        QTest::newRow("1 MB of empty lines")
            << QStringLiteral("<br />").repeated(170000) << QStringLiteral("&nbsp;").repeated(170000);
    }
    void formatHtmlRules()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QCOMPARE(formatHtml(input), expected);
    }

    void foldedHtmlCutsRawText()
    {
        const QString text = QString(995, QLatin1Char('x')) + QStringLiteral("<a href=\"https://a.example\">y</a>")
            + QString(2000, QLatin1Char('z'));
        // The cut counts raw characters, not the plain length: 995 letters and the five characters
        // "<a hr" make 1000. The tag is left open, and the dots follow directly.
        const QString folded = foldedHtml(text);
        // Cut inside the tag at character 1000, then "...".
        QCOMPARE(folded, QString(995, QLatin1Char('x')) + QStringLiteral("<a hr..."));
        // A text below the limit is not cut, but it goes through formatHtml(), which turns the <br
        // /> into &nbsp;, and the dots are added all the same. Whether to fold at all is thus up
        // to the caller.
        QCOMPARE(foldedHtml(QStringLiteral("<b>short</b><br />")), QStringLiteral("<b>short</b>&nbsp;..."));
        QVERIFY(styledHtml(QStringLiteral("<p>a</p>")).contains(QStringLiteral("font-size: 16px; line-height: 1.5")));
    }

    void releaseDateInUsEnglish()
    {
        const QDateTime date(QDate(2025, 3, 7), QTime(12, 0), Qt::UTC);
        const QString text = formatReleaseDate(date);
        // The date is shown in local time. In a zone 13 hours ahead, noon UTC on the 7th is
        // already the 8th, so the expected day is worked out here and not written down.
        const QDate local = date.toLocalTime().date();
        QCOMPARE(text, QString::number(local.day()) + QStringLiteral(" Mar 2025"));
        // With a German default locale the month would read "Okt", so this shows that the format
        // does not follow the default. The date is given in local time, which makes the day fixed.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(formatReleaseDate(QDateTime(QDate(2025, 10, 15), QTime(12, 0))), QStringLiteral("15 Oct 2025"));
        // The default locale applies to the whole process, so it is set back for the tests that
        // follow.
        QLocale::setDefault(QLocale::c());
    }

    void statusBadges_data()
    {
        using Kind = FilesetStatusBadge::Kind;
        QTest::addColumn<FilesetStatus>("status");
        QTest::addColumn<FilesetType>("type");
        QTest::addColumn<std::optional<FilesetInstallability>>("installability");
        QTest::addColumn<std::optional<FilesetInstallability>>("uninstallability");
        QTest::addColumn<QList<FilesetStatusBadge>>("badges");
        // A typed empty value is needed because the cells of a row must have exactly the type of
        // their column, and std::nullopt has a type of its own.
        const std::optional<FilesetInstallability> none;
        QTest::newRow("not installed app: nothing")
            << FilesetStatus::notInstalled << FilesetType::app << none << none << QList<FilesetStatusBadge>();
        QTest::newRow("pending: nothing")
            << FilesetStatus::pendingInstallation << FilesetType::app << none << none << QList<FilesetStatusBadge>();
        QTest::newRow("installed") << FilesetStatus::installed << FilesetType::app << none << none
                                   << QList<FilesetStatusBadge>{{Kind::installed}};
        QTest::newRow("install error") << FilesetStatus::installationError << FilesetType::app << none << none
                                       << QList<FilesetStatusBadge>{{Kind::problem}};
        QTest::newRow("purchase error") << FilesetStatus::appStoreNoVppToken << FilesetType::app << none << none
                                        << QList<FilesetStatusBadge>{{Kind::problem}};
        QTest::newRow("timeout") << FilesetStatus::timeout << FilesetType::app << none << none
                                 << QList<FilesetStatusBadge>{{Kind::problem}};
        // A failed uninstallation gives no badge at all: neither a problem nor installed.
        QTest::newRow("uninstall error is no problem")
            << FilesetStatus::uninstallationError << FilesetType::app << none << none << QList<FilesetStatusBadge>();
        QTest::newRow("dependency not installable")
            << FilesetStatus::notInstalled << FilesetType::app
            << std::optional(FilesetInstallability::dependencyIsNotInstallable) << none
            << QList<FilesetStatusBadge>{{Kind::dependency}};
        // The dependency badge takes the place of the installed one; the list holds a single entry
        // although the status is installed.
        QTest::newRow("dependent installed")
            << FilesetStatus::installed << FilesetType::app << none
            << std::optional(FilesetInstallability::dependentIsInstalled)
            << QList<FilesetStatusBadge>{{Kind::dependency}};
        // For an update, not being installed is worth a badge, whereas an ordinary app in the same
        // state gets none.
        QTest::newRow("update not installed") << FilesetStatus::notInstalled << FilesetType::update << none << none
                                              << QList<FilesetStatusBadge>{{Kind::updateAvailable}};
        QTest::newRow("update installed") << FilesetStatus::installed << FilesetType::update << none << none
                                          << QList<FilesetStatusBadge>{{Kind::installed}};
        // A failed update is both a problem and still available. The lists are compared in order,
        // so the problem has to come first.
        QTest::newRow("update failed") << FilesetStatus::installationError << FilesetType::update << none << none
                                       << QList<FilesetStatusBadge>{{Kind::problem}, {Kind::updateAvailable}};
    }
    void statusBadges()
    {
        QFETCH(FilesetStatus, status);
        QFETCH(FilesetType, type);
        QFETCH(std::optional<FilesetInstallability>, installability);
        QFETCH(std::optional<FilesetInstallability>, uninstallability);
        QFETCH(QList<FilesetStatusBadge>, badges);
        FilesetDetailsModel model = fileset(status, type);
        model.installability = installability;
        model.uninstallability = uninstallability;
        // The colons select the free function, which the slot of the same name would otherwise
        // hide.
        QCOMPARE(::statusBadges(model), badges);
    }

    void topBarButtons_data()
    {
        QTest::addColumn<FilesetStatus>("status");
        QTest::addColumn<bool>("isVpp");
        QTest::addColumn<QString>("storeUrl");
        QTest::addColumn<bool>("reinstall");
        QTest::addColumn<bool>("appStore");
        QTest::newRow("installed") << FilesetStatus::installed << false << QString() << true << false;
        QTest::newRow("not installed") << FilesetStatus::notInstalled << false << QString() << false << false;
        // After a failure the button is offered as well, so that the user can try again; an app
        // that was not installed yet does not get it.
        QTest::newRow("install error") << FilesetStatus::installationError << false << QString() << true << false;
        QTest::newRow("purchase error") << FilesetStatus::appStoreFatalError << false << QString() << true << false;
        QTest::newRow("uninstall error") << FilesetStatus::uninstallationError << false << QString() << true << false;
        QTest::newRow("install timeout") << FilesetStatus::timeout << false << QString() << true << false;
        QTest::newRow("purchased installed") << FilesetStatus::installed << true << QString() << false << false;
        // The store button needs both the purchase flag and an address. The row before lacks the
        // address, the row after lacks the flag, and neither shows the button.
        QTest::newRow("purchased with store")
            << FilesetStatus::installed << true << QStringLiteral("https://apps.example/app/1") << false << true;
        QTest::newRow("store without purchase")
            << FilesetStatus::installed << false << QStringLiteral("https://apps.example/app/1") << true << false;
    }
    void topBarButtons()
    {
        QFETCH(FilesetStatus, status);
        QFETCH(bool, isVpp);
        QFETCH(QString, storeUrl);
        QFETCH(bool, reinstall);
        QFETCH(bool, appStore);
        FilesetDetailsModel model = fileset(status, FilesetType::app, isVpp);
        // An empty cell leaves the model's address unset, so those rows test a missing address and
        // not an empty one.
        if (!storeUrl.isEmpty()) {
            model.itunesStoreUrl = storeUrl;
        }
        QCOMPARE(offersReinstall(model), reinstall);
        QCOMPARE(offersAppStore(model), appStore);
    }

    void uninstallTimeoutOffersNoReinstall()
    {
        FilesetDetailsModel model = fileset(FilesetStatus::timeout);
        // A timeout does not say which action ran out of time; the status before it does. Coming
        // from installed, it was an uninstallation, so no reinstall is offered, unlike in the
        // timeout row above. The problem badge appears in both cases.
        model.installationStatus->previousStatus = FilesetStatus::installed;
        QVERIFY(!offersReinstall(model));
        QCOMPARE(::statusBadges(model), QList<FilesetStatusBadge>{{FilesetStatusBadge::Kind::problem}});
    }

    void deviceRowsWithAddresses()
    {
        DesktopInformationModel model = device();
        // The two addresses of eth0 are not next to each other, which shows that rows are grouped
        // by label and not by network interface.
        model.ipAddresses = {{QStringLiteral("10.0.0.5"), QStringLiteral("eth0")},
                             {QStringLiteral("192.168.1.9"), QStringLiteral("wlan0")},
                             {QStringLiteral("fe80::1"), QStringLiteral("eth0")}};
        const QList<InformationRow> rows = groupRows(deviceItems(model, english));
        // The three addresses share one label and are merged into one row, which gives seven rows
        // from nine items.
        QCOMPARE(rows.size(), 7);
        QCOMPARE(rows.at(0), (InformationRow{QStringLiteral("Name"), {QStringLiteral("WS-1")}, {}}));
        // Values and their details run in parallel: the entry at one position in the second list
        // belongs to the value at the same position in the first. Rows without details have an
        // empty second list.
        QCOMPARE(rows.at(1),
                 (InformationRow{QStringLiteral("Address"),
                                 {QStringLiteral("10.0.0.5"), QStringLiteral("192.168.1.9"), QStringLiteral("fe80::1")},
                                 {QStringLiteral("eth0"), QStringLiteral("wlan0"), QStringLiteral("eth0")}}));
        QCOMPARE(rows.at(2).label, QStringLiteral("Client Version"));
        QCOMPARE(rows.at(3).values, QStringList{QStringLiteral("Windows 11")});
        QCOMPARE(rows.at(4), (InformationRow{QStringLiteral("Model Version"), {QStringLiteral("20")}, {}}));
        QCOMPARE(rows.at(5), (InformationRow{QStringLiteral("Heartbeat Interval"), {QStringLiteral("300 s")}, {}}));
        // The heartbeat above is shown in seconds as stored, but this interval is converted: 86400
        // / 60 = 1440.
        QCOMPARE(rows.at(6), (InformationRow{QStringLiteral("File Check Interval"), {QStringLiteral("1440 min")}, {}}));
    }

    void deviceRowsWithoutAddressArchived()
    {
        DesktopInformationModel model = device();
        model.isArchived = true;
        const QList<InformationRow> rows = groupRows(deviceItems(model, english));
        // Without addresses there is no address row at all, not an empty one, so the later rows
        // move up by one.
        QCOMPARE(rows.size(), 6);
        QCOMPARE(rows.at(1).label, QStringLiteral("Client Version"));
        // Row 3 here is where row 4 stood in the test above. For an archived client a notice
        // replaces the model number 20.
        QCOMPARE(rows.at(3).values, QStringList{QStringLiteral("Client is archived.")});
    }

    void minutes_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("a day") << qint64(86400) << QStringLiteral("1440 min");
        // The division drops the remainder: 90 / 60 gives 1, and 59 seconds give 0 rather than
        // being rounded up to a minute.
        QTest::newRow("rounded down") << qint64(90) << QStringLiteral("1 min");
        QTest::newRow("under a minute") << qint64(59) << QStringLiteral("0 min");
    }
    void minutes()
    {
        QFETCH(qint64, seconds);
        QFETCH(QString, text);
        QCOMPARE(minutesText(seconds), text);
    }

    void serverRows_data()
    {
        QTest::addColumn<ConnectionStatus>("status");
        QTest::addColumn<bool>("serverConnected");
        QTest::addColumn<bool>("updates");
        QTest::addColumn<QString>("statusText");
        QTest::addColumn<QString>("connectionText");
        QTest::newRow("updates found") << ConnectionStatus::connected << true << true << QStringLiteral("Idle")
                                       << QStringLiteral("Connected (updates found)");
        QTest::newRow("no updates") << ConnectionStatus::connected << true << false << QStringLiteral("Idle")
                                    << QStringLiteral("Connected (no updates)");
        // The two texts have different sources. The daemon answers, so its own status is shown,
        // but it has no server, and then the updates flag does not count.
        QTest::newRow("daemon without server") << ConnectionStatus::connected << false << true
                                               << QStringLiteral("Idle") << QStringLiteral("Not connected");
        // Once the connection itself is down, the flags in the model are out of date. Both are
        // true here and still have no effect on either text.
        QTest::newRow("server unreachable") << ConnectionStatus::notConnected << true << true
                                            << QStringLiteral("Not connected") << QStringLiteral("Not connected");
        QTest::newRow("daemon down") << ConnectionStatus::notConnectedToZPCLD << true << false
                                     << QStringLiteral("Not connected") << QStringLiteral("Not connected");
    }
    void serverRows()
    {
        QFETCH(ConnectionStatus, status);
        QFETCH(bool, serverConnected);
        QFETCH(bool, updates);
        QFETCH(QString, statusText);
        QFETCH(QString, connectionText);
        DesktopInformationModel model = device();
        model.connectedToServer = serverConnected;
        model.updatesFound = updates;
        const QList<InformationRow> rows = groupRows(serverItems(model, status, english));
        QCOMPARE(rows.size(), 5);
        QCOMPARE(rows.at(0), (InformationRow{QStringLiteral("Zephrin Server"), {QStringLiteral("mdm.example:443")}, {}}));
        QCOMPARE(rows.at(1), (InformationRow{QStringLiteral("SSL"), {QStringLiteral("Enabled")}, {}}));
        QCOMPARE(rows.at(2), (InformationRow{QStringLiteral("Status"), {statusText}, {}}));
        QCOMPARE(rows.at(3), (InformationRow{QStringLiteral("Server Connection"), {connectionText}, {}}));
        // The device has no last connection, yet the row stays, with one empty value, so the table
        // keeps its five rows.
        QCOMPARE(rows.at(4), (InformationRow{QStringLiteral("Last Successful Connection"), {QString()}, {}}));
    }

    void lastConnectionFormat()
    {
        // The time is given and shown in local time, on a 24-hour clock. Hours, minutes and
        // seconds have two digits, but the day does not, as "Mar 7" shows.
        const QDateTime local(QDate(2025, 3, 7), QTime(17, 30, 5));
        QCOMPARE(lastConnectionText(local), QStringLiteral("Mar 7, 2025 17:30:05"));
        QCOMPARE(lastConnectionText(QDateTime(QDate(2024, 12, 24), QTime(9, 5, 0))),
                 QStringLiteral("Dec 24, 2024 09:05:00"));
        QCOMPARE(lastConnectionText(std::nullopt), QString());
    }

    void companyAndBoosters()
    {
        InformationScreenModel company;
        company.organizationName = QStringLiteral("Acme");
        QCOMPARE(organizationTitle(company), QStringLiteral("Acme"));
        // The short name is added in parentheses when there is one; without it the title must not
        // end in an empty pair, which the check before this covers.
        company.organizationShortName = QStringLiteral("AC");
        QCOMPARE(organizationTitle(company), QStringLiteral("Acme (AC)"));
        // The numbers start at 1 and follow the order of the list.
        QCOMPARE(boosterLines({QStringLiteral("b1:20021"), QStringLiteral("b2:20022")}),
                 QStringList({QStringLiteral("1. b1:20021"), QStringLiteral("2. b2:20022")}));
        QCOMPARE(boosterLines({}), QStringList());
    }
};

// The functions under test return plain values and need no window, so an application without a GUI
// is enough.
QTEST_GUILESS_MAIN(TestScreenRules)
#include "tst_screen_rules.moc"
