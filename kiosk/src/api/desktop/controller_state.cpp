/*
 * Converts the controller's state between JSON and C++ records. Reading goes top down:
 * ControllerState::fromJson takes its members from the object and hands nested objects and lists
 * to the fromJson of their own record. Writing mirrors this with one JsonTextWriter passed down by
 * reference, so the order of the calls is the order of the members in the text. toJson starts the
 * writing and returns the finished text. A new member has to be added to both directions to
 * survive a round trip.
 */
#include "api/desktop/controller_state.h"

#include "api/desktop/json_reader.h"

namespace {

// The key is written before either branch, so an empty record still appears in the text, as null.
// The record's write must add exactly one value after that key.
template <typename R>
void writeOptionalRecord(JsonTextWriter &writer, const char *key, const std::optional<R> &record)
{
    writer.key(key);
    if (record) {
        record->write(writer);
    } else {
        writer.null();
    }
}

// An empty list is written as an empty array rather than left out; otherwise the records follow in
// list order.
template <typename R>
void writeList(JsonTextWriter &writer, const char *key, const QList<R> &records)
{
    writer.key(key);
    writer.beginArray();
    for (const auto &record : records) {
        record.write(writer);
    }
    writer.endArray();
}

} // namespace

KioskCategory KioskCategory::fromJson(const QJsonObject &object)
{
    KioskCategory category;
    // A category without an id or parentId gets -1, and write puts that -1 into the text as an
    // ordinary number, so the absence itself is not kept.
    category.id = json::intOr(object, "id", -1);
    category.parentId = json::intOr(object, "parentId", -1);
    category.name = json::stringOr(object, "name");
    category.iconData = json::optionalString(object, "iconData");
    category.description = json::optionalString(object, "description");
    return category;
}

void KioskCategory::write(JsonTextWriter &writer) const
{
    writer.beginObject();
    writer.member("id", id);
    writer.member("parentId", parentId);
    writer.member("name", name);
    writer.member("iconData", iconData);
    writer.member("description", description);
    writer.endObject();
}

KioskCategoryResponse KioskCategoryResponse::fromJson(const QJsonObject &object)
{
    return {json::objectList(object, "categories", &KioskCategory::fromJson)};
}

void KioskCategoryResponse::write(JsonTextWriter &writer) const
{
    writer.beginObject();
    writeList(writer, "categories", categories);
    writer.endObject();
}

ModelProfile ModelProfile::fromJson(const QJsonObject &object)
{
    ModelProfile profile;
    profile.profileId = json::stringOr(object, "profileId");
    // The fallbacks differ: an absent fsId becomes -1, an absent version 0. reinstall and
    // forceReinstallCount are optional instead, so a missing value can be told from false or 0.
    profile.fsId = json::intOr(object, "fsId", -1);
    profile.version = json::intOr(object, "version", 0);
    profile.reinstall = json::optionalBool(object, "reinstall");
    profile.forceReinstallCount = json::optionalInt(object, "forceReinstallCount");
    return profile;
}

void ModelProfile::write(JsonTextWriter &writer) const
{
    writer.beginObject();
    writer.member("profileId", profileId);
    writer.member("fsId", fsId);
    writer.member("version", version);
    writer.member("reinstall", reinstall);
    writer.member("forceReinstallCount", forceReinstallCount);
    writer.endObject();
}

DjangoServerData DjangoServerData::fromJson(const QJsonObject &object)
{
    DjangoServerData data;
    data.host = json::optionalString(object, "host");
    data.serverSslPort = json::optionalInt(object, "serverSslPort");
    data.sharedSecret = json::optionalString(object, "sharedSecret");
    data.enableServer = json::optionalBool(object, "enableServer");
    data.uuid = json::optionalString(object, "uuid");
    data.userData = json::optionalString(object, "userData");
    data.machineId = json::optionalString(object, "machineId");
    return data;
}

// sharedSecret is read by fromJson but left out here, which keeps the credential out of the text.
// A record read back from this text therefore has no secret.
void DjangoServerData::write(JsonTextWriter &writer) const
{
    writer.beginObject();
    writer.member("host", host);
    writer.member("serverSslPort", serverSslPort);
    writer.member("enableServer", enableServer);
    writer.member("uuid", uuid);
    writer.member("userData", userData);
    writer.member("machineId", machineId);
    writer.endObject();
}

ControllerState ControllerState::fromJson(const QJsonObject &object)
{
    ControllerState state;
    state.fileset = json::objectList(object, "fileset", &KioskFileset::fromJson);
    // The reboot members stand beside the state's own rather than in a nested object, so the whole
    // object is passed on.
    state.rebootStatus = RebootStatus::fromJson(object);
    // When the object is absent the nested fromJson is skipped, so the member keeps its initial
    // value instead of becoming a record filled with defaults. The two settings objects below work
    // the same way.
    if (const auto categories = json::optionalObject(object, "categoryResponse")) {
        state.categoryResponse = KioskCategoryResponse::fromJson(*categories);
    }
    state.itunesVppUrl = json::optionalString(object, "itunesVppUrl");
    state.allowUserDataCollection = json::optionalBool(object, "allowUserDataCollection");
    state.profiles = json::objectList(object, "profiles", &ModelProfile::fromJson);
    state.connected = json::optionalBool(object, "connected");
    if (const auto settings = json::optionalObject(object, "inventorySettings")) {
        state.inventorySettings = DjangoServerData::fromJson(*settings);
    }
    if (const auto settings = json::optionalObject(object, "mdmSettings")) {
        state.mdmSettings = DjangoServerData::fromJson(*settings);
    }
    state.vppOrganizationName = json::optionalString(object, "vppOrganizationName");
    state.ignoreProfilesInfo = json::optionalBool(object, "ignoreProfilesInfo");
    state.lockedStatus = json::optionalBool(object, "lockedStatus");
    state.enrolled = json::optionalBool(object, "enrolled");
    state.deviceId = json::optionalString(object, "deviceId");
    const auto tracking = json::optionalString(object, "trackingState");
    // A state without a trackingState text counts as untracked. A text that is present goes
    // through trackingStateFromString, and its result is stored as it is.
    state.trackingState = tracking ? trackingStateFromString(*tracking) : std::optional(TrackingState::untracked);
    return state;
}

void ControllerState::write(JsonTextWriter &writer) const
{
    writer.beginObject();
    writeList(writer, "fileset", fileset);
    // Adds the reboot members straight into the object opened above, where fromJson looks for
    // them; this has to stay between beginObject and endObject.
    rebootStatus.writeMembers(writer);
    writeOptionalRecord(writer, "categoryResponse", categoryResponse);
    writer.member("itunesVppUrl", itunesVppUrl);
    writer.member("allowUserDataCollection", allowUserDataCollection);
    writeList(writer, "profiles", profiles);
    writer.member("connected", connected);
    writeOptionalRecord(writer, "inventorySettings", inventorySettings);
    writeOptionalRecord(writer, "mdmSettings", mdmSettings);
    writer.member("vppOrganizationName", vppOrganizationName);
    writer.member("ignoreProfilesInfo", ignoreProfilesInfo);
    writer.member("lockedStatus", lockedStatus);
    writer.member("enrolled", enrolled);
    writer.member("deviceId", deviceId);
    // The enumeration is written as its text from trackingStateTable, not as a number, and an
    // empty value becomes null.
    writer.key("trackingState");
    if (trackingState) {
        writer.value(mapKeyOfValue(trackingStateTable(), *trackingState));
    } else {
        writer.null();
    }
    writer.endObject();
}

QByteArray ControllerState::toJson() const
{
    // The writer lives for this one call, so each call builds the text anew from the current
    // members.
    JsonTextWriter writer;
    write(writer);
    return writer.text();
}
