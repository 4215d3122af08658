/*
 * Serves the kiosk's texts in one language, falling back to the English source text where no
 * translation is found. lookupTranslate reduces a code to a supported language and builds a
 * catalogue, which loads the matching compiled translation from the application's resources. The
 * status messages go through text for the translation and then through fillPlaceholders for the
 * app name and error. setLanguage swaps the translator inside an existing catalogue, so its
 * holders see the change at their next call.
 */
#include "translate.h"

#include "locale_resolution.h"

#include <QCoreApplication>

#include <stdexcept>

namespace {

// Must match the "Kiosk" in the QT_TRANSLATE_NOOP markers below, as translations are looked up by
// context and source text together.
const char *const context = "Kiosk";

// Fills "{name}" and "{error}" in one pass, so that a title containing
// "{error}" stays as it is.
QString fillPlaceholders(const QString &text, const QString &name, const QString &error = {})
{
    QString result;
    for (qsizetype at = 0; at < text.size();) {
        // Only the template is scanned, not the inserted values: in "{name} successfully
        // installed" the match at 0 moves on to 6, just past the placeholder. Near the end mid
        // returns a shorter text, which simply does not match.
        if (text.mid(at, 6) == QStringLiteral("{name}")) {
            result += name;
            at += 6;
        } else if (text.mid(at, 7) == QStringLiteral("{error}")) {
            result += error;
            at += 7;
        } else {
            result += text.at(at++);
        }
    }
    return result;
}

// The supported language of a code such as "de_AT" or "iw"; throws for
// a language without a translation.
QString supportedLanguageOf(const QString &languageCode)
{
    // The region goes first, so "de_AT" becomes "de"; "iw" becomes "he", which is not in the list
    // and throws.
    const QString language = replaceDeprecatedLanguageCode(languageCode.section(QLatin1Char('_'), 0, 0));
    if (!supportedLanguages().contains(language)) {
        throw std::invalid_argument("unsupported language " + languageCode.toStdString());
    }
    return language;
}

} // namespace

// The translator is loaded from m_localeName because the parameter has been moved from, so
// m_localeName must stay declared before m_translator.
Translate::Translate(QString localeName)
    : m_localeName(std::move(localeName))
    , m_translator(loadTranslator(m_localeName))
{
}

std::unique_ptr<QTranslator> Translate::loadTranslator(const QString &localeName)
{
    const QString language = localeName.section(QLatin1Char('_'), 0, 0);
    // Null stands for English, whose texts are the source texts themselves. A script code plays no
    // part: "fr_Latn" loads kiosk_fr.qm.
    if (language == QStringLiteral("en")) {
        return nullptr;
    }
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QStringLiteral(":/i18n/kiosk_%1.qm").arg(language))) {
        throw std::runtime_error("missing translation for " + language.toStdString());
    }
    return translator;
}

void Translate::setLanguage(const QString &languageCode)
{
    // The steps that can throw come before any member changes, so a failed switch leaves the old
    // language in use. A successful one destroys the old translator, and pointers obtained from
    // translator() before it become invalid.
    const QString language = supportedLanguageOf(languageCode);
    m_translator = loadTranslator(language);
    m_localeName = language;
}

QString Translate::text(const char *english) const
{
    if (m_translator) {
        const QString translated = m_translator->translate(context, english);
        if (!translated.isNull()) {
            return translated;
        }
    }
    return QString::fromUtf8(english);
}

QString Translate::appInstallationSuccessful(const QString &name) const
{
    // The literal is also the lookup key, so changing its wording loses the existing translation
    // until the .qm file has the new text.
    return fillPlaceholders(text(QT_TRANSLATE_NOOP("Kiosk", "{name} successfully installed")), name);
}

QString Translate::appUninstallationSuccessful(const QString &name) const
{
    return fillPlaceholders(text(QT_TRANSLATE_NOOP("Kiosk", "{name} successfully uninstalled")), name);
}

QString Translate::appUpdateInstallationSuccessful(const QString &name) const
{
    return fillPlaceholders(text(QT_TRANSLATE_NOOP("Kiosk", "{name} successfully scheduled for installation")), name);
}

QString Translate::appInstallationFailedWithError(const QString &name, const QString &error) const
{
    return fillPlaceholders(text(QT_TRANSLATE_NOOP("Kiosk", "Installation of {name} failed: {error}. Please try again later or "
                                                "contact your Administrator")),
                name, error);
}

QString Translate::appUninstallationFailedWithError(const QString &name, const QString &error) const
{
    return fillPlaceholders(text(QT_TRANSLATE_NOOP("Kiosk", "Uninstallation of {name} failed: {error}. Please try again later "
                                                "or contact your Administrator")),
                name, error);
}

bool TranslateDelegate::isSupported(const QString &languageCode)
{
    // Expects a bare language code: no region is cut off here, so "de_AT" gives false.
    return supportedLanguages().contains(replaceDeprecatedLanguageCode(languageCode));
}

std::shared_ptr<const Translate> TranslateDelegate::load(const QString &languageCode)
{
    return lookupTranslate(languageCode);
}

std::shared_ptr<Translate> lookupTranslate(const QString &languageCode)
{
    return std::make_shared<Translate>(supportedLanguageOf(languageCode));
}
