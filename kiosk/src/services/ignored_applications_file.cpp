/*
 * Locates the administrator's settings file and extracts the ignored program names with a small
 * parser of its own. The location is derived from the executable's path; read finds the key and
 * passes its value to splitList. ignoredKey gives the form in which callers compare names.
 */
#include "services/ignored_applications_file.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>

namespace {

const QRegularExpression &pathSeparators()
{
    static const QRegularExpression separators(QStringLiteral("[\\\\/]"));
    return separators;
}

bool isBlank(QChar c)
{
    // QChar::isSpace does not count U+FEFF, the byte order mark, so it is named here to be trimmed
    // as well.
    return c.isSpace() || c == QChar(0xFEFF);
}

QString trimmed(const QString &text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isBlank(text.at(start))) {
        ++start;
    }
    while (end > start && isBlank(text.at(end - 1))) {
        --end;
    }
    return text.mid(start, end - start);
}

} // namespace

QString IgnoredApplicationsFile::filePath(const QString &executablePath, QChar separator)
{
    QStringList pieces = executablePath.split(pathSeparators());
    // "/opt/kiosk/bin/app" loses "bin" and "app" and becomes "/opt/kiosk/custom/settings.ini". The
    // lower bound of 0 covers a path with fewer than two pieces.
    pieces.resize(std::max<qsizetype>(0, pieces.size() - 2));
    // The empty first item puts a separator in front of "custom".
    const QString custom = QStringList{QString(), QStringLiteral("custom"), QStringLiteral("settings.ini")}.join(separator);
    return pieces.join(separator) + custom;
}

QString IgnoredApplicationsFile::filePathForThisProgram()
{
#ifdef Q_OS_WIN
    const QChar separator = QLatin1Char('\\');
#else
    const QChar separator = QLatin1Char('/');
#endif
    return filePath(QCoreApplication::applicationFilePath(), separator);
}

QStringList IgnoredApplicationsFile::read(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QString text = QString::fromUtf8(file.readAll());
    static const QRegularExpression lineBreaks(QStringLiteral("\r\n|\r|\n"));
    // Keys that stand before the first section header count as belonging to [general].
    bool inGeneral = true;
    for (const QString &rawLine : text.split(lineBreaks)) {
        const QString line = trimmed(rawLine);
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            inGeneral = line.toLower() == QStringLiteral("[general]");
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0 || !inGeneral) {
            continue;
        }
        if (trimmed(line.left(equals)).toLower() == QStringLiteral("ignoredapplications")) {
            // The first matching key decides; later ones are not looked at.
            return splitList(line.mid(equals + 1));
        }
    }
    return {};
}

QStringList IgnoredApplicationsFile::splitList(const QString &text)
{
    QStringList items;
    QString current;
    bool quoted = false;
    for (const QChar c : text) {
        if (c == QLatin1Char('"')) {
            // A quote only switches the state and is not copied: "a, b",c gives the two items a, b
            // and c.
            quoted = !quoted;
        } else if (c == QLatin1Char(',') && !quoted) {
            items.append(trimmed(current));
            current.clear();
        } else {
            current.append(c);
        }
    }
    items.append(trimmed(current));
    // Drops empty items, so "a,,b," gives two names and an empty value gives none.
    items.removeAll(QString());
    return items;
}

QString IgnoredApplicationsFile::ignoredKey(const QString &text)
{
    // split returns at least one piece even for empty text, so constLast has an element to return.
    return text.split(pathSeparators()).constLast().toLower();
}
