/*
 * Plain value of three texts that fromJson fills, leaving absent ones empty, and that compares
 * member by member.
 */
#pragma once

#include <QJsonObject>
#include <QString>

// The texts of the locked-device dialog.
struct OrganizationInformationModel {
    QString lostModeMessage;
    QString lostModeFootnote;
    QString phone;

    static OrganizationInformationModel fromJson(const QJsonObject &object);
    friend bool operator==(const OrganizationInformationModel &, const OrganizationInformationModel &) = default;
};
