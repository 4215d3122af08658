/*
 * Cuts an address at its first "?" or "#", then drops what stands between "://" and the host.
 */
#include "diagnostics/logging/loggable_url.h"

QString loggableUrl(const QString &url)
{
    qsizetype end = url.size();
    for (const QChar mark : {QLatin1Char('?'), QLatin1Char('#')}) {
        const qsizetype at = url.indexOf(mark);
        if (at >= 0 && at < end) {
            end = at;
        }
    }
    QString kept = url.left(end);
    const qsizetype authority = kept.indexOf(QStringLiteral("://"));
    if (authority >= 0) {
        const qsizetype hostStart = authority + 3;
        qsizetype hostEnd = kept.indexOf(QLatin1Char('/'), hostStart);
        if (hostEnd < 0) {
            hostEnd = kept.size();
        }
        // Searching back from the end of the host finds the last "@" there, so a password
        // containing "@" goes completely, while an "@" in the path is left alone.
        const qsizetype userInfoEnd = kept.lastIndexOf(QLatin1Char('@'), hostEnd - 1);
        if (userInfoEnd >= hostStart) {
            kept.remove(hostStart, userInfoEnd + 1 - hostStart);
        }
    }
    return kept;
}
