/*
 * Asks the predicate given at construction anew on each call, so a changed answer counts at once;
 * an unset predicate means not allowed.
 */
#include "services/app_usage_service.h"

#include "diagnostics/logging/logging.h"

MacosAppUsageService::MacosAppUsageService(Predicate userDataCollectionAllowed)
    : m_userDataCollectionAllowed(std::move(userDataCollectionAllowed))
    , m_log(getPrefixLogger(QStringLiteral("[appUsage] ")))
{
}

bool MacosAppUsageService::isUserDataCollectionAllowed() const
{
    return m_userDataCollectionAllowed && m_userDataCollectionAllowed();
}
