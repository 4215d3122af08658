/*
 * Stands in for the real icon facility by logging each call as text, in order, and keeping the
 * latest image, tooltip and installed state, so tests can check the sequence or the outcome.
 */
#pragma once

#include "themes/tray_icon_backend.h"

#include <QStringList>

// Records what the tray asks of the icon facility.
class FakeTrayIconBackend : public TrayIconBackend {
public:
    QStringList calls;
    QString image;
    QString tooltip;
    bool installed = false;

    void install(const QString &imagePath, const QString &tip) override
    {
        calls << QStringLiteral("install ") + imagePath;
        image = imagePath;
        tooltip = tip;
        installed = true;
    }
    void setImage(const QString &imagePath) override
    {
        calls << QStringLiteral("setImage ") + imagePath;
        image = imagePath;
    }
    // Image and tooltip keep their last values, so installed is what tells that the icon is gone.
    void remove() override
    {
        calls << QStringLiteral("remove");
        installed = false;
    }
    void popUpContextMenu() override { calls << QStringLiteral("menu"); }
};
