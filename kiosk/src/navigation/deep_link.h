#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// A "zephrin-kiosk:" link that opens the kiosk on one page:
//   zephrin-kiosk://fileset/<revisionId>
//   zephrin-kiosk://category/<id>
//   zephrin-kiosk://device-info
// Links arrive from the command line of a later start, so every part is
// checked; anything else is no link at all.
struct DeepLink {
    enum class Page { fileset, category, deviceInfo };

    Page page = Page::deviceInfo;
    qint64 id = 0;

    static constexpr const char *scheme = "zephrin-kiosk";
    // Links longer than this are not read at all.
    static constexpr qsizetype maxLength = 256;

    static bool looksLikeLink(const QString &argument);
    static std::optional<DeepLink> parse(const QString &text);

    friend bool operator==(const DeepLink &, const DeepLink &) = default;
};
