/*
 * Gathers logs, crash dumps, settings, versions and connection details as archive entries in
 * memory and replaces secret values in them. Secrets are recognised by key name while the
 * configuration entry is built: redactSettings does it for the settings file, configurationText
 * for the values in use, and both add what they find to one list. entries then runs scrub with
 * that list over the whole collection, so scrub has to come last. A log, dump or settings file
 * that cannot be opened becomes a short note and does not stop the collection.
 */
#include "diagnostics/log_collection/log_collector.h"

#include "dump_file_name.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

const QString LogCollector::removedMarker = QStringLiteral("<removed>");

namespace {

// Shorter values are not scrubbed from the other entries: a "1" or "on"
// would blank out half of every log line.
constexpr qsizetype minScrubbedLength = 4;

QString unquoted(const QString &value)
{
    if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"'))) {
        return value.mid(1, value.size() - 2);
    }
    return value;
}

// Ties dumpEntries to scrub: entries under this prefix are overwritten at equal length, while the
// others get the marker, which may change their size.
const QString dumpsFolder = QStringLiteral("dumps/");

// Overwrites each occurrence with as many filler bytes: a crash dump's
// offsets stay valid.
void overwrite(QByteArray &data, const QByteArray &bytes)
{
    // The search goes on behind the filler. bytes must not be empty, or it would never move
    // forward; the minimum length in scrub keeps that from happening.
    for (qsizetype at = data.indexOf(bytes); at >= 0; at = data.indexOf(bytes, at + bytes.size())) {
        data.replace(at, bytes.size(), QByteArray(bytes.size(), '*'));
    }
}

void scrub(QList<ArchiveEntry> &entries, const QStringList &secretValues)
{
    const QByteArray marker = LogCollector::removedMarker.toUtf8();
    for (const QString &value : secretValues) {
        if (value.size() < minScrubbedLength) {
            continue;
        }
        const QByteArray bytes = value.toUtf8();
        // QString holds its text as UTF-16, so a memory dump can contain the value in that form
        // too. The size counts code units of two bytes each.
        const QByteArray utf16(reinterpret_cast<const char *>(value.utf16()), value.size() * 2);
        for (ArchiveEntry &entry : entries) {
            if (entry.name.startsWith(dumpsFolder)) {
                overwrite(entry.data, bytes);
                overwrite(entry.data, utf16);
            } else {
                entry.data.replace(bytes, marker);
            }
        }
    }
}

} // namespace

LogCollector::LogCollector(LogSources sources)
    : LogCollector(std::move(sources), Limits{})
{
}

LogCollector::LogCollector(LogSources sources, Limits limits)
    : m_sources(std::move(sources))
    , m_limits(limits)
{
}

// Finds the words anywhere in the key, but "key" only at its end: "apiKey" is secret, "keyboard"
// is not. Trimming keeps trailing blanks from hiding that end.
bool LogCollector::isSecretKey(const QString &key)
{
    static const QRegularExpression secret(
        QStringLiteral("secret|passw|passphrase|pwd|token|credential|auth|key$"),
        QRegularExpression::CaseInsensitiveOption);
    return secret.match(key.trimmed()).hasMatch();
}

QString LogCollector::redactSettings(const QString &text, QStringList *secretValues)
{
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    QStringList lines;
    for (const QString &rawLine : text.split(lineBreak)) {
        const QString line = rawLine.trimmed();
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            lines.append(line);
            continue;
        }
        // The first equals sign splits the pair, so a value may contain more of them: for token =
        // "ab=cd" the key is token, the marker replaces the value, and secretValues gets it both
        // with and without the quotes.
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // Comments and anything else that is not a pair may quote a value.
        if (equals <= 0 || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#'))) {
            continue;
        }
        const QString key = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1).trimmed();
        if (isSecretKey(key)) {
            if (secretValues && !value.isEmpty()) {
                secretValues->append(value);
                secretValues->append(unquoted(value));
            }
            lines.append(key + QLatin1Char('=') + removedMarker);
        } else {
            lines.append(key + QLatin1Char('=') + value);
        }
    }
    return lines.join(QLatin1Char('\n'));
}

QList<ArchiveEntry> LogCollector::entries() const
{
    QStringList secretValues;
    QList<ArchiveEntry> entries = logEntries();
    entries.append(dumpEntries());
    entries.append({QStringLiteral("configuration.txt"), configurationText(&secretValues)});
    entries.append({QStringLiteral("versions.txt"), m_sources.versions.toUtf8()});
    entries.append({QStringLiteral("connection.txt"), m_sources.connection.toUtf8()});
    // configurationText has filled the list by now; logs and dumps were read before it, so their
    // copies of the values can be replaced only here.
    scrub(entries, secretValues);
    return entries;
}

QList<ArchiveEntry> LogCollector::logEntries() const
{
    QList<ArchiveEntry> entries;
    // QDir would take an empty path for the current folder and collect whatever lies there.
    if (m_sources.logFolder.isEmpty()) {
        return entries;
    }
    const QDir folder(m_sources.logFolder);
    // With logFiles at 3 these are kiosk.log, kiosk.log.1 and kiosk.log.2; a gap is skipped and
    // does not end the search.
    for (int n = 0; n < m_limits.logFiles; ++n) {
        const QString name = n == 0 ? QStringLiteral("kiosk.log") : QStringLiteral("kiosk.log.%1").arg(n);
        if (QFile::exists(folder.filePath(name))) {
            entries.append({QStringLiteral("logs/") + name, tailOf(folder.filePath(name))});
        }
    }
    return entries;
}

// The newest crash dumps of the kiosk, whole; one too big is named in a note.
QList<ArchiveEntry> LogCollector::dumpEntries() const
{
    QList<ArchiveEntry> entries;
    if (m_sources.logFolder.isEmpty()) {
        return entries;
    }
    const QFileInfoList found = QDir(m_sources.logFolder)
                                    .entryInfoList({QStringLiteral("*.dmp")}, QDir::Files | QDir::NoSymLinks,
                                                   QDir::Time | QDir::Name);
    int taken = 0;
    for (const QFileInfo &dump : found) {
        if (taken == m_limits.dumpFiles) {
            break;
        }
        if (!zp::crash::isDumpOf(dump.fileName().toStdWString(), L"kiosk")) {
            continue;
        }
        // Counted before the size and open checks, so a dump that only leaves a note uses up a
        // place as well; dumps of other programs do not.
        ++taken;
        if (dump.size() > m_limits.bytesPerDump) {
            entries.append({dumpsFolder + dump.fileName() + QStringLiteral(".txt"),
                            QStringLiteral("(left out: %1 bytes)\n").arg(dump.size()).toUtf8()});
            continue;
        }
        QFile file(dump.filePath());
        if (!file.open(QIODevice::ReadOnly)) {
            entries.append({dumpsFolder + dump.fileName() + QStringLiteral(".txt"),
                            QByteArrayLiteral("(not readable: ") + file.errorString().toUtf8() + QByteArrayLiteral(")\n")});
            continue;
        }
        // Limited again, since the file may have grown after it was listed.
        entries.append({dumpsFolder + dump.fileName(), file.read(m_limits.bytesPerDump)});
    }
    return entries;
}

// The last bytesPerLog bytes, from the first whole line on.
QByteArray LogCollector::tailOf(const QString &path) const
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return QByteArrayLiteral("(not readable: ") + file.errorString().toUtf8() + QByteArrayLiteral(")\n");
    }
    const qint64 size = file.size();
    if (size <= m_limits.bytesPerLog) {
        return file.readAll();
    }
    file.seek(size - m_limits.bytesPerLog);
    QByteArray tail = file.read(m_limits.bytesPerLog);
    // The cut can fall inside a line, whose rest is dropped: if the tail is "ef", "ghij" and "kl"
    // on three lines, the entry goes on from "ghij". Without a line break indexOf gives -1, so
    // remove takes 0 bytes and the whole tail stays.
    const qsizetype lineEnd = tail.indexOf('\n');
    tail.remove(0, lineEnd + 1);
    return QByteArrayLiteral("[earlier lines left out]\n") + tail;
}

// secretValues must not be null here, though redactSettings allows it. When the settings come from
// the registry or a property list, the loop over the values in use is what supplies the secrets
// for scrub.
QByteArray LogCollector::configurationText(QStringList *secretValues) const
{
    QByteArray text = settingsFileText(secretValues);
    text += "\nValues in use:\n";
    for (const auto &[key, value] : m_sources.configuration) {
        const bool secret = isSecretKey(key);
        if (secret && !value.isEmpty()) {
            secretValues->append(value);
        }
        text += (key + QLatin1Char('=') + (secret ? removedMarker : value) + QLatin1Char('\n')).toUtf8();
    }
    return text;
}

// Only the last return goes through redactSettings; the early ones hold no setting lines and add
// nothing to secretValues.
QByteArray LogCollector::settingsFileText(QStringList *secretValues) const
{
    if (m_sources.settingsFile.isEmpty()) {
        return QByteArrayLiteral("Settings: the registry (its values in use are listed below)\n");
    }
    QByteArray text = QByteArrayLiteral("Settings file: ") + QDir::toNativeSeparators(m_sources.settingsFile).toUtf8()
        + QByteArrayLiteral("\n");
    QFile file(m_sources.settingsFile);
    if (!file.open(QIODevice::ReadOnly)) {
        return text + QByteArrayLiteral("(not readable: ") + file.errorString().toUtf8() + QByteArrayLiteral(")\n");
    }
    if (m_sources.settingsFile.endsWith(QStringLiteral(".plist"), Qt::CaseInsensitive)) {
        // A property list is not rewritten key by key: only the values in use.
        return text + QByteArrayLiteral("(a property list: see the values in use below)\n");
    }
    const QString settings = QString::fromUtf8(file.read(m_limits.settingsBytes));
    text += QByteArrayLiteral("Secret values are replaced by ") + removedMarker.toUtf8()
        + QByteArrayLiteral("; comments are left out.\n\n");
    return text + redactSettings(settings, secretValues).toUtf8() + '\n';
}
