/*
 * Compares the kiosk's texts in English, German and French with their exact wording. Messages with
 * parameters go through methods of the object that lookupTranslate() returns, while fixed texts
 * are looked up with their English wording as the key. A last pass walks through kioskTexts() and
 * asks each catalogue directly, so a text added to that list without a translation fails here.
 */
#include "kiosk_texts.h"
#include "translate.h"

#include <QTest>

class TestTranslate : public QObject {
    Q_OBJECT

private slots:
    void parametrisedMessages_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("expected");
        // Builds the row name from language and message, so a failure shows which pair broke. The
        // expected text is read as UTF-8 because the German and French ones hold accented letters;
        // the other two are plain ASCII.
        const auto row = [](const char *language, const char *message, const char *expected) {
            QTest::addRow("%s %s", language, message) << QString::fromLatin1(language) << QString::fromLatin1(message)
                                                     << QString::fromUtf8(expected);
        };
        row("en", "installed", "Acme successfully installed");
        row("de", "installed", "Acme wurde erfolgreich installiert");
        row("fr", "installed", "Acme a été installé");
        row("en", "uninstalled", "Acme successfully uninstalled");
        row("de", "uninstalled", "Acme erfolgreich deinstalliert");
        row("fr", "uninstalled", "Acme a été désinstallé");
        row("en", "update", "Acme successfully scheduled for installation");
        row("de", "update", "Acme wurde erfolgreich für die Installation geplant");
        // The name sits in the middle here and at the start in the English and German texts, so a
        // translation has to place the parameter itself.
        row("fr", "update", "La mise à jour de Acme a été programmée");
        // The failure messages take two values, and each language must put both the name and the
        // error in the right place.
        row("en", "install failed",
            "Installation of Acme failed: disk full. Please try again later or contact your Administrator");
        row("de", "install failed",
            "Acme Installation ist fehlgeschlagen mit folgendem Fehler: disk full. Bitte versuchen Sie es zu einem "
            "späteren Zeipunkt oder kontaktieren Sie ihren Administrator");
        row("fr", "install failed",
            "L'installation de Acme a échoué: disk full. Veuillez réessayer ou contacter votre administrateur");
        row("en", "uninstall failed",
            "Uninstallation of Acme failed: disk full. Please try again later or contact your Administrator");
        row("de", "uninstall failed",
            " Deinstallation von Acme fehlgeschlagen: disk full. Bitte versuchen Sie es zu einem späteren Zeipunkt "
            "oder kontaktieren Sie ihren Administrator");
        row("fr", "uninstall failed",
            "La déinstallation de Acme a échoué: disk full. Veuillez réessayer ou contacter votre administrateur");
    }

    void parametrisedMessages()
    {
        QFETCH(QString, language);
        QFETCH(QString, message);
        QFETCH(QString, expected);
        const auto translate = lookupTranslate(language);
        // Makes sure the requested language was really loaded before its texts are compared.
        QCOMPARE(translate->localeName(), language);
        const QString name = QStringLiteral("Acme");
        const QString error = QStringLiteral("disk full");
        QString text;
        if (message == QStringLiteral("installed")) {
            text = translate->appInstallationSuccessful(name);
        } else if (message == QStringLiteral("uninstalled")) {
            text = translate->appUninstallationSuccessful(name);
        } else if (message == QStringLiteral("update")) {
            text = translate->appUpdateInstallationSuccessful(name);
        } else if (message == QStringLiteral("install failed")) {
            text = translate->appInstallationFailedWithError(name, error);
        } else {
            // Also reached for an unknown message key. A new kind of message needs its own branch
            // above, or it would be compared with the text for a failed uninstallation.
            text = translate->appUninstallationFailedWithError(name, error);
        }
        // The comparison is exact, so spaces and punctuation in the expected texts count as well.
        // Changing a translation means changing its row too.
        QCOMPARE(text, expected);
    }

    void placeholdersInValuesStay()
    {
        const auto translate = lookupTranslate(QStringLiteral("en"));
        // Values must be filled in without being searched for placeholders again. Replacing {name}
        // and then {error} one after the other would first give "A{error} failed: {error}" and
        // then "A{name} failed: {name}", losing what was passed in.
        QCOMPARE(translate->appInstallationFailedWithError(QStringLiteral("A{error}"), QStringLiteral("{name}")),
                 QStringLiteral("Installation of A{error} failed: {name}. Please try again later or contact your "
                                "Administrator"));
    }

    void fixedTexts_data()
    {
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("german");
        QTest::addColumn<QString>("french");
        QTest::newRow("connection error") << "Connection Error" << "Verbindungsfehler" << "Erreur de connexion";
        QTest::newRow("client failed") << "Connection to the client failed. Please contact your admin."
                                       << "Die Verbindung zum Klienten ist fehlgeschlagen. Bitte kontaktieren Sie "
                                          "Ihren Administrator."
                                       << "Connexion au client impossible. Veuillez contacter votre administrateur.";
        QTest::newRow("tray label") << "Show" << "Anzeigen" << "Afficher";
        // A translation that equals its source is still a valid result, not a sign of a missing
        // entry.
        QTest::newRow("same in all") << "OK" << "OK" << "OK";
        QTest::newRow("device missing") << "Device Missing" << QString::fromUtf8("Gerät vermisst")
                                        << QString::fromUtf8("Appareil recherché");
    }

    void fixedTexts()
    {
        QFETCH(QString, english);
        QFETCH(QString, german);
        QFETCH(QString, french);
        // Held in a variable because constData() points into it and is used by the three lookups
        // below.
        const QByteArray source = english.toUtf8();
        // In English the key is also the result, so this text has to come back unchanged.
        QCOMPARE(lookupTranslate(QStringLiteral("en"))->text(source.constData()), english);
        QCOMPARE(lookupTranslate(QStringLiteral("de"))->text(source.constData()), german);
        QCOMPARE(lookupTranslate(QStringLiteral("fr"))->text(source.constData()), french);
    }

    // Every fixed text has a German and a French translation in the
    // compiled catalogues.
    void everyTextIsTranslated()
    {
        // Guards the loop below, which would pass without checking anything if the list were
        // empty.
        QVERIFY(kioskTexts().size() > 100);
        for (const QString &language : QStringList{QStringLiteral("de"), QStringLiteral("fr")}) {
            const auto translate = lookupTranslate(language);
            for (const char *text : kioskTexts()) {
                // Goes to the translator itself because QTranslator::translate() returns an empty
                // string for a missing entry, which makes gaps visible. The context "Kiosk" is
                // part of the key, so entries stored under another context would not be found.
                const QString translated = translate->translator()->translate("Kiosk", text);
                // The message names the language and the source text, since one test covers the
                // whole list.
                QVERIFY2(!translated.isEmpty(), qPrintable(language + QStringLiteral(": ") + QString::fromUtf8(text)));
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestTranslate)
#include "tst_translate.moc"
