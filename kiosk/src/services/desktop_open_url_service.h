#pragma once

#include "services/platform/open_url_service.h"

// Opens web, mail and phone addresses with the desktop's handler
// (QDesktopServices).
class DesktopOpenUrlService : public OpenUrlService {
protected:
    QCoro::Task<> openCheckedUrl(QString url) override;
};
