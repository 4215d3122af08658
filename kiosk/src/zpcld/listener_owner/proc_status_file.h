#pragma once

#include <QByteArrayView>
#include <QString>

#include <optional>

// A process's status as the Linux kernel writes it (/proc/<pid>/status).
class ProcStatusFile {
public:
    // The effective uid: the second number of the "Uid:" line (real,
    // effective, saved, file system).
    static std::optional<uint> effectiveUid(QByteArrayView text);

    // The effective uid from the file; none when it cannot be read.
    static std::optional<uint> readEffectiveUid(const QString &path);
};
