/*
 * Decodes a controller state in two parts: the envelope with its fileset list emptied, and each
 * list element on its own. An element whose hash and length match one of the previous state takes
 * over that record; the others are parsed, then share their unchanged kiosk information with the
 * previous record of the same revision id. The maps for the next call are built aside and replace
 * the old ones only when the whole payload has been decoded.
 */
#include "zpcld/catalogue_store/controller_state_decoder.h"

#include "zpcld/catalogue_store/fileset_list_layout.h"
#include "zpcld/records/msg_type.h"

#include <QJsonDocument>

namespace {

std::optional<QJsonObject> parseObject(const QByteArray &text)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        return std::nullopt;
    }
    return document.object();
}

// Whether the message names a type of ours: an unknown one is logged, and
// logging is left to the full decoding on the link's own thread.
bool hasKnownType(const QJsonObject &object)
{
    const QJsonValue type = object.value(QLatin1String("msgType"));
    return type.isString() && mapLookup(msgTypeTable(), type.toString()).has_value();
}

} // namespace

std::optional<MsgWrapper> ControllerStateDecoder::decode(QByteArrayView payload)
{
    const auto layout = FilesetListLayout::find(payload);
    if (!layout) {
        return std::nullopt;
    }
    try {
        std::optional<MsgWrapper> envelope = decodeRest(layout->beforeList, layout->afterList);
        // A message of a known type that carries no controller state ends here, before the kept
        // records are touched.
        if (!envelope || !envelope->controllerState) {
            return std::nullopt;
        }
        QHash<Key, KioskFileset> records;
        records.reserve(layout->elements.size());
        QHash<qint64, Key> keysById;
        keysById.reserve(layout->elements.size());
        QList<KioskFileset> &filesets = envelope->controllerState->fileset;
        filesets.reserve(layout->elements.size());
        int read = 0;
        const char *const payloadEnd = payload.data() + payload.size();
        for (const QByteArrayView bytes : layout->elements) {
            // The seed must be the same in each call, because the keys are compared with those
            // kept from the previous state.
            const Key key{qHash(bytes, QHashSeed::globalSeed()), bytes.size()};
            auto known = m_records.constFind(key);
            // Only the previous state is searched, not the records gathered in this loop. With
            // three elements, one of them known and two new ones with equal bytes, both new ones
            // are read and the count is 2.
            if (known != m_records.constEnd()) {
                filesets.append(*known);
            } else if (auto fileset = readFileset(bytes, payloadEnd - bytes.data())) {
                shareUnchangedParts(*fileset);
                filesets.append(std::move(*fileset));
                ++read;
            } else {
                return std::nullopt;
            }
            records.insert(key, filesets.constLast());
            keysById.insert(filesets.constLast().filesetRevisionId, key);
        }
        // Replacing the maps drops the records of filesets that are no longer listed. A return or
        // exception before this point leaves the maps and the count as the last decoded state set
        // them.
        m_records = std::move(records);
        m_keysById = std::move(keysById);
        m_filesetsRead = read;
        return envelope;
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

// The envelope with an empty fileset list in place of the one it holds.
std::optional<MsgWrapper> ControllerStateDecoder::decodeRest(QByteArrayView before, QByteArrayView after) const
{
    QByteArray rest;
    rest.reserve(before.size() + 2 + after.size());
    rest.append(before).append("[]").append(after);
    const auto object = parseObject(rest);
    if (!object || !hasKnownType(*object)) {
        return std::nullopt;
    }
    return MsgWrapper::fromJson(*object);
}

void ControllerStateDecoder::shareUnchangedParts(KioskFileset &fileset) const
{
    // The bytes have changed, so their key cannot find the old record; the revision id leads to
    // the old key, and that to the record.
    const auto key = m_keysById.constFind(fileset.filesetRevisionId);
    if (key == m_keysById.constEnd()) {
        return;
    }
    const auto previous = m_records.constFind(*key);
    if (previous != m_records.constEnd() && previous->kioskInfo == fileset.kioskInfo) {
        // The values are equal already; the assignment makes the new record share the previous
        // one's string data instead of holding its own copy.
        fileset.kioskInfo = previous->kioskInfo;
    }
}

// `readable`: the bytes from the fileset's start to the payload's end.
std::optional<KioskFileset> ControllerStateDecoder::readFileset(QByteArrayView bytes, qsizetype readable)
{
    std::optional<KioskFileset> fileset;
    m_parser.parse(bytes, readable, [&fileset](const FastJsonValue &root) {
        fileset = KioskFileset::fromFastJson(root);
        return fileset.has_value();
    });
    if (fileset) {
        return fileset;
    }
    // The array refers to the payload's bytes without copying them, so it is used only within this
    // call.
    const auto object = parseObject(QByteArray::fromRawData(bytes.data(), bytes.size()));
    if (!object) {
        return std::nullopt;
    }
    return KioskFileset::fromJson(*object);
}
