/*
 * Works out whether the kiosk is dark and which language it speaks. A changed user file, a changed
 * system colour scheme and a later command line all end in update(), which decides both values
 * afresh from the stored sources and signals only real differences. Only reloadUserFile reads the
 * file again; the other paths reuse its last result in m_user.
 */
#include "themes/display_preferences.h"

#include "diagnostics/logging/logging.h"
#include "locale_resolution.h"
#include "services/system_colour_scheme.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QLocale>

DisplayPreferences::DisplayPreferences(Sources sources, QObject *parent)
    : QObject(parent)
    , m_sources(std::move(sources))
{
    for (SystemColourScheme *system : std::as_const(m_sources.system)) {
        connect(system, &SystemColourScheme::changed, this, &DisplayPreferences::update);
    }
    // With no user file the watcher stays idle and readUserFile returns empty preferences.
    // Otherwise the folder is created first, because a missing folder cannot be watched.
    if (!m_sources.userFile.isEmpty()) {
        // Editors and installers replace the file: watch its folder as well.
        QDir().mkpath(QFileInfo(m_sources.userFile).path());
        connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &DisplayPreferences::reloadUserFile);
        connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &DisplayPreferences::reloadUserFile);
    }
    // Settles both values during construction, before anyone can be connected, so the owner has to
    // read dark() and language() once itself.
    reloadUserFile();
}

void DisplayPreferences::reloadUserFile()
{
    m_user = readUserFile();
    update();
}

void DisplayPreferences::setCommandLine(const KioskPreferences &commandLine)
{
    // The new line goes first and the earlier one fills what it leaves unset: a theme from the
    // first start survives a second start that sets only the language.
    m_sources.commandLine = KioskPreferences::firstOf({commandLine, m_sources.commandLine});
    update();
}

void DisplayPreferences::watchUserFile()
{
    // Runs on every read because QFileSystemWatcher drops a file that was deleted or replaced. The
    // checks skip paths already watched and those that do not exist.
    const QString folder = QFileInfo(m_sources.userFile).path();
    if (!m_watcher.directories().contains(folder) && QFileInfo::exists(folder)) {
        m_watcher.addPath(folder);
    }
    if (!m_watcher.files().contains(m_sources.userFile) && QFileInfo::exists(m_sources.userFile)) {
        m_watcher.addPath(m_sources.userFile);
    }
}

KioskPreferences DisplayPreferences::readUserFile()
{
    if (m_sources.userFile.isEmpty()) {
        return {};
    }
    // The watch is renewed before the file is opened, so a write that lands during the read brings
    // another reload.
    watchUserFile();
    QFile file(m_sources.userFile);
    if (!file.exists()) {
        // A missing file is no problem. Forgetting the last one lets the same problem be logged
        // again if the file returns with it.
        m_lastUserFileProblem.clear();
        return {};
    }
    QStringList problems;
    KioskPreferences preferences;
    if (!file.open(QIODevice::ReadOnly)) {
        problems << file.errorString();
    } else {
        QJsonParseError error;
        // At most 1 MiB is read. A longer file is cut there, which normally leaves incomplete JSON
        // and is reported as a parse error.
        const QJsonDocument document = QJsonDocument::fromJson(file.read(1024 * 1024), &error);
        if (error.error != QJsonParseError::NoError) {
            problems << error.errorString();
        } else if (!document.isObject()) {
            problems << QStringLiteral("the top level is not an object");
        } else {
            // What could be read is kept even when problems are added, so one bad entry need not
            // cost the others.
            preferences = KioskPreferences::fromJson(document.object(), problems);
        }
    }
    // Once per problem, not once per change of the folder.
    const QString problem = problems.join(QStringLiteral("; "));
    if (!problem.isEmpty() && problem != m_lastUserFileProblem) {
        logger().w(QStringLiteral("Ignoring in the user settings file %1: %2").arg(m_sources.userFile, problem));
    }
    m_lastUserFileProblem = problem;
    return preferences;
}

bool DisplayPreferences::systemPrefersDark() const
{
    for (const SystemColourScheme *system : m_sources.system) {
        if (const std::optional<bool> dark = system->prefersDark()) {
            return *dark;
        }
    }
    return false;
}

void DisplayPreferences::update()
{
    const KioskPreferences chosen =
        KioskPreferences::firstOf({m_sources.commandLine, m_user, m_sources.administrator});

    // An unset theme counts as the system's. The system is asked only in that case, so a user's
    // light theme holds on a dark system.
    const KioskPreferences::Theme theme = chosen.theme.value_or(KioskPreferences::Theme::system);
    const bool dark = theme == KioskPreferences::Theme::dark ||
                      (theme == KioskPreferences::Theme::system && systemPrefersDark());

    const QString choice = chosen.language.value_or(QStringLiteral("system"));
    const QString language =
        choice != QStringLiteral("system")
            ? choice
            : resolveLocale(m_sources.displayLanguage.value_or(QLocale::system().name())).languageCode;

    if (dark != m_dark) {
        m_dark = dark;
        emit darkChanged();
    }
    if (language != m_language) {
        // The language is empty only until the constructor's first update; filling it then is not
        // a change and gives no signal.
        const bool first = m_language.isEmpty();
        m_language = language;
        if (!first) {
            emit languageChanged();
        }
    }
}
