/*
 * Decides which filesets the catalogue lists and in what order. A fileset is listed when it passes
 * the category, status, search and type tests together; a filter that is not set lets it through,
 * though an uninitialized status still hides it. Sorting is a separate step that puts updates not
 * yet installed first and orders the rest of the comparison by lower-cased title. Both steps avoid
 * copying the large fileset records where they can.
 */
#include "screens/desktop_home/catalogue/fileset_filters.h"

#include <algorithm>
#include <iterator>

namespace {

// Choosing a category also shows what lies below it: with 5 under 2 under 1, a fileset in 5
// matches a filter on 1. The recursion relies on subcategories being a finite tree, as
// trimCategories builds it.
bool matchesCategoryTree(const FilesetModel &fileset, const FilesetCategoryModel &category)
{
    if (fileset.categoryId && *fileset.categoryId == category.id) {
        return true;
    }
    return std::any_of(category.subcategories.cbegin(), category.subcategories.cend(),
                       [&](const FilesetCategoryModel &child) { return matchesCategoryTree(fileset, child); });
}

bool isAscii(QStringView text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; });
}

char16_t lowerAscii(QChar c)
{
    const char16_t code = c.unicode();
    // Only A to Z move, by 32: 'B' (0x42) becomes 'b' (0x62). Other code units, including the
    // non-ASCII ones of an already lowered title, pass unchanged.
    return code >= u'A' && code <= u'Z' ? char16_t(code + (u'a' - u'A')) : code;
}

// A title as the catalogue sorts it: in lower case. An ASCII title is
// lowered as it is compared, which spares a copy of every title each time the
// catalogue comes; any other is lowered once.
class TitleKey {
public:
    // For an ASCII title QString shares its data, so the key costs no new buffer.
    explicit TitleKey(const QString &title)
        : m_text(isAscii(title) ? title : title.toLower())
    {
    }

    // Lowering the ASCII letters again leaves a lowered title as it is.
    friend bool operator<(const TitleKey &a, const TitleKey &b)
    {
        // Compares code unit by code unit, not by locale: "apple" comes before "Zoom", although
        // 'Z' is below 'a' before lowering. If one title is the start of the other, the shorter
        // comes first, as "App" before "Apple".
        const qsizetype common = std::min(a.m_text.size(), b.m_text.size());
        for (qsizetype at = 0; at < common; ++at) {
            const char16_t left = lowerAscii(a.m_text.at(at));
            const char16_t right = lowerAscii(b.m_text.at(at));
            if (left != right) {
                return left < right;
            }
        }
        return a.m_text.size() < b.m_text.size();
    }

private:
    QString m_text;
};

} // namespace

bool matchesCategory(const FilesetModel &fileset, const std::optional<FilesetCategoryModel> &category,
                     const FilesetCategories *categories)
{
    if (!category || !categories) {
        return true;
    }
    return matchesCategoryTree(fileset, *category);
}

bool matchesStatus(const FilesetModel &fileset, const std::optional<FilterStatus> &status)
{
    const FilesetStatus current = fileset.status();
    // This comes before the filter test, so such a fileset stays hidden even when no status is
    // chosen.
    if (current == FilesetStatus::uninitialized) {
        return false;
    }
    if (!status) {
        return true;
    }
    const bool installed = current == FilesetStatus::installed;
    // The other choice means everything but installed, so pending and failed filesets appear there
    // too.
    return *status == FilterStatus::installed ? installed : !installed;
}

bool matchesSearch(const FilesetModel &fileset, const std::optional<QString> &text)
{
    // An empty search text is contained in every title and hides nothing.
    return !text || fileset.title.contains(*text, Qt::CaseInsensitive);
}

bool matchesType(const FilesetModel &fileset, const std::optional<FilesetType> &type)
{
    return !type || *type == fileset.type;
}

bool filesetShouldBeDisplayed(const FilesetModel &fileset, const SearchAndFilter &filters,
                              const FilesetCategories *categories)
{
    return matchesCategory(fileset, filters.categoryFilter.value(), categories)
        && matchesStatus(fileset, filters.statusFilter.value())
        && matchesSearch(fileset, filters.searchFilter.value())
        && matchesType(fileset, filters.typeFilter.value());
}

QList<FilesetModel> getFilteredFilesets(const QList<FilesetModel> &filesets, const SearchAndFilter &filters,
                                        const FilesetCategories *categories)
{
    const auto shown = [&](const FilesetModel &fileset) {
        return filesetShouldBeDisplayed(fileset, filters, categories);
    };
    // Most often every fileset is shown: the list is then its own result,
    // shared rather than copied.
    const auto firstHidden = std::find_if_not(filesets.cbegin(), filesets.cend(), shown);
    if (firstHidden == filesets.cend()) {
        return filesets;
    }
    QList<FilesetModel> result(filesets.cbegin(), firstHidden);
    // The first hidden fileset has already failed the test, so the copy resumes right after it.
    // The order of the list is kept.
    std::copy_if(std::next(firstHidden), filesets.cend(), std::back_inserter(result), shown);
    return result;
}

bool isNotInstalledUpdate(const FilesetModel &fileset)
{
    if (fileset.type != FilesetType::update) {
        return false;
    }
    // An update on its way out, or whose removal failed, is still on the device and counts as
    // installed. A failed or pending installation falls to the default and stays among the updates
    // to offer.
    switch (fileset.status()) {
    case FilesetStatus::installed:
    case FilesetStatus::pendingUninstallation:
    case FilesetStatus::uninstallationRequestSent:
    case FilesetStatus::uninstallationError:
        return false;
    default:
        return true;
    }
}

void sortNotInstalledUpdatesToTheTop(QList<FilesetModel> &filesets)
{
    // The keys are sorted with the places of their filesets: each fileset
    // (a large record) is moved once, not at every step of the sort.
    struct Keyed {
        bool notInstalledUpdate;
        TitleKey title;
        qsizetype place;
    };
    QList<Keyed> keyed;
    keyed.reserve(filesets.size());
    for (qsizetype place = 0; place < filesets.size(); ++place) {
        const FilesetModel &fileset = filesets.at(place);
        keyed.append({isNotInstalledUpdate(fileset), TitleKey(fileset.title), place});
    }
    // A missing update "Zeta", an app "Alpha" and an installed update "Beta" come out as Zeta,
    // Alpha, Beta. Equal keys keep their former order.
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed &a, const Keyed &b) {
        if (a.notInstalledUpdate != b.notInstalledUpdate) {
            return a.notInstalledUpdate;
        }
        return a.title < b.title;
    });
    QList<FilesetModel> sorted;
    sorted.reserve(filesets.size());
    for (const Keyed &entry : std::as_const(keyed)) {
        // Each place occurs exactly once among the keys, so no record is read after it was moved
        // from. The non-const access detaches a shared list first, which leaves other holders of
        // it untouched.
        sorted.append(std::move(filesets[entry.place]));
    }
    filesets = std::move(sorted);
}

// The names serve both as the sort key of sortTypes and as the type value the list model hands
// out, so changing one affects both.
QString filesetTypeName(FilesetType type)
{
    switch (type) {
    case FilesetType::app: return QStringLiteral("app");
    case FilesetType::book: return QStringLiteral("book");
    case FilesetType::profile: return QStringLiteral("profile");
    case FilesetType::update: return QStringLiteral("update");
    case FilesetType::all: return QStringLiteral("all");
    }
    return {};
}

QList<FilesetType> sortTypes(const QList<FilesetType> &types)
{
    QList<FilesetType> sorted = types;
    // By name the order is all, app, book, profile, update, whatever the order of the enumerators.
    std::sort(sorted.begin(), sorted.end(),
              [](FilesetType a, FilesetType b) { return filesetTypeName(a) < filesetTypeName(b); });
    return sorted;
}
