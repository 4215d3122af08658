/*
 * Hands out a preset user name, or throws when fails is set, and counts failed calls too.
 */
#pragma once

#include "services/platform/kiosk_platform_service.h"

#include <stdexcept>

class FakeKioskPlatformService : public KioskPlatformService {
public:
    QString userName = QStringLiteral("alice");
    bool fails = false;
    int calls = 0;

    QCoro::Task<QString> getLoggedInUserName() override
    {
        ++calls;
        if (fails) {
            // Not a PlatformException, so handlers of that type miss it.
            throw std::runtime_error("host cannot give the user name");
        }
        co_return QString(userName); // a copy: GCC 12 moves a member named in co_return
    }
};
