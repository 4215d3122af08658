#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

// The administrator's list of harmless programs that the restart modal does
// not ask the user to end: "settings.ini" in a folder "custom" beside the
// folder holding the executable, key "ignoredapplications" of [general].
class IgnoredApplicationsFile {
public:
    // Drops the executable's file name and its folder from the path and
    // appends custom/settings.ini, joined with the given separator.
    static QString filePath(const QString &executablePath, QChar separator);
    // The path for the running program, with the platform's separator.
    static QString filePathForThisProgram();

    // The program names listed in the file; empty when it cannot be read or
    // holds no such key.
    static QStringList read(const QString &path);
    // Comma-separated items; double quotes protect commas and are dropped.
    static QStringList splitList(const QString &text);
    // The lower-cased last component of a path (backslash or slash).
    static QString ignoredKey(const QString &text);
};
