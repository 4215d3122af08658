#include "services/platform/open_url_service.h"

#include <QUrl>

bool OpenUrlService::isOpenable(const QString &url)
{
    // Tolerant: a phone number keeps its spaces ("tel:+49 40 5550 1234").
    const QUrl parsed(url, QUrl::TolerantMode);
    if (!parsed.isValid()) {
        return false;
    }
    const QString scheme = parsed.scheme().toLower();
    if (scheme == QStringLiteral("http") || scheme == QStringLiteral("https")) {
        return !parsed.host().isEmpty();
    }
    return scheme == QStringLiteral("mailto") || scheme == QStringLiteral("tel");
}

QCoro::Task<> OpenUrlService::openUrl(QString url)
{
    if (!isOpenable(url)) {
        throw InvalidUrlException(QStringLiteral("Not an openable URL: ") + url);
    }
    co_await openCheckedUrl(std::move(url));
}
