/*
 * Checks how the flat list of categories is cut down to the branches that filesets use and turned
 * into a tree. trimCategories returns two maps, one with the used categories and one with the
 * roots, and the tests compare their keys in order as well as in content. Broken input is part of
 * the contract: an unknown category, an unknown parent and a parent cycle each have to end in a
 * defined result. LogCapture wraps the walks that log, so that the messages can be counted.
 */
#include "catalogue_fixtures.h"
#include "screens/desktop_home/catalogue/fileset_categories.h"
#include "support/log_capture.h"

#include <QtTest>

// Trimming and ordering of the category tree.
class TestCategoryTree : public QObject {
    Q_OBJECT

private slots:
    void trimKeepsUsedCategoriesAndAncestors_data();
    void trimKeepsUsedCategoriesAndAncestors();
    void subcategoriesHoldKeptChildrenOnly();
    void missingCategoryIsLoggedOncePerWalk();
    void missingParentBecomesRoot();
    void parentCycleEnds();
    void sortIgnoresCase();
};

namespace {

QList<FilesetCategoryModel> tree()
{
    // 1 Office > 11 Documents > 111 Letters; 1 > 12 Sheets; 2 Tools; 3 Unused
    return {category(1, QStringLiteral("Office")),         category(11, QStringLiteral("Documents"), 1),
            category(111, QStringLiteral("Letters"), 11), category(12, QStringLiteral("Sheets"), 1),
            category(2, QStringLiteral("Tools")),          category(3, QStringLiteral("Unused"))};
}

// The expected lists in the tests are not sorted by number, for example 111, 11, 1. The comparison
// therefore relies on CategoryMap returning its keys in the order of insertion.
QList<qint64> ids(const CategoryMap &map)
{
    return map.keys();
}

} // namespace

void TestCategoryTree::trimKeepsUsedCategoriesAndAncestors_data()
{
    QTest::addColumn<QList<qint64>>("filesetCategories");
    QTest::addColumn<QList<qint64>>("used");
    QTest::addColumn<QList<qint64>>("roots");

    QTest::newRow("three levels deep") << QList<qint64>{111} << QList<qint64>{111, 11, 1} << QList<qint64>{1};
    QTest::newRow("same category twice") << QList<qint64>{2, 2} << QList<qint64>{2} << QList<qint64>{2};
    // Traced in order: 12 adds 12 and its parent 1; 111 adds 111 and 11, while 1 is already there
    // and keeps its place; 2 adds itself. That gives 12, 1, 111, 11, 2, with the roots 1 and 2.
    QTest::newRow("shared ancestor once, first position")
        << QList<qint64>{12, 111, 2} << QList<qint64>{12, 1, 111, 11, 2} << QList<qint64>{1, 2};
    // A negative number stands for a fileset without a category. The test function turns it into
    // std::nullopt, so nothing is kept.
    QTest::newRow("no category") << QList<qint64>{-100} << QList<qint64>{} << QList<qint64>{};
    QTest::newRow("nothing used") << QList<qint64>{} << QList<qint64>{} << QList<qint64>{};
}

void TestCategoryTree::trimKeepsUsedCategoriesAndAncestors()
{
    QFETCH(QList<qint64>, filesetCategories);
    QFETCH(QList<qint64>, used);
    QFETCH(QList<qint64>, roots);
    QList<FilesetModel> filesets;
    for (qint64 id : filesetCategories) {
        // Numbering starts at 1 and grows with the list, so two filesets in the same category
        // still have different ids.
        filesets.append(fileset(filesets.size() + 1, QStringLiteral("f"), FilesetStatus::installed,
                                id < 0 ? std::nullopt : std::optional<qint64>(id)));
    }
    LogCapture log(QString{});
    const FilesetCategories result = trimCategories(tree(), filesets);
    QCOMPARE(ids(result.usedCategories), used);
    QCOMPARE(ids(result.rootCategories), roots);
    QVERIFY(!result.usedCategories.contains(3));
}

void TestCategoryTree::subcategoriesHoldKeptChildrenOnly()
{
    // One fileset in 111 has to pull in the whole chain 1 > 11 > 111. Office must then hold 11 but
    // not 12, which is its child in the input but is used by no fileset.
    const FilesetCategories result = trimCategories(tree(), {fileset(1, QStringLiteral("a"), FilesetStatus::installed, 111)});
    const FilesetCategoryModel &office = *result.rootCategories.find(1);
    QCOMPARE(office.subcategories.keys(), (QList<qint64>{11}));
    QCOMPARE(office.subcategories.value(11).subcategories.keys(), (QList<qint64>{111}));
    // The same record in both maps.
    QCOMPARE(*result.usedCategories.find(1), office);
}

void TestCategoryTree::missingCategoryIsLoggedOncePerWalk()
{
    LogCapture log(QString{});
    const FilesetCategories result = trimCategories(tree(), {fileset(1, QStringLiteral("a"), FilesetStatus::installed, 77),
                                                             fileset(2, QStringLiteral("b"), FilesetStatus::installed, 77)});
    // Two filesets refer to 77, yet one message is expected, because the walk remembers what it
    // has already reported.
    QCOMPARE(log.count(LogLevel::Severe, QStringLiteral("Category ID 77 referenced in filesets is missing from categories list.")), 1);
    QVERIFY(result.usedCategories.isEmpty());
}

void TestCategoryTree::missingParentBecomesRoot()
{
    LogCapture log(QString{});
    const FilesetCategories result =
        trimCategories({category(5, QStringLiteral("Orphan"), -1)}, {fileset(1, QStringLiteral("a"), FilesetStatus::installed, 5)});
    QCOMPARE(ids(result.rootCategories), QList<qint64>{5});
    QCOMPARE(log.count(LogLevel::Severe, QStringLiteral("Missing parent category -1, using root instead")), 1);
}

void TestCategoryTree::parentCycleEnds()
{
    LogCapture log(QString{});
    const FilesetCategories result =
        trimCategories({category(1, QStringLiteral("A"), 2), category(2, QStringLiteral("B"), 1)},
                       {fileset(1, QStringLiteral("a"), FilesetStatus::installed, 1)});
    // The walk starts at 1 and goes up to its parent 2. The parent of 2 is 1 again, which is
    // already kept, so the walk stops there and 2 becomes the root with 1 below it.
    QCOMPARE(ids(result.usedCategories), (QList<qint64>{1, 2}));
    QCOMPARE(ids(result.rootCategories), QList<qint64>{2});
    QCOMPARE(result.rootCategories.find(2)->subcategories.keys(), QList<qint64>{1});
}

void TestCategoryTree::sortIgnoresCase()
{
    // A plain comparison by character code would give Alpha, Gamma, beta, because capital letters
    // come before small ones. The mixed case in the input makes that difference visible.
    const QList<FilesetCategoryModel> sorted = sortCategories(
        QList<FilesetCategoryModel>{category(1, QStringLiteral("Gamma")), category(2, QStringLiteral("beta")),
                                    category(3, QStringLiteral("Alpha"))});
    QStringList names;
    for (const FilesetCategoryModel &c : sorted) {
        names.append(c.name);
    }
    QCOMPARE(names, (QStringList{QStringLiteral("Alpha"), QStringLiteral("beta"), QStringLiteral("Gamma")}));
}

QTEST_GUILESS_MAIN(TestCategoryTree)
#include "tst_category_tree.moc"
