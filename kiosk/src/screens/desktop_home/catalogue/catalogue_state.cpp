/*
 * Turns the daemon's fileset list and category tree into what the home screen shows. A fetch
 * replaces m_filesets and m_categories, then rerender() puts the filtered filesets into the grid
 * model and signals only what changed. Filter changes reach the same rerender() through a
 * subscription on m_filters, which the category list shares. fetch() is a coroutine that can
 * outlive the object, so it checks for that after each wait. setUp() has to run before fetch(),
 * since it supplies the api and the cancel token.
 */
#include "screens/desktop_home/catalogue/catalogue_state.h"

#include "diagnostics/logging/logging.h"
#include "screens/desktop_home/catalogue/fileset_filters.h"
#include "screens/desktop_home/catalogue/fileset_grid_columns.h"
#include "zpcld/link/server_api.h"
#include "zpcld/server_api_exception.h"

#include <QPointer>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

struct TypeOption {
    FilesetType type;
    const char *label;
    const char *icon;
};

TypeOption typeOption(FilesetType type)
{
    switch (type) {
    case FilesetType::update: return {type, QT_TRANSLATE_NOOP("Kiosk", "Updates"), "update-now"};
    case FilesetType::app: return {type, QT_TRANSLATE_NOOP("Kiosk", "Apps"), "application"};
    case FilesetType::book: return {type, QT_TRANSLATE_NOOP("Kiosk", "Books"), "notebook"};
    case FilesetType::profile: return {type, QT_TRANSLATE_NOOP("Kiosk", "Profiles"), "user--settings"};
    case FilesetType::all: break;
    }
    return {FilesetType::all, QT_TRANSLATE_NOOP("Kiosk", "All Types"), "list--boxes"};
}

} // namespace

CatalogueState::CatalogueState(QObject *parent)
    : QObject(parent)
    , m_log(getPrefixLogger(QStringLiteral("[Desktop Home Screen] ")))
    , m_categoryList(m_filters)
{
    m_rerenderer = makeSubscriber([this] { rerender(); });
    m_filters.addSubscriber(m_rerenderer);
    // A timer object, not a queued call (which is also what a zero-time
    // QTimer::singleShot makes): queued calls run back to back with the
    // push's own handling, while a timer lets the window's input and timers
    // have their turn first.
    m_pushedStateFetch.setSingleShot(true);
    m_pushedStateFetch.setInterval(0);
    connect(&m_pushedStateFetch, &QTimer::timeout, this, &CatalogueState::pushedStateDue);
}

CatalogueState::~CatalogueState()
{
    m_pushedStateFetch.stop();
    // The waiting search callback captures this, so it is dropped before the members go.
    m_searchDebounce.dispose();
    if (m_cancelToken) {
        m_cancelToken->cancel();
    }
    m_filters.removeSubscriber(m_rerenderer);
}

void CatalogueState::setUp(ServerApi *api, Translate translate, std::chrono::milliseconds searchDebounce)
{
    m_api = api;
    m_translate = std::move(translate);
    m_searchDebounce.setDelay(searchDebounce);
    m_categoryList.setGlobalName(text(QT_TRANSLATE_NOOP("Kiosk", "All Categories")));
    m_list.setTranslator([this](const char *english) { return text(english); });
    if (m_api) {
        m_cancelToken = m_api->newCancelToken();
    }
}

QCoro::Task<> CatalogueState::fetch()
{
    // Becomes null if the object is destroyed during a co_await; from then on no member may be
    // touched.
    QPointer<CatalogueState> self(this);
    m_loading = true;
    showLoadingIfStillFetching();
    // Only ServerApiException sets this. A cancelled fetch, a locked device or an unreadable
    // record ends with false and so clears a failure flag left by an earlier fetch.
    bool failed = false;

    // Kept until the end so that the loading flags are reset and the end signals sent before the
    // caller sees the exception.
    std::exception_ptr otherFailure;
    try {
        QList<FilesetModel> filesets = co_await m_api->getFilesetsList(m_cancelToken);
        if (!self) {
            co_return;
        }
        QList<FilesetCategoryModel> categories = co_await m_api->getCategories();
        if (!self) {
            co_return;
        }
        sortNotInstalledUpdatesToTheTop(filesets);
        // The options are collected anew from this list, so a type whose last fileset is gone
        // leaves the drop-down.
        m_filters.typeFilter.resetAvailableOptions();
        for (const FilesetModel &fileset : std::as_const(filesets)) {
            m_filters.typeFilter.addAvailableOption(fileset.type);
        }
        m_filesets = std::move(filesets);
        // Needs the new m_filesets, hence after the move; rerender() below reads both.
        m_categories = trimCategories(categories, m_filesets);
        m_categoryList.setCategories(m_categories);
        rerender();
        m_log.d(QStringLiteral("Showing ") + QString::number(m_list.count()) + QStringLiteral(" of ")
                + QString::number(m_filesets.size()) + QStringLiteral(" filesets"));
        // Comes after rerender(), so the count logged above still reflects the old filters; a
        // filter changed here reaches rerender() through the subscription.
        keepFiltersOnTheNewCatalogue();
        emit catalogueRead();
    } catch (const ServerApiCancelledException &) {
    } catch (const ServerApiDeviceLockedException &) {
        if (self) {
            emit deviceLocked();
        }
    } catch (const ServerApiInvalidDataException &error) {
        // One unreadable record must not take away the catalogue on show.
        if (self) {
            m_log.w(QStringLiteral("Failed to read the filesets: ") + error.text());
        }
    } catch (const ServerApiException &error) {
        if (self) {
            m_log.w(QStringLiteral("Failed to fetch the filesets: ") + error.text());
            failed = true;
            // Only the sidebar loses its tree; m_filesets and m_categories keep the last
            // catalogue, so the grid's rows stay.
            m_categoryList.setCategories(std::nullopt);
        }
    } catch (...) {
        otherFailure = std::current_exception();
    }
    if (self) {
        m_loading = false;
        const bool failureChanged = std::exchange(m_failedToFetchData, failed) != failed;
        m_catalogueRead = true;
        emit fetchEnded();
        // The exchange stands on the left so that it always runs and clears m_loadingShown. If the
        // failure flag went from true to false, the signal is sent even though loading was never
        // shown.
        if (std::exchange(m_loadingShown, false) || failureChanged) {
            emit loadingChanged();
        }
        emit fetchFinished();
    }
    if (otherFailure) {
        std::rethrow_exception(otherFailure);
    }
}

// Filters that the new catalogue cannot satisfy are reset; a selected
// category stays selected on the record of the new tree.
void CatalogueState::keepFiltersOnTheNewCatalogue()
{
    if (!m_filters.areNotEmpty()) {
        return;
    }
    m_filters.resetUnavailableFilters();
    const std::optional<FilesetCategoryModel> &selected = m_filters.categoryFilter.value();
    if (!m_categories || !selected || !m_categories->usedCategories.contains(selected->id)) {
        m_filters.categoryFilter.reset();
    } else if (const FilesetCategoryModel *fresh = m_categories->usedCategories.find(selected->id);
               !(*fresh == *selected)) {
        // The category list highlights a row only if its whole record equals the selected one, so
        // a category that kept its id but whose record changed would lose its highlight without
        // this.
        m_filters.categoryFilter.set(*fresh);
    }
}

void CatalogueState::showLoadingIfStillFetching()
{
    // Runs on a later turn, or not at all if the object is gone by then, because this is the
    // context object. If the fetch has ended meanwhile, m_loading is false and nothing is
    // announced.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_loading && !m_loadingShown) {
                m_loadingShown = true;
                emit loadingChanged();
            }
        },
        Qt::QueuedConnection);
}

void CatalogueState::rerender()
{
    const FilesetCategories *categories = m_categories ? &*m_categories : nullptr;
    const int before = m_list.count();
    m_list.setFilesets(getFilteredFilesets(m_filesets, m_filters, categories));
    if (before != m_list.count()) {
        emit itemCountChanged();
    }
    // The filter bar rebuilds its drop-down on this signal: only on a change.
    FilterBarValues shown{typeOptions(), typeIndex(), searchText(), searchNotEmpty()};
    // m_shownFilters starts with typeIndex -1, which typeIndex() never returns, so the first run
    // always announces.
    if (shown != m_shownFilters) {
        m_shownFilters = std::move(shown);
        emit filtersChanged();
    }
}

void CatalogueState::retranslate()
{
    m_categoryList.setGlobalName(text(QT_TRANSLATE_NOOP("Kiosk", "All Categories")));
    m_list.retranslate();
    emit filtersChanged();
}

void CatalogueState::showFailureIfEmpty()
{
    // A later successful fetch sets the flag back to false and announces it.
    if (m_filesets.isEmpty() && !m_failedToFetchData) {
        m_failedToFetchData = true;
        emit loadingChanged();
    }
}

// Looks through the whole catalogue, so a fileset hidden by the filters is found too.
bool CatalogueState::holdsFileset(qint64 revisionId) const
{
    return std::any_of(m_filesets.cbegin(), m_filesets.cend(),
                       [revisionId](const FilesetModel &fileset) { return fileset.filesetRevisionId == revisionId; });
}

QString CatalogueState::text(const char *english) const
{
    return m_translate ? m_translate(english) : QString::fromUtf8(english);
}

int CatalogueState::gridColumns(qreal availableWidth)
{
    return filesetGridColumns(availableWidth).columns;
}

qreal CatalogueState::gridMaxWidth(qreal availableWidth)
{
    const qreal max = filesetGridColumns(availableWidth).maxWidth;
    // An infinite limit means no limit: for a width of 1900 the result is then 1900.
    return std::isinf(max) ? availableWidth : max;
}

// --- Filters ---------------------------------------------------------------

QVariantList CatalogueState::typeOptions() const
{
    QVariantList options;
    QList<FilesetType> types{FilesetType::all};
    types.append(sortTypes(m_filters.typeFilter.availableOptions()));
    for (FilesetType type : types) {
        const TypeOption option = typeOption(type);
        options.append(QVariantMap{{QStringLiteral("value"), filesetTypeName(type)},
                                   {QStringLiteral("label"), text(option.label)},
                                   {QStringLiteral("icon"), QString::fromLatin1(option.icon)}});
    }
    return options;
}

int CatalogueState::typeIndex() const
{
    const std::optional<FilesetType> &type = m_filters.typeFilter.value();
    if (!type) {
        return 0;
    }
    const QList<FilesetType> sorted = sortTypes(m_filters.typeFilter.availableOptions());
    const qsizetype index = sorted.indexOf(*type);
    // Entry 0 is the all types option, so a type at sorted position 1 is entry 2. A type no longer
    // on offer gives 0 as well.
    return index < 0 ? 0 : static_cast<int>(index) + 1;
}

void CatalogueState::setTypeFilter(int index)
{
    const QList<FilesetType> sorted = sortTypes(m_filters.typeFilter.availableOptions());
    // Reverses typeIndex() with the same sorted list: of three types, 1 to 3 pick at(0) to at(2),
    // while 0, negative numbers and 4 or more clear the filter.
    if (index <= 0 || index > sorted.size()) {
        m_filters.typeFilter.set(std::nullopt);
    } else {
        m_filters.typeFilter.set(sorted.at(index - 1));
    }
}

void CatalogueState::setStatusFilter(int index)
{
    if (index == 1) {
        m_filters.statusFilter.set(FilterStatus::installed);
    } else if (index == 2) {
        m_filters.statusFilter.set(FilterStatus::notInstalled);
    } else {
        m_filters.statusFilter.set(std::nullopt);
    }
}

void CatalogueState::searchTextEdited(const QString &text)
{
    m_searchDebounce.call([this, text] { m_filters.searchFilter.set(text); });
}

void CatalogueState::clearSearch()
{
    // A text still waiting in the debounce would otherwise be set after the clearing and bring the
    // search back.
    m_searchDebounce.dispose();
    m_filters.searchFilter.set(QString());
}
