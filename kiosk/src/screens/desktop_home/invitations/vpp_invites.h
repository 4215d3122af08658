#pragma once

#include "models/vpp_invites_model.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The purchased-app invitations of the signed-in user, shared by all
// screens. Both lists are kept sorted by organisation name, ignoring case.
class VppInvites : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by the application start")
    // Maps with "organizationName" and "inviteUrl".
    Q_PROPERTY(QVariantList invitations READ invitations NOTIFY changed)
    Q_PROPERTY(QVariantList retired READ retired NOTIFY changed)
    Q_PROPERTY(bool hasInvitations READ hasInvitations NOTIFY changed)

public:
    explicit VppInvites(QObject *parent = nullptr);

    const VppInvitesModel &model() const { return m_model; }
    void update(VppInvitesModel model);

    QVariantList invitations() const;
    QVariantList retired() const;
    bool hasInvitations() const { return !m_model.invitations.isEmpty(); }

signals:
    void changed();

private:
    VppInvitesModel m_model;
};
