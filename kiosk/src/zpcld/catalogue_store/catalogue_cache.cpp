/*
 * Saves a catalogue as one JSON object and reads it back. Both save and encode go through write,
 * so the file and the in-memory text have the same form, and load passes the file's bytes to
 * decode, which checks format, version and time of receipt before it reads a record. Failures come
 * back as text: save returns it, load and decode put it in their out parameter. A catalogue is
 * returned whole or not at all.
 */
#include "zpcld/catalogue_store/catalogue_cache.h"

#include "json/json_text_writer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <exception>

namespace {

const auto formatName = QStringLiteral("zephrin-kiosk-catalogue");
constexpr auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// The daemon sends a fileset's "rebootDeadlineDate" as a decimal text and
// the record writes it back as a number: the text form is what it reads.
QJsonObject filesetAsReceived(QJsonObject fileset)
{
    // A number such as 1700000000 becomes the text "1700000000"; a deadline that is absent or
    // already a text stays as it is.
    const QJsonValue deadline = fileset.value(QStringLiteral("rebootDeadlineDate"));
    if (deadline.isDouble()) {
        fileset.insert(QStringLiteral("rebootDeadlineDate"), QString::number(deadline.toInteger()));
    }
    return fileset;
}

QJsonObject unchanged(QJsonObject record)
{
    return record;
}

template <typename Record>
QList<Record> readRecords(const QJsonValue &value, QJsonObject (*asReceived)(QJsonObject) = unchanged)
{
    QList<Record> records;
    // A missing list, or a value that is not an array, gives an empty array here and so an empty
    // result, not an error.
    const QJsonArray array = value.toArray();
    records.reserve(array.size());
    for (const QJsonValue &item : array) {
        if (!item.isObject()) {
            // One bad item gives up the whole catalogue: decode catches this and reports it as
            // unreadable records.
            throw std::runtime_error("a record is not an object");
        }
        records.append(Record::fromJson(asReceived(item.toObject())));
    }
    return records;
}

} // namespace

CatalogueCache::CatalogueCache(QString filePath)
    : m_filePath(std::move(filePath))
{
}

QByteArray CatalogueCache::encode(const CachedCatalogue &catalogue)
{
    JsonTextWriter writer;
    write(writer, catalogue);
    return writer.text();
}

void CatalogueCache::write(JsonTextWriter &writer, const CachedCatalogue &catalogue)
{
    writer.beginObject();
    writer.member("format", formatName);
    writer.member("version", formatVersion);
    // Milliseconds since the epoch keep the instant but not the time zone; decode gives the same
    // instant back in UTC.
    writer.member("receivedAt", catalogue.receivedAt.toMSecsSinceEpoch());
    writer.key("filesets");
    writer.beginArray();
    for (const KioskFileset &fileset : catalogue.filesets) {
        fileset.write(writer);
    }
    writer.endArray();
    writer.key("categories");
    writer.beginArray();
    for (const KioskCategory &category : catalogue.categories) {
        category.write(writer);
    }
    writer.endArray();
    writer.key("profileIds");
    writer.beginArray();
    for (const qint64 id : catalogue.profileIds) {
        writer.value(id);
    }
    writer.endArray();
    writer.endObject();
}

std::optional<CachedCatalogue> CatalogueCache::decode(const QByteArray &text, QString &error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(text, &parseError);
    // An empty text and a valid JSON array both end here too, since neither yields an object.
    if (!document.isObject()) {
        error = QStringLiteral("not a JSON object (") + parseError.errorString() + QLatin1Char(')');
        return std::nullopt;
    }
    const QJsonObject object = document.object();
    if (object.value(QStringLiteral("format")).toString() != formatName) {
        error = QStringLiteral("not a saved catalogue");
        return std::nullopt;
    }
    const QJsonValue version = object.value(QStringLiteral("version"));
    // The default of -1 makes a missing, non-numeric or fractional version differ from
    // formatVersion. The message reads it as a double, so 1.5 is reported as 1.5 and a missing one
    // as -1.
    if (version.toInt(-1) != formatVersion) {
        error = QStringLiteral("version ") + QString::number(version.toDouble(-1)) + QStringLiteral(", expected ")
            + QString::number(formatVersion);
        return std::nullopt;
    }
    const QJsonValue receivedAt = object.value(QStringLiteral("receivedAt"));
    if (!receivedAt.isDouble()) {
        error = QStringLiteral("no time of receipt");
        return std::nullopt;
    }
    // The record readers may throw on a member they cannot read; the exception must not leave this
    // function, as callers expect none and a reason.
    try {
        CachedCatalogue catalogue;
        catalogue.receivedAt = QDateTime::fromMSecsSinceEpoch(receivedAt.toInteger(), Qt::UTC);
        catalogue.filesets = readRecords<KioskFileset>(object.value(QStringLiteral("filesets")), filesetAsReceived);
        catalogue.categories = readRecords<KioskCategory>(object.value(QStringLiteral("categories")));
        for (const QJsonValue &id : object.value(QStringLiteral("profileIds")).toArray()) {
            catalogue.profileIds.append(id.toInteger());
        }
        return catalogue;
    } catch (const std::exception &failure) {
        error = QStringLiteral("unreadable records (") + QString::fromUtf8(failure.what()) + QLatin1Char(')');
        return std::nullopt;
    }
}

std::optional<CachedCatalogue> CatalogueCache::load(QString &problem) const
{
    // Cleared first, so that none with an empty problem means just one thing: there is no file
    // yet.
    problem.clear();
    QFile file(m_filePath);
    if (!file.exists()) {
        return std::nullopt;
    }
    // Checked before the file is opened, so an oversized file costs neither a mapping nor a parse.
    if (file.size() > maxFileSize) {
        problem = QStringLiteral("larger than ") + QString::number(maxFileSize) + QStringLiteral(" bytes");
        return std::nullopt;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        problem = file.errorString();
        return std::nullopt;
    }
    // An empty file cannot be mapped; decode gets an empty text instead and supplies the usual
    // reason for a damaged file.
    if (file.size() == 0) {
        return decode(QByteArray(), problem);
    }
    // Read from the mapped file: the decoding is the only copy of its text.
    const qint64 size = file.size();
    const uchar *mapped = file.map(0, size);
    if (!mapped) {
        problem = file.errorString();
        return std::nullopt;
    }
    std::optional<CachedCatalogue> catalogue
        = decode(QByteArray::fromRawData(reinterpret_cast<const char *>(mapped), qsizetype(size)), problem);
    // The byte array made by fromRawData only points into the mapping, so the mapping has to last
    // until decode has returned.
    file.unmap(const_cast<uchar *>(mapped));
    return catalogue;
}

QString CatalogueCache::save(const CachedCatalogue &catalogue) const
{
    const QString folder = QFileInfo(m_filePath).absolutePath();
    if (!QDir().mkpath(folder)) {
        return QStringLiteral("cannot create the folder ") + folder;
    }
    // QSaveFile writes to a temporary file and replaces the real one in commit; on each earlier
    // return the previous catalogue stays in place.
    QSaveFile file(m_filePath);
    // The permissions go on the temporary file, so the file is never
    // readable by others, not even for a moment.
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(ownerOnly)) {
        file.cancelWriting();
        return file.errorString();
    }
    // Written as it is encoded: the text of thousands of filesets is never held whole.
    JsonTextWriter writer(&file);
    write(writer, catalogue);
    // The writer sends its text to the file piece by piece, so its success must be known before
    // commit makes the result the current catalogue.
    if (!writer.finish()) {
        file.cancelWriting();
        return file.errorString();
    }
    return file.commit() ? QString() : file.errorString();
}

void CatalogueCache::remove() const
{
    QFile::remove(m_filePath);
}
