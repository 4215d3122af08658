#pragma once

#include <QByteArrayView>
#include <QLatin1String>
#include <QString>
#include <QStringView>

// Where a received icon may be shown from. Icons arrive as web addresses or as
// Base64 picture bytes; neither may lead Qt to a local file, a resource or a
// network share, so only two kinds of source leave here for QML.

// True for an absolute http or https URL (scheme in any case) with a host.
// False for every other scheme ("file:", "qrc:", "data:", "ftp:"), for
// "//host" and "\\host" paths and for text that is not a URL.
bool isWebIconAddress(QStringView text);

// The image provider that decodes received icon bytes, and the address under
// which it serves the Base64 text: "image://received-icon/<text>". Empty when
// the text is empty or holds a character outside the Base64 alphabet, which
// keeps the text inside the address's path.
inline constexpr QLatin1String receivedIconProviderId("received-icon");
QString receivedIconUrl(QByteArrayView base64Text);

// The source for an icon text that is either a web address or Base64 bytes:
// the address itself, the provider's address, or empty for anything else.
QString iconSourceForText(QStringView iconText);
