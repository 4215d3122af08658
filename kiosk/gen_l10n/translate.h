#pragma once

#include <QString>
#include <QTranslator>

#include <memory>

// The message catalogue of one language: its canonical locale name and the
// parametrised messages of the status reports. The texts come from the
// compiled translation "kiosk_<language>.qm" (English is the source text).
class Translate {
public:
    explicit Translate(QString localeName);

    // Switches the catalogue to another supported language in place, so that
    // everything holding this catalogue speaks the new language; any other
    // code throws std::invalid_argument. Install translator() again after.
    void setLanguage(const QString &languageCode);

    const QString &localeName() const { return m_localeName; }

    // A fixed text of the context "Kiosk" in this catalogue's language.
    QString text(const char *english) const;

    QString appInstallationSuccessful(const QString &name) const;
    QString appUninstallationSuccessful(const QString &name) const;
    QString appUpdateInstallationSuccessful(const QString &name) const;
    QString appInstallationFailedWithError(const QString &name, const QString &error) const;
    QString appUninstallationFailedWithError(const QString &name, const QString &error) const;

    // The translator behind this catalogue, for installing into the
    // application (qsTr/qsTranslate in QML). Empty for English.
    QTranslator *translator() const { return m_translator.get(); }

private:
    static std::unique_ptr<QTranslator> loadTranslator(const QString &localeName);

    QString m_localeName;
    std::unique_ptr<QTranslator> m_translator;
};

// Loads the catalogue of a locale name such as "de" or "fr_Latn".
class TranslateDelegate {
public:
    // True when the language code, after replacing a deprecated code, is
    // "de", "en" or "fr".
    static bool isSupported(const QString &languageCode);
    static std::shared_ptr<const Translate> load(const QString &languageCode);
    static bool shouldReload() { return false; }
};

// The catalogue of a supported language code; any other code is a
// programming error and throws std::invalid_argument.
std::shared_ptr<Translate> lookupTranslate(const QString &languageCode);
