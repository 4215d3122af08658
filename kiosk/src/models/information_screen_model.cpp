/*
 * Turns the organisation part of a relayed answer into a plain value. fromJson hands every member
 * to the model_json readers, so absent texts become empty, and a member of the wrong kind ends the
 * reading with an exception instead of a half-filled model.
 */
#include "models/information_screen_model.h"

#include "models/model_json.h"

InformationScreenModel InformationScreenModel::fromJson(const QJsonObject &object)
{
    InformationScreenModel model;
    model.organizationName = model_json::trimmedText(object, "organization_name");
    model.organizationShortName = model_json::trimmedText(object, "organization_short_name");
    model.organizationAddress = model_json::trimmedText(object, "organization_address");
    model.organizationEmail = model_json::trimmedText(object, "organization_email");
    model.organizationPhone = model_json::trimmedText(object, "organization_phone");
    model.mdmServerHost = model_json::trimmedText(object, "mdm_server_host");
    model.lastVerified = model_json::localDateTime(object, "last_verified");
    return model;
}

// Blank-only texts were trimmed in fromJson and so count as empty here.
bool InformationScreenModel::isEmpty() const
{
    return organizationName.isEmpty() && organizationShortName.isEmpty() && organizationAddress.isEmpty()
        && organizationEmail.isEmpty() && organizationPhone.isEmpty() && mdmServerHost.isEmpty() && !lastVerified;
}
