// libFuzzer target: the files the kiosk reads back at start, written by
// itself or by an administrator: the offline catalogue, the branding and
// the user's settings. The first byte picks the reader. Findings besides
// crashes and undefined behaviour: an offline catalogue that reads back
// otherwise once saved again, and a settings reader that fails in a way
// other than its own format error.

#include "models/kiosk_preferences.h"
#include "models/ui_settings_format_exception.h"
#include "models/ui_settings_model.h"
#include "zpcld/catalogue_store/catalogue_cache.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void finding(const char *what)
{
    fprintf(stderr, "finding: %s\n", what);
    abort();
}

void readCatalogue(const QByteArray &text)
{
    QString error;
    const std::optional<CachedCatalogue> catalogue = CatalogueCache::decode(text, error);
    if (!catalogue) {
        if (error.isEmpty()) {
            finding("an offline catalogue refused without a reason");
        }
        return;
    }
    const std::optional<CachedCatalogue> again = CatalogueCache::decode(CatalogueCache::encode(*catalogue), error);
    if (again != catalogue) {
        finding("an offline catalogue reads back otherwise once saved again");
    }
}

std::optional<QJsonObject> settingsObject(const QByteArray &text)
{
    const QJsonDocument document = QJsonDocument::fromJson(text);
    if (!document.isObject()) {
        return std::nullopt;
    }
    return document.object();
}

void readBranding(const QByteArray &text)
{
    if (const std::optional<QJsonObject> object = settingsObject(text)) {
        try {
            (void)UiSettingsModel::fromJson(*object);
        } catch (const UiSettingsFormatException &) {
        }
    }
}

void readPreferences(const QByteArray &text)
{
    if (const std::optional<QJsonObject> object = settingsObject(text)) {
        QStringList problems;
        const KioskPreferences preferences = KioskPreferences::fromJson(*object, problems);
        if (preferences.language && !QStringList{"system", "de", "en", "fr"}.contains(*preferences.language)) {
            finding("a language taken that the kiosk does not know");
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 1) {
        return 0;
    }
    const QByteArray text(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    switch (data[0] % 3) {
    case 0:
        readCatalogue(text);
        break;
    case 1:
        readBranding(text);
        break;
    default:
        readPreferences(text);
        break;
    }
    return 0;
}
