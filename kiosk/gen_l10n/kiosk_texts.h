#pragma once

#include <QList>

// Every fixed user-visible text of the kiosk, in English, as translated in
// the context "Kiosk" (QML: qsTranslate("Kiosk", text)).
const QList<const char *> &kioskTexts();
