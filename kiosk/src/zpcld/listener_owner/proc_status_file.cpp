/*
 * Gets a process's effective uid from its status text by scanning for the line that starts with
 * the Uid label. The first such line settles the result, even when it is malformed and gives none.
 */
#include "zpcld/listener_owner/proc_status_file.h"

#include <QFile>
#include <QList>

namespace {

constexpr QByteArrayView uidLabel = "Uid:";

std::optional<uint> effectiveUidOfLine(QByteArrayView line)
{
    // The tabs between the numbers become single spaces, so "Uid: 1000 0 0 0" splits into five
    // fields and index 2 holds the effective uid, 0.
    const QList<QByteArray> fields = line.toByteArray().simplified().split(' ');
    if (fields.size() < 3 || fields.first() != uidLabel) {
        return std::nullopt;
    }
    bool ok = false;
    const uint uid = fields.at(2).toUInt(&ok, 10);
    return ok ? std::optional<uint>(uid) : std::nullopt;
}

} // namespace

std::optional<uint> ProcStatusFile::effectiveUid(QByteArrayView text)
{
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf('\n', start);
        if (end < 0) {
            end = text.size();
        }
        const QByteArrayView line = text.sliced(start, end - start);
        if (line.startsWith(uidLabel)) {
            return effectiveUidOfLine(line);
        }
        start = end + 1;
    }
    return std::nullopt;
}

std::optional<uint> ProcStatusFile::readEffectiveUid(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    return effectiveUid(file.readAll());
}
