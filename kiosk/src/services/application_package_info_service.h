#pragma once

#include "services/package_info_service.h"

// The version of this program (set at build time) with the fixed build number.
class ApplicationPackageInfoService : public PackageInfoService {
public:
    VersionInfo getVersionInfo() const override;
};
