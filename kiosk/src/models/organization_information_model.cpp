/*
 * Fills the three lock dialog texts from JSON; absent ones become empty through
 * model_json::trimmedText, and a wrong kind throws.
 */
#include "models/organization_information_model.h"

#include "models/model_json.h"

OrganizationInformationModel OrganizationInformationModel::fromJson(const QJsonObject &object)
{
    OrganizationInformationModel model;
    model.lostModeMessage = model_json::trimmedText(object, "OrganizationLostModeMessage");
    model.lostModeFootnote = model_json::trimmedText(object, "OrganizationLostModeFootnote");
    model.phone = model_json::trimmedText(object, "OrganizationPhone");
    return model;
}
