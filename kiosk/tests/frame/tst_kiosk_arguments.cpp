// The kiosk's own reading of its command line: a link is the last argument
// that counts, so options a link smuggles in after itself are never acted on.
#include "kiosk_arguments.h"

#include <QTest>

// Each row carries a whole command line together with the expected result of every accessor, so a
// row for a link also shows that what follows it left no trace in the flags or the language.
class TestKioskArguments : public QObject {
    Q_OBJECT

private slots:
    void readsTheArgumentsUpToTheLink_data()
    {
        // Rows stream their values in the order of these columns, and the test function fetches
        // them by these names and types, so a new column needs a change in all three places.
        QTest::addColumn<QStringList>("commandLine");
        QTest::addColumn<QStringList>("counted");
        QTest::addColumn<QString>("link");
        QTest::addColumn<int>("ignored");
        QTest::addColumn<bool>("verify");
        QTest::addColumn<bool>("silent");
        QTest::addColumn<QString>("language");

        const QString kiosk = QStringLiteral("kiosk");
        const QString link = QStringLiteral("zephrin-kiosk://fileset/1101");
        // The program's own name is in the list handed over but not among the counted arguments,
        // so here nothing counts.
        QTest::newRow("program alone") << QStringList{kiosk} << QStringList{} << QString() << 0 << false << false
                                       << QString();
        QTest::newRow("link alone") << QStringList{kiosk, link} << QStringList{link} << link << 0 << false << false
                                    << QString();
        // Set aside are single arguments, not options with their values: the folder option and its
        // path make 2. The link itself still counts.
        QTest::newRow("link then a plugin folder")
            << QStringList{kiosk, QStringLiteral("zephrin-kiosk://x"), QStringLiteral("-platformpluginpath"),
                           QStringLiteral("/x")}
            << QStringList{QStringLiteral("zephrin-kiosk://x")} << QStringLiteral("zephrin-kiosk://x") << 2 << false
            << false << QString();
        QTest::newRow("link then verify") << QStringList{kiosk, link, QStringLiteral("--verify")} << QStringList{link}
                                          << link << 1 << false << false << QString();
        // Three arguments are dropped, "-silent", "--language" and "fr", so silent stays false and
        // the language stays empty although both are spelled correctly.
        QTest::newRow("link then silent and a language")
            << QStringList{kiosk, link, QStringLiteral("-silent"), QStringLiteral("--language"), QStringLiteral("fr")}
            << QStringList{link} << link << 3 << false << false << QString();
        // The scheme is recognised in any case and without the two slashes, yet link() returns the
        // text as it was typed. Missing this form would let the "-verify" after it take effect.
        QTest::newRow("link in capitals then verify")
            << QStringList{kiosk, QStringLiteral("ZEPHRIN-KIOSK:x"), QStringLiteral("-verify")}
            << QStringList{QStringLiteral("ZEPHRIN-KIOSK:x")} << QStringLiteral("ZEPHRIN-KIOSK:x") << 1 << false
            << false << QString();
        // Options in front of the link work as usual, and "de" is taken as the value of
        // "--language". All four arguments are counted, the link being the last of them, so
        // nothing is ignored.
        QTest::newRow("options before a link")
            << QStringList{kiosk, QStringLiteral("--silent"), QStringLiteral("--language"), QStringLiteral("de"), link}
            << QStringList{QStringLiteral("--silent"), QStringLiteral("--language"), QStringLiteral("de"), link} << link
            << 0 << false << true << QStringLiteral("de");
        // The first link wins. A later one is one more ignored argument and does not replace it.
        QTest::newRow("a second link is set aside")
            << QStringList{kiosk, link, QStringLiteral("zephrin-kiosk://device-info")} << QStringList{link} << link << 1
            << false << false << QString();
        // Without a link there is no cut: all arguments after the program name count and the
        // ignored number is 0.
        QTest::newRow("no link: verify") << QStringList{kiosk, QStringLiteral("--verify"), QStringLiteral("--silent")}
                                         << QStringList{QStringLiteral("--verify"), QStringLiteral("--silent")}
                                         << QString() << 0 << true << true << QString();
        // One dash means the same as two, and counted() keeps the spelling it was given.
        QTest::newRow("no link: short forms")
            << QStringList{kiosk, QStringLiteral("-verify"), QStringLiteral("-silent")}
            << QStringList{QStringLiteral("-verify"), QStringLiteral("-silent")} << QString() << 0 << true << true
            << QString();
        // The value may follow an equals sign instead of standing on its own. The language is then
        // "fr", while counted() still holds the argument in one piece.
        QTest::newRow("no link: language with its value attached")
            << QStringList{kiosk, QStringLiteral("--language=fr")} << QStringList{QStringLiteral("--language=fr")}
            << QString() << 0 << false << false << QStringLiteral("fr");
        // Options the kiosk does not know stay in counted() but set no flag, and they do not start
        // the ignoring either: only a link does.
        QTest::newRow("no link: Qt's options are no kiosk options")
            << QStringList{kiosk, QStringLiteral("-platformpluginpath"), QStringLiteral("/x")}
            << QStringList{QStringLiteral("-platformpluginpath"), QStringLiteral("/x")} << QString() << 0 << false
            << false << QString();
    }

    void readsTheArgumentsUpToTheLink()
    {
        QFETCH(QStringList, commandLine);
        QFETCH(QStringList, counted);
        QFETCH(QString, link);
        QFETCH(int, ignored);
        QFETCH(bool, verify);
        QFETCH(bool, silent);
        QFETCH(QString, language);

        const KioskArguments arguments(commandLine);
        QCOMPARE(arguments.counted(), counted);
        QCOMPARE(arguments.link(), link);
        // The column holds an int, so it is converted to the type of the count for the comparison.
        QCOMPARE(arguments.ignoredAfterLink(), qsizetype(ignored));
        QCOMPARE(arguments.verify(), verify);
        QCOMPARE(arguments.silent(), silent);
        QCOMPARE(arguments.language(), language);
    }

    // argv as the system hands it, in the local 8-bit encoding.
    void readsThisProcessesArgv()
    {
        // These arrays own the bytes that argv points into, so they have to be named variables
        // that live until the arguments are read.
        QByteArray program("kiosk");
        QByteArray link = QStringLiteral("zephrin-kiosk://category/7").toLocal8Bit();
        QByteArray extra("--verify");
        char *argv[] = {program.data(), link.data(), extra.data(), nullptr};
        // As in main(), the count leaves out the closing null pointer: 3 stands for the program,
        // the link and one argument after it. That last one is expected as the single ignored
        // argument, with verify() still false.
        const KioskArguments arguments = KioskArguments::ofThisProcess(3, argv);
        QCOMPARE(arguments.link(), QStringLiteral("zephrin-kiosk://category/7"));
        QCOMPARE(arguments.ignoredAfterLink(), qsizetype(1));
        QVERIFY(!arguments.verify());
    }
};

QTEST_GUILESS_MAIN(TestKioskArguments)
#include "tst_kiosk_arguments.moc"
