/*
 * Checks how the kiosk registers as the handler of its own link scheme on a Linux desktop.
 * LinuxLinkHandler::install() writes a desktop entry below the data folder and names it as the
 * default in mimeapps.list below the configuration folder. The tests give it temporary folders, so
 * the associations of the user running them are not touched. The two text steps,
 * withDefaultHandler() for the list and execLine() for the program path, are checked through
 * tables without any files.
 */
#include "services/linux/linux_link_handler.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

// A file replaced by a rename gets a new inode.
ino_t inodeOf(const QString &path)
{
    // The word struct is needed because the function stat() has the same name. A path that cannot
    // be examined gives 0.
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_ino : 0;
}

// A file that cannot be opened reads as empty, so a missing one fails the comparison with the
// expected text.
QString readText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

void writeText(const QString &path, const QString &text)
{
    QFile file(path);
    // QVERIFY returns from this helper only. The test is marked as failed, but the caller goes on
    // with its next line.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
}

} // namespace

class TestLinuxLinkHandler : public QObject {
    Q_OBJECT

private slots:
    void installWritesTheEntryAndTheDefault()
    {
        QTemporaryDir data;
        QTemporaryDir config;
        // An empty optional is the answer of a successful install.
        QCOMPARE(LinuxLinkHandler::install(data.path(), config.path(), QStringLiteral("/opt/zephrin/bin/kiosk")),
                 std::nullopt);
        const QString entry = readText(data.path() + QStringLiteral("/applications/zephrin-kiosk-links.desktop"));
        QVERIFY(entry.startsWith(QStringLiteral("[Desktop Entry]\n")));
        // The line breaks on both sides pin the whole line, not just a part of it. The %u stands
        // outside the quotes, where the desktop replaces it with the clicked link.
        QVERIFY(entry.contains(QStringLiteral("\nExec=\"/opt/zephrin/bin/kiosk\" %u\n")));
        QVERIFY(entry.contains(QStringLiteral("\nMimeType=x-scheme-handler/zephrin-kiosk;\n")));
        // Keeps the entry out of the application menus: it exists for links only.
        QVERIFY(entry.contains(QStringLiteral("\nNoDisplay=true\n")));
        QCOMPARE(readText(config.path() + QStringLiteral("/mimeapps.list")),
                 QStringLiteral("[Default Applications]\nx-scheme-handler/zephrin-kiosk=zephrin-kiosk-links.desktop\n"));

        // A second start changes nothing: not even a file's replacement.
        const QString entryPath = data.path() + QStringLiteral("/applications/zephrin-kiosk-links.desktop");
        const QString mimeAppsPath = config.path() + QStringLiteral("/mimeapps.list");
        const QString before = readText(mimeAppsPath);
        // Equal text cannot tell a file left alone from one replaced by a copy with the same
        // content. The inode numbers taken before the second install can.
        const ino_t entryNode = inodeOf(entryPath);
        const ino_t mimeAppsNode = inodeOf(mimeAppsPath);
        QCOMPARE(LinuxLinkHandler::install(data.path(), config.path(), QStringLiteral("/opt/zephrin/bin/kiosk")),
                 std::nullopt);
        QCOMPARE(readText(mimeAppsPath), before);
        QCOMPARE(inodeOf(entryPath), entryNode);
        QCOMPARE(inodeOf(mimeAppsPath), mimeAppsNode);
    }

    void installKeepsTheUsersOtherAssociations()
    {
        QTemporaryDir data;
        QTemporaryDir config;
        writeText(config.path() + QStringLiteral("/mimeapps.list"),
                  QStringLiteral("[Default Applications]\ntext/html=browser.desktop\n\n"
                                 "[Added Associations]\nimage/png=viewer.desktop;\n"));
        QCOMPARE(LinuxLinkHandler::install(data.path(), config.path(), QStringLiteral("/usr/bin/kiosk")), std::nullopt);
        // The new line joins the end of its section, ahead of the blank line that separates the
        // sections. All other lines keep their text and order.
        QCOMPARE(readText(config.path() + QStringLiteral("/mimeapps.list")),
                 QStringLiteral("[Default Applications]\ntext/html=browser.desktop\n"
                                "x-scheme-handler/zephrin-kiosk=zephrin-kiosk-links.desktop\n\n"
                                "[Added Associations]\nimage/png=viewer.desktop;\n"));
    }

    void withDefaultHandler_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        const QString ours = QStringLiteral("x-scheme-handler/zephrin-kiosk=zephrin-kiosk-links.desktop");
        QTest::newRow("empty") << QString() << QStringLiteral("[Default Applications]\n") + ours + QLatin1Char('\n');
        // A missing section is added at the end, with no blank line before it.
        QTest::newRow("another section only") << "[Added Associations]\na=b.desktop\n"
                                              << QStringLiteral("[Added Associations]\na=b.desktop\n[Default Applications]\n") + ours + QLatin1Char('\n');
        // The old handler's line is replaced where it stands, so the key occurs once and the entry
        // after it keeps its place.
        QTest::newRow("replaces another handler")
            << "[Default Applications]\nx-scheme-handler/zephrin-kiosk=other.desktop\nc=d.desktop\n"
            << QStringLiteral("[Default Applications]\n") + ours + QStringLiteral("\nc=d.desktop\n");
        // Only the key under [Default Applications] counts. The same key under [Added
        // Associations] has another meaning and stays as it was.
        QTest::newRow("same key in another section stays")
            << "[Added Associations]\nx-scheme-handler/zephrin-kiosk=other.desktop;\n[Default Applications]\n"
            << QStringLiteral("[Added Associations]\nx-scheme-handler/zephrin-kiosk=other.desktop;\n[Default Applications]\n") + ours + QLatin1Char('\n');
        // The missing line break has to be added first, or the new key would run on in the value
        // "b.desktop".
        QTest::newRow("no final line break") << "[Default Applications]\na=b.desktop"
                                             << QStringLiteral("[Default Applications]\na=b.desktop\n") + ours + QLatin1Char('\n');
    }
    void withDefaultHandler()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QCOMPARE(LinuxLinkHandler::withDefaultHandler(before), after);
    }

    // The desktop reads Exec with its own quoting rules: what it reads back
    // must be the program path, character for character.
    void execLineQuotesThePath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("line");
        QTest::newRow("plain") << "/usr/bin/kiosk" << "\"/usr/bin/kiosk\" %u";
        // Inside the quotes a space needs no escaping.
        QTest::newRow("space") << "/opt/My Apps/kiosk" << "\"/opt/My Apps/kiosk\" %u";
        // Two rules apply one after the other. Quoting puts a backslash before the quote and the
        // dollar sign, then the escaping of desktop entry strings doubles each backslash, so two
        // stand before either character.
        QTest::newRow("quote and dollar") << "/opt/a\"b$c/kiosk" << "\"/opt/a\\\\\"b\\\\$c/kiosk\" %u";
        // One backslash becomes two by quoting and four by the string escaping.
        QTest::newRow("backslash") << "/opt/a\\b/kiosk" << "\"/opt/a\\\\\\\\b/kiosk\" %u";
        // A single percent sign would begin a field code such as %u, so one in the path is
        // doubled. The closing %u has to stay single.
        QTest::newRow("percent") << "/opt/100%/kiosk" << "\"/opt/100%%/kiosk\" %u";
    }
    void execLineQuotesThePath()
    {
        QFETCH(QString, path);
        QFETCH(QString, line);
        QCOMPARE(LinuxLinkHandler::execLine(path), line);
    }
};

QTEST_GUILESS_MAIN(TestLinuxLinkHandler)
#include "tst_linux_link_handler.moc"
