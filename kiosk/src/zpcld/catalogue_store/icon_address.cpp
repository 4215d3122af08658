/*
 * Decides which source an icon text may be shown from: a web address passes through unchanged,
 * Base64 text is wrapped in an image provider address, and other text gives an empty string.
 */
#include "zpcld/catalogue_store/icon_address.h"

#include <QUrl>

#include <algorithm>

namespace {

bool isBase64Character(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/'
        || c == '=';
}

} // namespace

bool isWebIconAddress(QStringView text)
{
    // Tested before parsing, so a backslash anywhere refuses the text, however QUrl would read it.
    if (text.contains(QLatin1Char('\\'))) {
        return false;
    }
    const QUrl url(text.toString(), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) {
        return false;
    }
    // QUrl gives the scheme in lower case.
    const QString scheme = url.scheme();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

QString receivedIconUrl(QByteArrayView base64Text)
{
    // Only the alphabet is checked, not the length or the place of the padding: `=A` passes.
    if (base64Text.isEmpty() || !std::all_of(base64Text.begin(), base64Text.end(), isBase64Character)) {
        return {};
    }
    return QStringLiteral("image://") + receivedIconProviderId + QLatin1Char('/')
        + QLatin1String(base64Text.data(), base64Text.size());
}

QString iconSourceForText(QStringView iconText)
{
    if (isWebIconAddress(iconText)) {
        return iconText.toString();
    }
    return receivedIconUrl(iconText.toLatin1());
}
