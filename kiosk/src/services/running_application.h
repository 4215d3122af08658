#pragma once

#include <QByteArray>
#include <QMetaType>
#include <QString>

#include <optional>

// One program of the user that is still running.
struct RunningApplication {
    qint64 pid = 0;
    QString name;
    // Key of the icon request; its last path component also decides whether
    // the program is ignored.
    std::optional<QString> iconId;
    // Encoded image bytes as delivered by the host; none when absent or failed.
    std::optional<QByteArray> icon;

    // The icon does not take part: two listings of one program are equal.
    friend bool operator==(const RunningApplication &a, const RunningApplication &b)
    {
        return a.pid == b.pid && a.name == b.name && a.iconId == b.iconId;
    }
};

Q_DECLARE_METATYPE(RunningApplication)
