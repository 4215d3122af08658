#pragma once

#include "json/fast_json_parser.h"
#include "zpcld/records/kiosk_fileset.h"
#include "zpcld/records/msg_wrapper.h"

#include <QByteArrayView>
#include <QHash>

#include <optional>
#include <utility>

// Decodes controller-state payloads, reading again only the filesets whose
// bytes differ from those of the previous state: each fileset's record is
// kept under a hash of its bytes and taken over when the same bytes come
// again. A payload it does not decode this way (another message, an unusual
// shape, anything unreadable) gives none: the caller decodes that one in
// full, with the usual errors. The result is the one the full decoding gives.
// A fileset read anew is read by FastJsonParser straight into its record;
// one that parser or the fast record readers do not take is read through
// QJsonDocument.
// A fileset read anew shares the parts that did not change (its kiosk
// information: title, description, icon) with its record of the previous
// state, so the catalogue compares them at once.
// It logs nothing, so it may run on any thread (one at a time).
class ControllerStateDecoder {
public:
    std::optional<MsgWrapper> decode(QByteArrayView payload);

    // How many filesets the last decoded state read anew.
    int filesetsRead() const { return m_filesetsRead; }

private:
    using Key = std::pair<size_t, qsizetype>; // hash and length of the bytes

    std::optional<MsgWrapper> decodeRest(QByteArrayView before, QByteArrayView after) const;
    std::optional<KioskFileset> readFileset(QByteArrayView bytes, qsizetype readable);
    void shareUnchangedParts(KioskFileset &fileset) const;

    FastJsonParser m_parser;
    QHash<Key, KioskFileset> m_records;
    QHash<qint64, Key> m_keysById;
    int m_filesetsRead = 0;
};
