#pragma once

#include "diagnostics/logging/prefix_logger.h"
#include "screens/desktop_home/catalogue/category_list_model.h"
#include "screens/desktop_home/catalogue/fileset_categories.h"
#include "screens/desktop_home/catalogue/fileset_list_model.h"
#include "screens/desktop_home/catalogue/search_and_filter.h"
#include "utils/debounce.h"
#include "zpcld/link/cancel_token.h"

#include <QCoro/QCoroTask>

#include <QObject>
#include <QTimer>
#include <QVariantList>

#include <chrono>
#include <functional>
#include <optional>

class ServerApi;

// The home screen's catalogue: fetches it, keeps it sorted and trimmed,
// filters it into the grid's model and the category list, and tells
// whether it is loading or failed to load.
class CatalogueState : public QObject {
    Q_OBJECT

public:
    using Translate = std::function<QString(const char *)>;

    explicit CatalogueState(QObject *parent = nullptr);
    ~CatalogueState() override;

    // api: null leaves the catalogue empty. translate: none means English.
    void setUp(ServerApi *api, Translate translate, std::chrono::milliseconds searchDebounce);

    // Reads the catalogue and its categories. A failure of another kind
    // than the daemon's is thrown once the fetch has ended.
    QCoro::Task<> fetch();
    // A state the daemon pushed: pushedStateDue follows on a later turn of
    // the event loop, once for the pushes of one turn.
    void fetchPushedStateSoon() { m_pushedStateFetch.start(); }
    void retranslate();
    // Without filesets the failure panel is all the screen can show.
    void showFailureIfEmpty();

    // A fetch shows it is loading once it has waited a turn of the event
    // loop: one that ends within the turn it began (the state is at hand)
    // leaves the grid as it is, as no frame is drawn in between.
    bool loading() const { return m_loadingShown; }
    bool failedToLoad() const { return m_failedToFetchData; }
    // Whether a fetch has ended.
    bool hasBeenRead() const { return m_catalogueRead; }
    int itemCount() const { return m_list.count(); }
    FilesetListModel *filesetModel() { return &m_list; }
    CategoryListModel *categoryModel() { return &m_categoryList; }
    const QList<FilesetModel> &allFilesets() const { return m_filesets; }
    const std::optional<FilesetCategories> &categoriesTree() const { return m_categories; }
    bool holdsFileset(qint64 revisionId) const;

    SearchAndFilter &filters() { return m_filters; }
    QVariantList typeOptions() const;
    int typeIndex() const;
    QString searchText() const { return m_filters.searchFilter.value().value_or(QString()); }
    bool searchNotEmpty() const { return m_filters.searchFilter.isNotEmpty(); }
    void setTypeFilter(int index);
    void setStatusFilter(int index);
    void searchTextEdited(const QString &text);
    void clearSearch();

    // The card grid's column table.
    static int gridColumns(qreal availableWidth);
    static qreal gridMaxWidth(qreal availableWidth);

signals:
    void loadingChanged();
    void itemCountChanged();
    void filtersChanged();
    // A fetch read the catalogue; the grid shows it.
    void catalogueRead();
    // A fetch found the device locked or missing.
    void deviceLocked();
    // A fetch ended (successfully or not): loadingChanged, if the flags
    // changed, and fetchFinished follow.
    void fetchEnded();
    void fetchFinished();
    void pushedStateDue();

private:
    void showLoadingIfStillFetching();
    void rerender();
    void keepFiltersOnTheNewCatalogue();
    QString text(const char *english) const;

    PrefixLogger m_log;
    ServerApi *m_api = nullptr;
    Translate m_translate;
    CancelTokenPtr m_cancelToken;
    SearchAndFilter m_filters;
    Subscriber m_rerenderer;
    FilesetListModel m_list;
    CategoryListModel m_categoryList;
    Debounce m_searchDebounce;

    bool m_loading = false;
    bool m_loadingShown = false;
    bool m_failedToFetchData = false;
    bool m_catalogueRead = false;
    QList<FilesetModel> m_filesets;
    std::optional<FilesetCategories> m_categories;

    // What the filter bar shows, as last announced by filtersChanged.
    struct FilterBarValues {
        QVariantList typeOptions;
        int typeIndex = -1;
        QString searchText;
        bool searchNotEmpty = false;
        friend bool operator==(const FilterBarValues &, const FilterBarValues &) = default;
    };
    FilterBarValues m_shownFilters;

    // A state the daemon pushed is fetched on a later turn of the event
    // loop: handling the push and rebuilding the catalogue are then two
    // short stretches of the UI thread, not one long one, and pushes that
    // come together are fetched once.
    QTimer m_pushedStateFetch;
};
