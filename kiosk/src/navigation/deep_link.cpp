#include "navigation/deep_link.h"

#include <QUrl>

namespace {

// A positive decimal id without sign, spaces or leading zeros.
std::optional<qint64> parseId(const QString &text)
{
    if (text.isEmpty() || text.size() > 18 || text.startsWith(QLatin1Char('0'))) {
        return std::nullopt;
    }
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            return std::nullopt;
        }
    }
    return text.toLongLong();
}

// Letters, digits, '-' and '/' after the scheme's ':'. What a link may hold
// never needs more, and Qt's reader would otherwise take "%31" as "1", an
// empty "@" as no user info and an empty ":" as no port.
bool hasOnlyLinkCharacters(const QString &text)
{
    const qsizetype afterScheme = qsizetype(qstrlen(DeepLink::scheme)) + 1;
    for (qsizetype i = afterScheme; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        const bool allowed = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')
                             || c == u'-' || c == u'/';
        if (!allowed) {
            return false;
        }
    }
    return true;
}

} // namespace

bool DeepLink::looksLikeLink(const QString &argument)
{
    return argument.startsWith(QLatin1String(scheme) + QLatin1Char(':'), Qt::CaseInsensitive);
}

std::optional<DeepLink> DeepLink::parse(const QString &text)
{
    if (text.size() > maxLength || !looksLikeLink(text) || !hasOnlyLinkCharacters(text)) {
        return std::nullopt;
    }
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || !url.userInfo().isEmpty() || url.port() != -1 || url.hasQuery() || url.hasFragment()) {
        return std::nullopt;
    }
    QString path = url.path(QUrl::FullyEncoded);
    if (path.endsWith(QLatin1Char('/'))) {
        path.chop(1);
    }
    const QString host = url.host();
    if (host == QLatin1String("device-info") && path.isEmpty()) {
        return DeepLink{Page::deviceInfo, 0};
    }
    if (!path.startsWith(QLatin1Char('/'))) {
        return std::nullopt;
    }
    const std::optional<qint64> id = parseId(path.mid(1));
    if (!id) {
        return std::nullopt;
    }
    if (host == QLatin1String("fileset")) {
        return DeepLink{Page::fileset, *id};
    }
    if (host == QLatin1String("category")) {
        return DeepLink{Page::category, *id};
    }
    return std::nullopt;
}
