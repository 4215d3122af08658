/*
 * Decides which URLs may reach the system and passes those on to openCheckedUrl, which a subclass
 * supplies. openUrl throws before that step when isOpenable refuses the URL, while openFolder
 * builds its own file URL and goes there directly.
 */
#include "services/platform/open_url_service.h"

#include "diagnostics/logging/loggable_url.h"

#include <QRegularExpression>
#include <QUrl>

namespace {

bool isNeverOpened(const QString &scheme)
{
    return scheme == QStringLiteral("file") || scheme == QStringLiteral("javascript")
        || scheme == QStringLiteral("data") || scheme == QStringLiteral("vbscript");
}

} // namespace

QStringList OpenUrlService::schemesFromSetting(const QString &setting)
{
    // A scheme starts with a letter, so empty parts and "1x" drop out: " TVsession, ,file,1x"
    // gives just "tvsession".
    static const QRegularExpression schemeName(QStringLiteral("^[a-z][a-z0-9+.-]*$"));
    QStringList schemes;
    for (const QString &part : setting.split(QLatin1Char(','))) {
        const QString scheme = part.trimmed().toLower();
        if (schemeName.match(scheme).hasMatch() && !isNeverOpened(scheme)) {
            schemes.append(scheme);
        }
    }
    return schemes;
}

bool OpenUrlService::isOpenable(const QString &url, const QStringList &extraSchemes)
{
    // Tolerant: a phone number keeps its spaces ("tel:+49 40 5550 1234").
    const QUrl parsed(url, QUrl::TolerantMode);
    if (!parsed.isValid()) {
        return false;
    }
    const QString scheme = parsed.scheme().toLower();
    // Comes before the look at the extra schemes, so a caller that names "file" there still gets
    // false.
    if (isNeverOpened(scheme)) {
        return false;
    }
    if (scheme == QStringLiteral("http") || scheme == QStringLiteral("https")) {
        return !parsed.host().isEmpty();
    }
    // extraSchemes must be in lower case, as schemesFromSetting gives them: "TVsession" in the
    // list would match nothing.
    return scheme == QStringLiteral("mailto") || scheme == QStringLiteral("tel") || extraSchemes.contains(scheme);
}

QCoro::Task<> OpenUrlService::openUrl(QString url, QStringList extraSchemes)
{
    if (!isOpenable(url, extraSchemes)) {
        throw InvalidUrlException(QStringLiteral("Not an openable URL: ") + loggableUrl(url));
    }
    co_await openCheckedUrl(std::move(url));
}

QCoro::Task<> OpenUrlService::openFolder(QString localPath)
{
    co_await openCheckedUrl(QUrl::fromLocalFile(localPath).toString());
}
