/*
 * Checks how the list of programs to hide is located, read and compared: the settings path made
 * from the executable's path, the reading of the INI text, the splitting of the list and the key
 * used for matching. Most tests are data-driven: a function ending in _data() fills a table, and
 * Qt Test runs the test of the same name once for each row. The reading tests go through a real
 * file, so line ends and a byte-order mark are covered as bytes.
 */
#include "services/ignored_applications_file.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestIgnoredApplicationsFile : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    // Each row replaces the file; without Truncate the end of a longer earlier content could
    // remain. The QFile closes on return, before read() opens the path.
    QString write(const QByteArray &content)
    {
        const QString path = m_dir.filePath(QStringLiteral("settings.ini"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            qFatal("cannot write the test file");
        }
        file.write(content);
        return path;
    }

private slots:
    void filePath_data()
    {
        QTest::addColumn<QString>("executable");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("expected");
        // The last two parts of the path, bin and the program, are replaced by custom and
        // settings.ini.
        QTest::newRow("windows") << "C:\\Apps\\Client\\bin\\app.exe" << "\\" << "C:\\Apps\\Client\\custom\\settings.ini";
        // Both kinds of slash are accepted in the input, while the result uses only the given
        // separator.
        QTest::newRow("mixed separators") << "C:/Apps/Client\\bin/app.exe" << "\\"
                                          << "C:\\Apps\\Client\\custom\\settings.ini";
        QTest::newRow("linux") << "/opt/kiosk/bin/kiosk" << "/" << "/opt/kiosk/custom/settings.ini";
    }
    void filePath()
    {
        QFETCH(QString, executable);
        QFETCH(QString, separator);
        QFETCH(QString, expected);
        // The separator is an argument, so Windows paths can be tested on any platform.
        QCOMPARE(IgnoredApplicationsFile::filePath(executable, separator.at(0)), expected);
    }

    void ignoredKey_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("windows path") << "C:\\Tools\\Notepad.EXE";
        QTest::newRow("file name") << "Notepad.exe";
        QTest::newRow("slash path") << "tools/notepad.exe";
    }
    void ignoredKey()
    {
        QFETCH(QString, text);
        // All rows give the same key: the part after the last slash or backslash, in lower case.
        QCOMPARE(IgnoredApplicationsFile::ignoredKey(text), QStringLiteral("notepad.exe"));
    }

    void splitList_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        // Quotes keep the comma inside a name and are removed themselves. Blanks around an item
        // are dropped, and so is the empty item between two commas.
        QTest::newRow("quoted comma") << " notepad.exe, \"C:\\Tools\\a,b.exe\" ,, calc.exe"
                                      << QStringList{"notepad.exe", "C:\\Tools\\a,b.exe", "calc.exe"};
        QTest::newRow("empty") << "" << QStringList{};
        QTest::newRow("only commas and blanks") << " , ,, " << QStringList{};
        // Without a closing quote the rest of the text, commas included, becomes one item.
        QTest::newRow("unclosed quote keeps commas") << "a,\"b,c" << QStringList{"a", "b,c"};
    }
    void splitList()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        QCOMPARE(IgnoredApplicationsFile::splitList(text), expected);
    }

    void read_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("general section") << QByteArray("[general]\nignoredapplications=a.exe,b.exe\n")
                                         << QStringList{"a.exe", "b.exe"};
        QTest::newRow("section in any case, CRLF") << QByteArray("[General]\r\nIgnoredApplications = a.exe\r\n")
                                                   << QStringList{"a.exe"};
        // Section names are compared without trimming, so this is a different section and its key
        // is ignored.
        QTest::newRow("blanks inside brackets") << QByteArray("[ general ]\nignoredapplications=a.exe\n")
                                                << QStringList{};
        // Lines before the first header count as if they were in the general section.
        QTest::newRow("before any section") << QByteArray("IgnoredApplications = a.exe\n[other]\n")
                                            << QStringList{"a.exe"};
        QTest::newRow("other section") << QByteArray("[other]\nignoredapplications=a.exe\n") << QStringList{};
        // Leaving the general section is not final: a later header, in any case, switches back to
        // it.
        QTest::newRow("back in general") << QByteArray("[other]\nx=1\n[GENERAL]\nignoredapplications=c.exe\n")
                                         << QStringList{"c.exe"};
        QTest::newRow("first key wins") << QByteArray("[general]\nignoredapplications=a.exe\nignoredapplications=b.exe\n")
                                        << QStringList{"a.exe"};
        // The mark has to be skipped, or the first line would not be seen as a header. A carriage
        // return alone also ends a line.
        QTest::newRow("byte-order mark and CR lines")
            << QByteArray("\xEF\xBB\xBF[general]\rignoredapplications=a.exe\r") << QStringList{"a.exe"};
        QTest::newRow("line without equals") << QByteArray("[general]\nignoredapplications\n") << QStringList{};
        // Only the first equals sign separates key and value, so the name a=b.exe stays whole.
        QTest::newRow("equals in value") << QByteArray("[general]\nignoredapplications=a=b.exe\n")
                                         << QStringList{"a=b.exe"};
        QTest::newRow("no key") << QByteArray("[general]\nother=a.exe\n") << QStringList{};
    }
    void read()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, expected);
        QCOMPARE(IgnoredApplicationsFile::read(write(content)), expected);
    }

    void missingFileGivesNothing()
    {
        // A missing file gives the same empty list as a file without the key, so callers need not
        // check for it first.
        QCOMPARE(IgnoredApplicationsFile::read(m_dir.filePath(QStringLiteral("missing.ini"))), QStringList{});
    }
};

QTEST_GUILESS_MAIN(TestIgnoredApplicationsFile)
#include "tst_ignored_applications_file.moc"
