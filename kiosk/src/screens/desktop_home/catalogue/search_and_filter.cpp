/*
 * Treats the catalogue's four filters as one: a subscriber is registered with each of them, so
 * setting any filter calls it.
 */
#include "screens/desktop_home/catalogue/search_and_filter.h"

SearchAndFilter::SearchAndFilter()
{
    // Both status options are fixed and added once; resetting them would need adding them again.
    statusFilter.addAvailableOption(FilterStatus::installed);
    statusFilter.addAvailableOption(FilterStatus::notInstalled);
}

void SearchAndFilter::addSubscriber(const Subscriber &subscriber)
{
    categoryFilter.addSubscriber(subscriber);
    typeFilter.addSubscriber(subscriber);
    statusFilter.addSubscriber(subscriber);
    searchFilter.addSubscriber(subscriber);
}

void SearchAndFilter::removeSubscriber(const Subscriber &subscriber)
{
    categoryFilter.removeSubscriber(subscriber);
    typeFilter.removeSubscriber(subscriber);
    statusFilter.removeSubscriber(subscriber);
    searchFilter.removeSubscriber(subscriber);
}

bool SearchAndFilter::areNotEmpty() const
{
    // The search text is left out: a search alone still gives false.
    return typeFilter.isNotEmpty() || categoryFilter.isNotEmpty() || statusFilter.isNotEmpty();
}
