/*
 * Writes two files in the user's folders: a desktop entry that starts the program with a link, and
 * the line in mimeapps.list that makes this entry the default. install builds both texts and
 * passes them to writeFile, which touches the disk only when the content differs. Failures come
 * back as text, and the first one ends the registration.
 */
#include "services/linux/linux_link_handler.h"

#include <QDir>
#include <QSaveFile>
#include <QFile>

namespace {

const QString defaultsSection = QStringLiteral("[Default Applications]");

// Replaces the file unless it already holds the text: a start that changes
// nothing leaves the user's files alone.
std::optional<QString> writeFile(const QString &path, const QString &text)
{
    QFile existing(path);
    if (existing.open(QIODevice::ReadOnly) && existing.readAll() == text.toUtf8()) {
        return std::nullopt;
    }
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        return QStringLiteral("cannot create the folder of ") + path;
    }
    // QSaveFile writes to a temporary file and replaces the target at commit, so a failed write
    // leaves the user's old file whole.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit()) {
        return QStringLiteral("cannot write ") + path + QStringLiteral(": ") + file.errorString();
    }
    return std::nullopt;
}

QString desktopEntry(const QString &programPath)
{
    // Both values go into one arg call, which replaces in a single pass. With chained calls, a "%"
    // sequence from the program path could be taken for a placeholder.
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Zephrin Kiosk\n"
                          "NoDisplay=true\n"
                          "Exec=%1\n"
                          "MimeType=%2;\n")
        .arg(LinuxLinkHandler::execLine(programPath), QLatin1String(LinuxLinkHandler::mimeType));
}

} // namespace

QString LinuxLinkHandler::execLine(const QString &programPath)
{
    // Inside double quotes the desktop entry escapes ", `, $ and \ with a
    // backslash; a literal % is written %% anywhere in the line. The key's
    // own string escaping doubles every backslash once more.
    QString quoted;
    for (const QChar c : programPath) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$')) {
            // Adds two backslashes before the character: $ is stored as \\$, which the key's
            // unescaping reduces to \$ and the unquoting to $.
            quoted += QStringLiteral("\\\\") + c;
        } else if (c == QLatin1Char('\\')) {
            // One backslash becomes four, since each of the two levels halves them.
            quoted += QStringLiteral("\\\\\\\\");
        } else if (c == QLatin1Char('%')) {
            quoted += QStringLiteral("%%");
        } else {
            quoted += c;
        }
    }
    // %u stands outside the quotes, as field codes are not allowed inside them; the launcher puts
    // the link there.
    return QLatin1Char('"') + quoted + QStringLiteral("\" %u");
}

QString LinuxLinkHandler::withDefaultHandler(const QString &mimeApps)
{
    const QString entry = QLatin1String(mimeType) + QLatin1Char('=') + QLatin1String(desktopFileName);
    QStringList lines = mimeApps.split(QLatin1Char('\n'));
    // A final newline yields an empty last piece. Removing it keeps the newline added at the end
    // from becoming a blank line, and makes an empty file an empty list.
    if (lines.last().isEmpty()) {
        lines.removeLast();
    }
    const qsizetype start = lines.indexOf(defaultsSection);
    if (start < 0) {
        lines << defaultsSection << entry;
        return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
    }
    qsizetype end = start + 1;
    while (end < lines.size() && !lines.at(end).trimmed().startsWith(QLatin1Char('['))) {
        // An existing default for this scheme is overwritten in its place, so running this again
        // adds no second line.
        if (lines.at(end).section(QLatin1Char('='), 0, 0).trimmed() == QLatin1String(mimeType)) {
            lines[end] = entry;
            return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
        }
        ++end;
    }
    // At the end of the section, before the blank lines that part it from
    // the next one.
    while (end > start + 1 && lines.at(end - 1).trimmed().isEmpty()) {
        --end;
    }
    lines.insert(end, entry);
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

std::optional<QString> LinuxLinkHandler::install(const QString &dataHome, const QString &configHome,
                                                 const QString &programPath)
{
    const QString entryPath = dataHome + QStringLiteral("/applications/") + QLatin1String(desktopFileName);
    // The desktop entry comes first, so mimeapps.list is not pointed at an entry that could not be
    // written.
    if (auto error = writeFile(entryPath, desktopEntry(programPath))) {
        return error;
    }
    const QString mimeAppsPath = configHome + QStringLiteral("/mimeapps.list");
    QFile existing(mimeAppsPath);
    QString mimeApps;
    // A missing file counts as empty, but an unreadable one is an error: going on with empty text
    // would replace the user's other defaults with this single line.
    if (existing.exists()) {
        if (!existing.open(QIODevice::ReadOnly)) {
            return QStringLiteral("cannot read ") + mimeAppsPath + QStringLiteral(": ") + existing.errorString();
        }
        mimeApps = QString::fromUtf8(existing.readAll());
    }
    return writeFile(mimeAppsPath, withDefaultHandler(mimeApps));
}
