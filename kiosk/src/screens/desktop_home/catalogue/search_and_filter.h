#pragma once

#include "models/fileset_category_model.h"
#include "models/fileset_model.h"
#include "screens/desktop_home/catalogue/filter.h"

enum class FilterStatus { installed, notInstalled };

// The catalogue's four filters, visited in the order category, type,
// status, search.
class SearchAndFilter {
public:
    SearchAndFilter();

    Filter<FilesetCategoryModel> categoryFilter;
    FilterWithOptions<FilesetType> typeFilter;
    FilterWithOptions<FilterStatus> statusFilter;
    Filter<QString> searchFilter;

    // On all four filters: one change of any filter calls the subscriber once.
    void addSubscriber(const Subscriber &subscriber);
    void removeSubscriber(const Subscriber &subscriber);

    // The search text does not count.
    bool areNotEmpty() const;
    void resetUnavailableFilters() { typeFilter.resetIfUnavailable(); }
    void resetAvailableOptions() { typeFilter.resetAvailableOptions(); }
};
