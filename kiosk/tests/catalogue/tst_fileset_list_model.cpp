#include "catalogue_fixtures.h"
#include "screens/desktop_home/catalogue/fileset_list_model.h"
#include "support/file_open_watch.h"
#include "utils/html_text.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

// The grid's model is updated in place, keyed by revision id.
class TestFilesetListModel : public QObject {
    Q_OBJECT

private slots:
    void statusChangeChangesOneRow();
    void neighbouringChangesMakeOneRange();
    void insertsRemovesAndMoves();
    void actionStatusLastsUntilNextFilesets();
    void roles();
    void plainDescription_data();
    void plainDescription();
    void hostileDescription_data();
    void hostileDescription();
    void descriptionNamingFilesOpensNone_data();
    void descriptionNamingFilesOpensNone();
};

namespace {

QString repeated(const QString &part, int count)
{
    QString text;
    text.reserve(part.size() * count);
    for (int n = 0; n < count; ++n) {
        text += part;
    }
    return text;
}

QList<qint64> rowIds(const FilesetListModel &model)
{
    QList<qint64> ids;
    for (int row = 0; row < model.rowCount(); ++row) {
        ids.append(model.data(model.index(row), FilesetListModel::RevisionIdRole).toLongLong());
    }
    return ids;
}

} // namespace

void TestFilesetListModel::statusChangeChangesOneRow()
{
    FilesetListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QList<FilesetModel> filesets{fileset(1, QStringLiteral("a")), fileset(2, QStringLiteral("b")), fileset(3, QStringLiteral("c"))};
    model.setFilesets(filesets);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy inserts(&model, &QAbstractItemModel::rowsInserted);

    // The status object is shared: it changes in place before the next fetch.
    filesets[1].installationStatus->status = FilesetStatus::installed;
    model.setFilesets(filesets);
    QCOMPARE(resets.count(), 0);
    QCOMPARE(inserts.count(), 0);
    QCOMPARE(changes.count(), 1);
    QCOMPARE(changes.first().at(0).toModelIndex().row(), 1);
    QCOMPARE(model.data(model.index(1), FilesetListModel::ActionKindRole).toString(), QStringLiteral("uninstall"));
    // Only the roles that follow the status are due: the cards keep their
    // titles and icons.
    const auto roles = changes.first().at(2).value<QList<int>>();
    QVERIFY(roles.contains(FilesetListModel::ActionKindRole));
    QVERIFY(roles.contains(FilesetListModel::StatusNameRole));
    QVERIFY(roles.contains(FilesetListModel::ProblemTextRole));
    QVERIFY(!roles.contains(FilesetListModel::TitleRole));
    QVERIFY(!roles.contains(FilesetListModel::IconSourceRole));

    changes.clear();
    model.setFilesets(filesets);
    QCOMPARE(changes.count(), 0);

    // A new title is more than a status: every role is due, in a range of
    // its own beside a status change.
    filesets[0].title = QStringLiteral("renamed");
    filesets[1].installationStatus->status = FilesetStatus::notInstalled;
    model.setFilesets(filesets);
    QCOMPARE(changes.count(), 2);
    QCOMPARE(changes.at(0).at(1).toModelIndex().row(), 0);
    QCOMPARE(changes.at(0).at(2).value<QList<int>>(), QList<int>{});
    QCOMPARE(changes.at(1).at(0).toModelIndex().row(), 1);
    QVERIFY(!changes.at(1).at(2).value<QList<int>>().isEmpty());
    QCOMPARE(model.data(model.index(0), FilesetListModel::TitleRole).toString(), QStringLiteral("renamed"));
}

void TestFilesetListModel::neighbouringChangesMakeOneRange()
{
    FilesetListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QList<FilesetModel> filesets;
    for (int id = 1; id <= 6; ++id) {
        filesets.append(fileset(id, QStringLiteral("f%1").arg(id)));
    }
    model.setFilesets(filesets);
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);

    // Rows 1, 2, 3 and 5 change: two ranges.
    for (int row : {1, 2, 3, 5}) {
        filesets[row].installationStatus->status = FilesetStatus::installed;
    }
    model.setFilesets(filesets);
    QCOMPARE(changes.count(), 2);
    QCOMPARE(changes.at(0).at(0).toModelIndex().row(), 1);
    QCOMPARE(changes.at(0).at(1).toModelIndex().row(), 3);
    QCOMPARE(changes.at(1).at(0).toModelIndex().row(), 5);
    QCOMPARE(changes.at(1).at(1).toModelIndex().row(), 5);
    for (int row = 0; row < 6; ++row) {
        QCOMPARE(model.data(model.index(row), FilesetListModel::ActionKindRole).toString(),
                 row == 0 || row == 4 ? QStringLiteral("install") : QStringLiteral("uninstall"));
    }
}

void TestFilesetListModel::insertsRemovesAndMoves()
{
    FilesetListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy counts(&model, &FilesetListModel::countChanged);
    model.setFilesets({fileset(1, QStringLiteral("a")), fileset(2, QStringLiteral("b")), fileset(3, QStringLiteral("c")),
                       fileset(4, QStringLiteral("d"))});
    QCOMPARE(rowIds(model), (QList<qint64>{1, 2, 3, 4}));
    model.setFilesets({fileset(4, QStringLiteral("d")), fileset(5, QStringLiteral("e")), fileset(2, QStringLiteral("b"))});
    QCOMPARE(rowIds(model), (QList<qint64>{4, 5, 2}));
    model.setFilesets({});
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(counts.count(), 3);
}

void TestFilesetListModel::actionStatusLastsUntilNextFilesets()
{
    FilesetListModel model;
    model.setConnected(true);
    const QList<FilesetModel> filesets{fileset(7, QStringLiteral("a"))};
    model.setFilesets(filesets);
    model.setActionStatus(7, FilesetStatus::installationRequestSent);
    QCOMPARE(model.data(model.index(0), FilesetListModel::ActionKindRole).toString(), QStringLiteral("requesting"));
    QCOMPARE(model.data(model.index(0), FilesetListModel::ActionLabelRole).toString(), QStringLiteral("Requesting..."));
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    model.setFilesets(filesets);
    QCOMPARE(changes.count(), 1);
    QCOMPARE(model.data(model.index(0), FilesetListModel::ActionKindRole).toString(), QStringLiteral("install"));
}

void TestFilesetListModel::roles()
{
    FilesetListModel model;
    FilesetModel update = fileset(1, QStringLiteral("Patch"), FilesetStatus::notInstalled, std::nullopt, FilesetType::update);
    FilesetModel licences = fileset(2, QStringLiteral("Paint"), FilesetStatus::appStoreNotEnoughLicenses);
    FilesetModel dependent = fileset(3, QStringLiteral("Lib"), FilesetStatus::installed);
    dependent.uninstallability = FilesetInstallability::dependentIsInstalled;
    dependent.rebootMode = FilesetRebootMode::hard;
    model.setFilesets({update, licences, dependent});
    auto value = [&](int row, int role) { return model.data(model.index(row), role); };
    QCOMPARE(value(0, FilesetListModel::UpdateHintRole).toBool(), true);
    QCOMPARE(value(0, FilesetListModel::EmphasisedRole).toBool(), true);
    QCOMPARE(value(1, FilesetListModel::ProblemHintRole).toString(), QStringLiteral("error"));
    QCOMPARE(value(1, FilesetListModel::ProblemTextRole).toString(), QStringLiteral("Not enough licenses."));
    QCOMPARE(value(2, FilesetListModel::ProblemHintRole).toString(), QStringLiteral("information"));
    QCOMPARE(value(2, FilesetListModel::ProblemTextRole).toString(), QStringLiteral("Dependent fileset is still installed"));
    QCOMPARE(value(2, FilesetListModel::RebootModeRole).toString(), QStringLiteral("hard"));
    QVERIFY(value(2, FilesetListModel::DescriptionRole).isNull());

    update.installationStatus->status = FilesetStatus::installed;
    model.setFilesets({update});
    QCOMPARE(value(0, FilesetListModel::UpdateHintRole).toBool(), false);
    QCOMPARE(value(0, FilesetListModel::EmphasisedRole).toBool(), false);
}

void TestFilesetListModel::plainDescription_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("text");
    QTest::newRow("markup") << "<p><b>Quill</b> writes.</p>" << "Quill writes.";
    QTest::newRow("plain") << "Just text" << "Just text";
    QTest::newRow("markup without text") << "<p><br/></p>" << "";
    QTest::newRow("entities") << "a &amp; b" << "a & b";
    QTest::newRow("paragraphs and list items") << "<p>One</p><p>Two</p><ul><li>a</li><li>b</li></ul>" << "One Two a b";
    QTest::newRow("line breaks and blanks") << "a<br>b\n\n  c&nbsp;d" << "a b c d";
    QTest::newRow("table cells") << "<table><tr><td>a</td><td>b</td></tr></table>" << "a b";
    QTest::newRow("named and numeric references") << "&eacute;t&eacute; &#8211; &#x2019;s &copy;"
                                                  << "\u00e9t\u00e9 \u2013 \u2019s \u00a9";
    QTest::newRow("scripts and styles") << "<style>p { color: red }</style><script>go()</script>text" << "text";
}

void TestFilesetListModel::plainDescription()
{
    QFETCH(QString, html);
    QFETCH(QString, text);
    QCOMPARE(convertHtmlToPlainString(html), text);
}

void TestFilesetListModel::hostileDescription_data()
{
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("text");
    QTest::newRow("file background") << "<body background=\"/etc/passwd\"><p>Tool text</p></body>" << "Tool text";
    QTest::newRow("table background") << "<table background=\"/etc/hosts\"><tr><td>Tool text</td></tr></table>"
                                      << "Tool text";
    QTest::newRow("share background, slashes")
        << "<body background=\"//host/share/x.png\">Tool text</body>" << "Tool text";
    QTest::newRow("share background, backslashes")
        << "<table background=\"\\\\host\\share\\x.png\"><tr><td>Tool text</td></tr></table>" << "Tool text";
    QTest::newRow("url() in a style attribute") << "<p style=\"background-image: url(//host/share/x.png)\">Tool text</p>"
                                                << "Tool text";
    QTest::newRow("url() in a style element")
        << "<style>p { background: url(\\\\host\\share\\x.png) }</style><p>Tool text</p>" << "Tool text";
    QTest::newRow("style sheet link")
        << "<link rel=\"stylesheet\" href=\"//host/share/x.css\"><p>Tool text</p>" << "Tool text";
    QTest::newRow("@import") << "<style>@import url(\"file:///etc/passwd\");</style><p>Tool text</p>" << "Tool text";
    QTest::newRow("endless file background") << "<body background=\"/dev/zero\">Tool text</body>" << "Tool text";
    QTest::newRow("8,000 nested tables (120 KB)")
        << repeated(QStringLiteral("<table><tr><td>"), 8000) + QStringLiteral("Tool text") << "Tool text";
    // The card keeps the first 1000 characters: far more than its two lines.
    QTest::newRow("1 MB of text") << repeated(QStringLiteral("word "), 200000)
                                  << repeated(QStringLiteral("word "), 200).trimmed();
    // Only the first 256 KiB are read; what is read of a longer text ends with "...".
    QTest::newRow("text after 1 MB of markup")
        << repeated(QStringLiteral("<x/>"), 250000) + QStringLiteral("late text") << "...";
}

// What the card shows of a description written to harm: the text, and only
// as much as it needs.
void TestFilesetListModel::hostileDescription()
{
    QFETCH(QString, description);
    QFETCH(QString, text);
    FilesetListModel model;
    FilesetModel card = fileset(1, QStringLiteral("Tool"));
    card.description = description;
    model.setFilesets({card});
    QCOMPARE(model.data(model.index(0), FilesetListModel::DescriptionRole).toString(), text);
}

void TestFilesetListModel::descriptionNamingFilesOpensNone_data()
{
    QTest::addColumn<QString>("description");
    addDescriptionsNamingFiles();
}

// The card's text is read from a description that names a real file in every
// way HTML can ask for one; nothing in the watched folder may be opened.
void TestFilesetListModel::descriptionNamingFilesOpensNone()
{
    QFETCH(QString, description);
    FileOpenWatch watch;
    if (!watch.isWatching()) {
        QSKIP("inotify is not available here");
    }
    FilesetListModel model;
    FilesetModel card = fileset(1, QStringLiteral("Tool"));
    card.description = watch.named(description);
    model.setFilesets({card});
    QCOMPARE(model.data(model.index(0), FilesetListModel::DescriptionRole).toString(), QStringLiteral("Tool text"));
    QCOMPARE(watch.takeOpened(), QStringList());
}

QTEST_MAIN(TestFilesetListModel)
#include "tst_fileset_list_model.moc"
