#pragma once

#include <QString>

#include <optional>

// Registers the kiosk for the user as the handler of "zephrin-kiosk:" links
// on a freedesktop desktop: a hidden desktop entry in the user's
// applications folder that opens the program with the link as its one
// argument, made the default for x-scheme-handler/zephrin-kiosk in the
// user's mimeapps.list (other lines of that file are kept).
class LinuxLinkHandler {
public:
    static constexpr const char *desktopFileName = "zephrin-kiosk-links.desktop";
    static constexpr const char *mimeType = "x-scheme-handler/zephrin-kiosk";

    // The folders are $XDG_DATA_HOME and $XDG_CONFIG_HOME. Returns an error
    // text, or none.
    static std::optional<QString> install(const QString &dataHome, const QString &configHome,
                                          const QString &programPath);

    // The Exec key's value: the program quoted for the desktop entry, then %u.
    static QString execLine(const QString &programPath);
    // mimeapps.list's text with this scheme's default set to our entry.
    static QString withDefaultHandler(const QString &mimeApps);
};
