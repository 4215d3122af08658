#pragma once

#include "models/kiosk_preferences.h"

#include <QFileSystemWatcher>
#include <QObject>
#include <QList>

#include <optional>

class SystemColourScheme;

// The kiosk's colour scheme and language, decided from (first wins) the
// command line, the user's settings file, the administrator's settings and
// the system. The user's file and the system are followed while running.
class DisplayPreferences : public QObject {
    Q_OBJECT

public:
    struct Sources {
        KioskPreferences commandLine;
        KioskPreferences administrator;
        // The user's "kiosk-settings.json"; empty: none.
        QString userFile;
        // The system's choice: the first with an opinion decides; with
        // none the kiosk is light.
        QList<SystemColourScheme *> system;
        // The display language as a locale name; none: the system locale.
        std::optional<QString> displayLanguage;
    };

    explicit DisplayPreferences(Sources sources, QObject *parent = nullptr);

    // A later start's command line: what it sets wins from now on.
    void setCommandLine(const KioskPreferences &commandLine);

    bool dark() const { return m_dark; }
    // "de", "en" or "fr".
    QString language() const { return m_language; }

signals:
    void darkChanged();
    void languageChanged();

private:
    KioskPreferences readUserFile();
    void watchUserFile();
    void reloadUserFile();
    void update();

    Sources m_sources;
    bool systemPrefersDark() const;

    QFileSystemWatcher m_watcher;
    KioskPreferences m_user;
    QString m_lastUserFileProblem;
    bool m_dark = false;
    QString m_language;
};
