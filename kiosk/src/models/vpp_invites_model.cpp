/*
 * Sorts the users of an invitation answer into invitations and retired organisations by their
 * status. Users matching neither are dropped, yet their organization_name is still required
 * because it is read before the status.
 */
#include "models/vpp_invites_model.h"

#include "json/json_reader.h"

#include <QJsonArray>

VppInvitesModel VppInvitesModel::fromJson(const QJsonObject &object)
{
    VppInvitesModel model;
    model.welcomeName = json::requiredString(object, "welcome_name");
    for (const QJsonValue &value : json::arrayOrEmpty(object, "users")) {
        if (!value.isObject()) {
            json::throwWrongKind("users", "a list of objects");
        }
        const QJsonObject user = value.toObject();
        const VppOrganization organization{json::requiredString(user, "organization_name"),
                                           json::stringOr(user, "invite_url")};
        const auto status = json::optionalString(user, "status");
        // A registered user without an invite URL falls through both branches and lands in neither
        // list.
        if (status == QStringLiteral("Registered") && !organization.inviteUrl.isEmpty()) {
            model.invitations.append(organization);
        } else if (status == QStringLiteral("Retired")) {
            model.retired.append(organization);
        }
    }
    return model;
}

VppInvitesModel VppInvitesModel::empty()
{
    // welcome_name is required, so it is given explicitly.
    return fromJson(QJsonObject{{QStringLiteral("welcome_name"), QString()}, {QStringLiteral("users"), QJsonArray()}});
}
