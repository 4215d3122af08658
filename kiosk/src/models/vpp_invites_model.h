#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

struct VppOrganization {
    QString organizationName;
    QString inviteUrl;

    friend bool operator==(const VppOrganization &, const VppOrganization &) = default;
};

// Purchased-app invitations for the user.
struct VppInvitesModel {
    QString welcomeName;
    QList<VppOrganization> invitations;
    QList<VppOrganization> retired;

    static VppInvitesModel fromJson(const QJsonObject &object);
    // The model used before any answer arrived.
    static VppInvitesModel empty();
    friend bool operator==(const VppInvitesModel &, const VppInvitesModel &) = default;
};
