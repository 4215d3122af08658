#include "utils/message_template.h"

#include <QTest>

class TestMessageTemplate : public QObject {
    Q_OBJECT

private slots:
    void fillsPlaceholdersInOnePass_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("filled");

        QTest::newRow("each placeholder") << "{title} failed: {detail}." << "Tool failed: disk full.";
        QTest::newRow("twice") << "{title}, {title}" << "Tool, Tool";
        QTest::newRow("unknown placeholder stays") << "{title} {other}" << "Tool {other}";
        QTest::newRow("unterminated brace stays") << "{title} {detail" << "Tool {detail";
        QTest::newRow("brace before a placeholder") << "{a{title}}" << "{aTool}";
        QTest::newRow("no placeholder") << "plain" << "plain";
        QTest::newRow("empty") << "" << "";
    }

    void fillsPlaceholdersInOnePass()
    {
        QFETCH(QString, text);
        QFETCH(QString, filled);
        const PlaceholderValues values{{QStringLiteral("title"), QStringLiteral("Tool")},
                                       {QStringLiteral("detail"), QStringLiteral("disk full")}};
        QCOMPARE(fillPlaceholders(text, values), filled);
    }

    void valuesAreNeverFilledAgain()
    {
        const PlaceholderValues values{{QStringLiteral("title"), QStringLiteral("{detail} {title}")},
                                       {QStringLiteral("detail"), QStringLiteral("{title}")}};
        QCOMPARE(fillPlaceholders(QStringLiteral("Installation of {title} failed: {detail}"), values),
                 QStringLiteral("Installation of {detail} {title} failed: {title}"));
    }
};

QTEST_GUILESS_MAIN(TestMessageTemplate)
#include "tst_message_template.moc"
