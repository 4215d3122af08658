/*
 * Holds the organisation details as plain values that fromJson fills and the defaulted operator==
 * compares member by member.
 */
#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

// The organisation data of the information screen.
struct InformationScreenModel {
    QString organizationName;
    QString organizationShortName;
    QString organizationAddress;
    QString organizationEmail;
    QString organizationPhone;
    QString mdmServerHost;
    // Stays unset when the answer has no date; isEmpty() tests it besides the texts.
    std::optional<QDateTime> lastVerified;

    static InformationScreenModel fromJson(const QJsonObject &object);
    bool isEmpty() const;
    friend bool operator==(const InformationScreenModel &, const InformationScreenModel &) = default;
};
