#pragma once

#include <QString>

#include <optional>

// Makes sure a folder belongs to this process's user alone (Unix): a missing
// one is created with mode 0700 (its parent must exist); an existing one must
// be a folder, not a link to one, owned by the effective user and closed to
// group and others. Returns why it is not private, or nothing when it is.
std::optional<QString> ensurePrivateFolder(const QString &path);
