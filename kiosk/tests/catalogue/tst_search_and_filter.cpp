/*
 * Exercises the catalogue's filters from the bottom up: the subscriber set, single filters, the
 * combined SearchAndFilter, the predicate that decides whether a fileset is displayed, and the
 * sorting of the resulting list. Two small helpers, the debouncer and the scrollbar state, are
 * covered at the end. The tests build their filesets and categories with the shared fixtures and
 * create their own filter objects, so no state passes from one test to the next. Notifications are
 * observed by counting or recording the calls of a subscriber.
 */
#include "catalogue_fixtures.h"
#include "screens/desktop_home/catalogue/fileset_filters.h"
#include "utils/debounce.h"
#include "utils/scrollbar_state.h"

#include <QtTest>

#include <algorithm>

// The filters' life cycle, the display predicates and the list order.
class TestSearchAndFilter : public QObject {
    Q_OBJECT

private slots:
    void subscribersAreASet();
    void filterNotifiesOnEverySet();
    void optionsLifeCycle();
    void searchAndFilterNotifiesOncePerChange();
    void areNotEmptyIgnoresSearch();
    void predicates_data();
    void predicates();
    void categoryMatchesWholeSubtree();
    void sortPutsNotInstalledUpdatesFirst_data();
    void sortPutsNotInstalledUpdatesFirst();
    void titlesSortAsTheirLowerCase();
    void filteringKeepsTheOrder_data();
    void filteringKeepsTheOrder();
    void typesSortByName();
    void debounceRunsLastActionOnce();
    void scrollbarStateNotifiesAfterStoring();
};

// Subscribers are called in the order they were added, and a repeated add neither doubles the call
// nor moves the subscriber. The variables a and b are kept because removal needs the same
// subscriber that was added.
void TestSearchAndFilter::subscribersAreASet()
{
    SubscribersUtils subscribers;
    QStringList calls;
    const Subscriber a = makeSubscriber([&] { calls.append(QStringLiteral("a")); });
    const Subscriber b = makeSubscriber([&] { calls.append(QStringLiteral("b")); });
    subscribers.addSubscriber(a);
    subscribers.addSubscriber(b);
    subscribers.addSubscriber(a);
    subscribers.callAllSubscribers();
    QCOMPARE(calls, (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    subscribers.removeSubscriber(a);
    calls.clear();
    subscribers.callAllSubscribers();
    QCOMPARE(calls, QStringList{QStringLiteral("b")});
}

// Setting a value notifies even when it equals the stored one. The four calls are two sets of "x",
// one set of an empty string and one reset.
void TestSearchAndFilter::filterNotifiesOnEverySet()
{
    Filter<QString> filter;
    int calls = 0;
    filter.addSubscriber(makeSubscriber([&] { ++calls; }));
    QVERIFY(!filter.isNotEmpty());
    filter.set(QStringLiteral("x"));
    filter.set(QStringLiteral("x"));
    QCOMPARE(calls, 2);
    QVERIFY(filter.isNotEmpty());
    // An empty string is a stored value that still counts as empty for isNotEmpty(); reset() below
    // goes further and leaves no value.
    filter.set(QString());
    QVERIFY(!filter.isNotEmpty());
    filter.reset();
    QCOMPARE(calls, 4);
    QVERIFY(!filter.value());
}

// Available options keep their insertion order without duplicates, and they change independently
// of the chosen value until resetIfUnavailable() brings the two together.
void TestSearchAndFilter::optionsLifeCycle()
{
    FilterWithOptions<FilesetType> filter;
    int calls = 0;
    filter.addSubscriber(makeSubscriber([&] { ++calls; }));
    filter.addAvailableOption(FilesetType::book);
    filter.addAvailableOption(FilesetType::app);
    filter.addAvailableOption(FilesetType::book);
    QCOMPARE(filter.availableOptions(), (QList<FilesetType>{FilesetType::book, FilesetType::app}));
    filter.set(FilesetType::book);
    filter.resetIfUnavailable();
    QCOMPARE(filter.value(), std::optional(FilesetType::book));
    // The one call comes from set(): adding options is silent, and so is resetIfUnavailable()
    // while the value is among the options.
    QCOMPARE(calls, 1);
    filter.resetAvailableOptions();
    QCOMPARE(filter.value(), std::optional(FilesetType::book)); // the value is not touched
    // The options now hold app but not book, so the chosen book is dropped by the next call, which
    // brings the count from 1 to 2.
    filter.addAvailableOption(FilesetType::app);
    filter.resetIfUnavailable();
    QVERIFY(!filter.value());
    QCOMPARE(calls, 2);
    filter.resetIfUnavailable(); // no value: still notifies
    QCOMPARE(calls, 3);
}

// A subscriber added to the whole object hears changes of the separate filters, once for each
// change, and removing it there silences them together. The status filter has its two options from
// construction on.
void TestSearchAndFilter::searchAndFilterNotifiesOncePerChange()
{
    SearchAndFilter filters;
    QCOMPARE(filters.statusFilter.availableOptions(),
             (QList<FilterStatus>{FilterStatus::installed, FilterStatus::notInstalled}));
    int calls = 0;
    const Subscriber subscriber = makeSubscriber([&] { ++calls; });
    filters.addSubscriber(subscriber);
    filters.typeFilter.set(FilesetType::app);
    filters.searchFilter.set(QStringLiteral("a"));
    QCOMPARE(calls, 2);
    filters.removeSubscriber(subscriber);
    filters.statusFilter.set(FilterStatus::installed);
    QCOMPARE(calls, 2);
}

// A search text alone does not make areNotEmpty() true, while a chosen status does.
void TestSearchAndFilter::areNotEmptyIgnoresSearch()
{
    SearchAndFilter filters;
    filters.searchFilter.set(QStringLiteral("abc"));
    QVERIFY(!filters.areNotEmpty());
    filters.statusFilter.set(FilterStatus::notInstalled);
    QVERIFY(filters.areNotEmpty());
}

// Enum values travel as int with -1 for no filter, so predicates() can tell absence by the sign.
// This relies on the enumerators used here not being negative.
void TestSearchAndFilter::predicates_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("statusFilter"); // -1 none
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("search");   // "<none>" for no value
    QTest::addColumn<int>("typeFilter");   // -1 none
    QTest::addColumn<bool>("shown");

    const int none = -1;
    const int installed = int(FilterStatus::installed);
    const int notInstalled = int(FilterStatus::notInstalled);
    const QString noSearch = QStringLiteral("<none>");
    // An uninitialized fileset stays hidden even when no filter is set, and the next row shows
    // that "not installed" does not bring it back either.
    QTest::newRow("uninitialized hidden without filters") << int(FilesetStatus::uninitialized) << none << "A" << noSearch << none << false;
    QTest::newRow("uninitialized hidden under not installed") << int(FilesetStatus::uninitialized) << notInstalled << "A" << noSearch << none << false;
    QTest::newRow("installed under installed") << int(FilesetStatus::installed) << installed << "A" << noSearch << none << true;
    // Failed and pending installations belong to "not installed"; the rows after the next one
    // check the same two statuses from the other side.
    QTest::newRow("failed under not installed") << int(FilesetStatus::installationError) << notInstalled << "A" << noSearch << none << true;
    QTest::newRow("pending under not installed") << int(FilesetStatus::pendingInstallation) << notInstalled << "A" << noSearch << none << true;
    QTest::newRow("failed under installed") << int(FilesetStatus::installationError) << installed << "A" << noSearch << none << false;
    QTest::newRow("pending under installed") << int(FilesetStatus::pendingInstallation) << installed << "A" << noSearch << none << false;
    QTest::newRow("literal plus signs, case ignored") << int(FilesetStatus::installed) << none << "Notepad++" << "D++" << none << true;
    // Read as a regular expression, "d+" would match the final d of "Notepad". Taken literally it
    // needs a plus sign, which the title lacks.
    QTest::newRow("plus not a pattern") << int(FilesetStatus::installed) << none << "Notepad" << "d+" << none << false;
    // As a pattern the dot would match the first character of "Tool x"; as plain text it is not
    // found.
    QTest::newRow("dot is literal") << int(FilesetStatus::installed) << none << "Tool x" << "." << none << false;
    QTest::newRow("empty search matches") << int(FilesetStatus::installed) << none << "Tool" << "" << none << true;
    QTest::newRow("type mismatch") << int(FilesetStatus::installed) << none << "Tool" << noSearch << int(FilesetType::book) << false;
    QTest::newRow("type match") << int(FilesetStatus::installed) << none << "Tool" << noSearch << int(FilesetType::app) << true;
}

void TestSearchAndFilter::predicates()
{
    QFETCH(int, status);
    QFETCH(int, statusFilter);
    QFETCH(QString, title);
    QFETCH(QString, search);
    QFETCH(int, typeFilter);
    QFETCH(bool, shown);
    SearchAndFilter filters;
    if (statusFilter >= 0) {
        filters.statusFilter.set(FilterStatus(statusFilter));
    }
    // The marker text separates "no search value" from an empty search, which is really set on the
    // filter and has to match every title.
    if (search != QStringLiteral("<none>")) {
        filters.searchFilter.set(search);
    }
    if (typeFilter >= 0) {
        filters.typeFilter.set(FilesetType(typeFilter));
    }
    QCOMPARE(filesetShouldBeDisplayed(fileset(1, title, FilesetStatus(status)), filters, nullptr), shown);
}

// The chosen category 1 is the parent of 11, which is the parent of 111. The first fileset is
// filed under 111, so it must be found through two levels.
void TestSearchAndFilter::categoryMatchesWholeSubtree()
{
    const QList<FilesetModel> filesets{
        fileset(1, QStringLiteral("grandchild"), FilesetStatus::installed, 111),
        fileset(2, QStringLiteral("sibling"), FilesetStatus::installed, 2),
        fileset(3, QStringLiteral("none"), FilesetStatus::installed),
    };
    const FilesetCategories tree = trimCategories(
        {category(1, QStringLiteral("P")), category(11, QStringLiteral("C"), 1), category(111, QStringLiteral("G"), 11),
         category(2, QStringLiteral("S"))},
        filesets);
    SearchAndFilter filters;
    // The find() result is used unchecked: trimming has to keep category 1 although no fileset
    // names it directly, because its descendant 111 is in use.
    filters.categoryFilter.set(*tree.usedCategories.find(1));
    const QList<FilesetModel> shown = getFilteredFilesets(filesets, filters, &tree);
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first().title, QStringLiteral("grandchild"));
    // Without a tree, the category does not restrict.
    QCOMPARE(getFilteredFilesets(filesets, filters, nullptr).size(), 3);
}

// In these rows "Zeta" is the update and would come last by title, so its place shows whether it
// was lifted to the top. The two others are always ordered with case ignored, "Alpha" before
// "beta".
void TestSearchAndFilter::sortPutsNotInstalledUpdatesFirst_data()
{
    QTest::addColumn<int>("updateStatus");
    QTest::addColumn<QStringList>("order");
    QTest::newRow("not installed update first") << int(FilesetStatus::notInstalled)
                                                << QStringList{"Zeta", "Alpha", "beta"};
    QTest::newRow("pending uninstallation counts as installed") << int(FilesetStatus::pendingUninstallation)
                                                                << QStringList{"Alpha", "beta", "Zeta"};
    QTest::newRow("failed installation still first") << int(FilesetStatus::installationError)
                                                     << QStringList{"Zeta", "Alpha", "beta"};
}

void TestSearchAndFilter::sortPutsNotInstalledUpdatesFirst()
{
    QFETCH(int, updateStatus);
    QFETCH(QStringList, order);
    QList<FilesetModel> filesets{
        fileset(1, QStringLiteral("beta")),
        fileset(2, QStringLiteral("Alpha")),
        fileset(3, QStringLiteral("Zeta"), FilesetStatus(updateStatus), std::nullopt, FilesetType::update),
    };
    sortNotInstalledUpdatesToTheTop(filesets);
    QStringList titles;
    for (const FilesetModel &f : filesets) {
        titles.append(f.title);
    }
    QCOMPARE(titles, order);
}

// Titles sort as their lower-case forms do, and equal ones keep their order:
// "_" and "[" lie between the capitals and the small letters, "Ä" and "É" lower
// outside ASCII.
void TestSearchAndFilter::titlesSortAsTheirLowerCase()
{
    const QStringList titles{"beta", "Zeta", "_under", "[bracket", "Alpha", "alpha", "ÄPFEL", "äpfel", "école",
                             "ÉCOLE", "Ecole", "alphabet", "ALP", "", "Zeta 2", "zeta"};
    QList<FilesetModel> filesets;
    for (const QString &title : titles) {
        filesets.append(fileset(filesets.size() + 1, title));
    }
    QStringList expected = titles;
    // The reference order needs a stable sort: "Alpha" and "alpha" have the same lower-case form,
    // so they must come out in the order in which they stand in the input.
    std::stable_sort(expected.begin(), expected.end(),
                     [](const QString &a, const QString &b) { return a.toLower() < b.toLower(); });
    sortNotInstalledUpdatesToTheTop(filesets);
    QStringList sorted;
    for (const FilesetModel &f : std::as_const(filesets)) {
        sorted.append(f.title);
    }
    QCOMPARE(sorted, expected);
    QCOMPARE(sorted.first(), QString());
    // Tells lower-casing from a raw comparison: "_" is 0x5F, above "Z" at 0x5A but below "z" at
    // 0x7A, so "_under" precedes "Zeta" only when the title is lowered.
    QVERIFY(sorted.indexOf("_under") < sorted.indexOf("Zeta"));
}

// The matches are placed at the start, in the middle, at the end, apart from each other and
// nowhere, so a result that loses or swaps entries around a gap is noticed.
void TestSearchAndFilter::filteringKeepsTheOrder_data()
{
    QTest::addColumn<QString>("search");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("no search") << QString() << QStringList{"alpha", "beta", "alps", "gamma"};
    QTest::newRow("first and third") << "al" << QStringList{"alpha", "alps"};
    QTest::newRow("the last only") << "gam" << QStringList{"gamma"};
    QTest::newRow("the second only") << "et" << QStringList{"beta"};
    QTest::newRow("none") << "zzz" << QStringList{};
}

void TestSearchAndFilter::filteringKeepsTheOrder()
{
    QFETCH(QString, search);
    QFETCH(QStringList, shown);
    QList<FilesetModel> filesets;
    for (const char *title : {"alpha", "beta", "alps", "gamma"}) {
        filesets.append(fileset(filesets.size() + 1, title));
    }
    SearchAndFilter filters;
    // For the row without a search the filter is left without a value instead of being set to an
    // empty text.
    if (!search.isEmpty()) {
        filters.searchFilter.set(search);
    }
    const QList<FilesetModel> result = getFilteredFilesets(filesets, filters, nullptr);
    QStringList titles;
    for (const FilesetModel &f : result) {
        titles.append(f.title);
    }
    QCOMPARE(titles, shown);
}

void TestSearchAndFilter::typesSortByName()
{
    // The input is the exact reverse of the expected alphabetical order, so returning it unchanged
    // would fail.
    QCOMPARE(sortTypes({FilesetType::update, FilesetType::profile, FilesetType::book, FilesetType::app}),
             (QList<FilesetType>{FilesetType::app, FilesetType::book, FilesetType::profile, FilesetType::update}));
}

// The three calls follow each other without returning to the event loop, so each one replaces the
// action still waiting and just "abc" is run.
void TestSearchAndFilter::debounceRunsLastActionOnce()
{
    Debounce debounce(std::chrono::milliseconds(30));
    QStringList runs;
    for (const QString &text : {QStringLiteral("a"), QStringLiteral("ab"), QStringLiteral("abc")}) {
        // The text is captured by value because the action runs after the loop variable is gone.
        debounce.call([&runs, text] { runs.append(text); });
    }
    QTRY_COMPARE(runs, QStringList{QStringLiteral("abc")});
    debounce.call([&runs] { runs.append(QStringLiteral("late")); });
    debounce.dispose();
    // Twice the 30 ms delay: an action that survived dispose() would have run by then and added
    // "late".
    QTest::qWait(60);
    QCOMPARE(runs, QStringList{QStringLiteral("abc")});
}

// The subscriber reads the state from inside the notification, so the new flag must be stored
// first. Hovering keeps the state active after the drag ends, giving true, true, true and finally
// false; the repeated values show that a notification comes even when isActive() stays the same.
void TestSearchAndFilter::scrollbarStateNotifiesAfterStoring()
{
    ScrollbarState state;
    QList<bool> seen;
    state.addSubscriber(makeSubscriber([&] { seen.append(state.isActive()); }));
    state.setIsDragging(true);
    state.setIsHovering(true);
    state.setIsDragging(false);
    state.setIsHovering(false);
    QCOMPARE(seen, (QList<bool>{true, true, true, false}));
}

// No window is created here, but the debounce test needs the event loop that the core application
// provides.
QTEST_GUILESS_MAIN(TestSearchAndFilter)
#include "tst_search_and_filter.moc"
