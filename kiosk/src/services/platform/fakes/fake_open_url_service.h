#pragma once

#include "services/platform/open_url_service.h"

#include <QStringList>

// Records the URLs that passed the check instead of opening them.
class FakeOpenUrlService : public OpenUrlService {
public:
    QStringList opened;
    bool refuses = false;

protected:
    QCoro::Task<> openCheckedUrl(QString url) override
    {
        if (refuses) {
            throw CannotOpenUrlException(QStringLiteral("refused: ") + url);
        }
        opened.append(url);
        co_return;
    }
};
