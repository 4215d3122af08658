#pragma once

#include "zpcld/frames/zpcld_kiosk_message_parser_sink.h"
#include "zpcld/records/controller_state.h"
#include "zpcld/records/kiosk_fileset.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// The catalogue of the last controller state that showed it: what the kiosk
// shows, read-only, when it starts while the daemon is away.
struct CachedCatalogue {
    QDateTime receivedAt;
    QList<KioskFileset> filesets;
    QList<KioskCategory> categories;
    QList<qint64> profileIds;

    friend bool operator==(const CachedCatalogue &, const CachedCatalogue &) = default;
};

// One file in the user's own folder holding a CachedCatalogue. Writes
// replace the file whole (a reader never sees half a file) and leave it
// readable by its owner only. Nothing here logs: the calls may run on a
// worker thread and return what went wrong instead.
class CatalogueCache {
public:
    static constexpr int formatVersion = 1;
    // A kept catalogue is smaller than the frame it came from: a larger file
    // was not written by the kiosk and is not read.
    static constexpr qint64 maxFileSize = ZpcldKioskMessageParserSink::defaultMaxPayloadLength;

    explicit CatalogueCache(QString filePath);

    const QString &filePath() const { return m_filePath; }

    // None when there is no file, or when it cannot be used: then `problem`
    // says why.
    std::optional<CachedCatalogue> load(QString &problem) const;
    // Empty, or what kept the file from being written.
    QString save(const CachedCatalogue &catalogue) const;
    void remove() const;

    static QByteArray encode(const CachedCatalogue &catalogue);
    // None, with the reason in `error`, for a damaged or foreign file.
    static std::optional<CachedCatalogue> decode(const QByteArray &text, QString &error);

private:
    static void write(JsonTextWriter &writer, const CachedCatalogue &catalogue);

    QString m_filePath;
};
