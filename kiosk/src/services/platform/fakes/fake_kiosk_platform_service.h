#pragma once

#include "services/platform/kiosk_platform_service.h"

#include <utility>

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
            throw std::runtime_error("host cannot give the user name");
        }
        co_return std::as_const(userName);
    }
};
