/*
 * Hands an address to the desktop's own handler and turns a refusal into a CannotOpenUrlException.
 */
#include "services/desktop_open_url_service.h"

#include <QDesktopServices>
#include <QUrl>

QCoro::Task<> DesktopOpenUrlService::openCheckedUrl(QString url)
{
    if (!QDesktopServices::openUrl(QUrl(url, QUrl::TolerantMode))) {
        throw CannotOpenUrlException(QStringLiteral("The desktop could not open ") + url);
    }
    co_return;
}
