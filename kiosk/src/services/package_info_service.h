#pragma once

#include <QString>

// The application's version text and its build number.
struct VersionInfo {
    QString version;
    QString buildNumber;

    friend bool operator==(const VersionInfo &, const VersionInfo &) = default;
};

class PackageInfoService {
public:
    virtual ~PackageInfoService() = default;
    virtual VersionInfo getVersionInfo() const = 0;
};
