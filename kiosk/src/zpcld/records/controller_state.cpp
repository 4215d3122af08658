/*
 * Converts the daemon's state and the records nested in it between JSON and structs. Each record
 * type has one table that pairs a JSON key with a struct member, and its fromJson and write both
 * run on that table, so the two directions cannot drift apart. A new struct member needs a row in
 * the table: without one it is neither read nor written, though the defaulted operator== still
 * compares it.
 */
#include "zpcld/records/controller_state.h"

#include "json/json_field.h"

namespace {

const JsonFields<KioskCategory> &categoryFields()
{
    using C = KioskCategory;
    // Built on the first call and shared from then on; C++ makes the initialisation of a
    // function's static safe across threads. The two -1 values repeat the member initialisers in
    // the header and must change together with them.
    static const JsonFields<C> fields{
        field::integer("id", &C::id, -1),
        field::integer("parentId", &C::parentId, -1),
        field::text("name", &C::name),
        field::text("iconData", &C::iconData),
        field::text("description", &C::description),
    };
    return fields;
}

const JsonFields<KioskCategoryResponse> &categoryResponseFields()
{
    static const JsonFields<KioskCategoryResponse> fields{
        field::list("categories", &KioskCategoryResponse::categories),
    };
    return fields;
}

const JsonFields<ModelProfile> &profileFields()
{
    using P = ModelProfile;
    // Integer rows with a default fill plain members, here fsId and version. Those without one
    // fill optional members, so a missing forceReinstallCount stays distinct from a count of 0.
    static const JsonFields<P> fields{
        field::text("profileId", &P::profileId),
        field::integer("fsId", &P::fsId, -1),
        field::integer("version", &P::version, 0),
        field::boolean("reinstall", &P::reinstall),
        field::integer("forceReinstallCount", &P::forceReinstallCount),
    };
    return fields;
}

const JsonFields<DjangoServerData> &serverDataFields()
{
    using D = DjangoServerData;
    // The table serves both inventorySettings and mdmSettings. The row kind of sharedSecret is
    // what keeps the value out of written text: as a plain text row it would reach the log through
    // ControllerState::toJson.
    static const JsonFields<D> fields{
        field::text("host", &D::host),
        field::integer("serverSslPort", &D::serverSslPort),
        field::secretText("sharedSecret", &D::sharedSecret),
        field::boolean("enableServer", &D::enableServer),
        field::text("uuid", &D::uuid),
        field::text("userData", &D::userData),
        field::text("machineId", &D::machineId),
    };
    return fields;
}

const JsonFields<ControllerState> &stateFields()
{
    using S = ControllerState;
    // The rebootStatus row has no key of its own: its fields sit directly among the members of the
    // state object, so their keys must not clash with the other keys here.
    static const JsonFields<S> fields{
        field::list("fileset", &S::fileset),
        field::inlined(&S::rebootStatus, &RebootStatus::fields),
        field::nested("categoryResponse", &S::categoryResponse),
        field::text("itunesVppUrl", &S::itunesVppUrl),
        field::boolean("allowUserDataCollection", &S::allowUserDataCollection),
        field::list("profiles", &S::profiles),
        field::boolean("connected", &S::connected),
        field::nested("inventorySettings", &S::inventorySettings),
        field::nested("mdmSettings", &S::mdmSettings),
        field::text("vppOrganizationName", &S::vppOrganizationName),
        field::boolean("ignoreProfilesInfo", &S::ignoreProfilesInfo),
        field::boolean("lockedStatus", &S::lockedStatus),
        field::boolean("enrolled", &S::enrolled),
        field::text("deviceId", &S::deviceId),
        field::enumeration("trackingState", &S::trackingState, trackingStateTable, trackingStateFromString,
                           TrackingState::untracked),
    };
    return fields;
}

} // namespace

KioskCategory KioskCategory::fromJson(const QJsonObject &object)
{
    return json::readRecord(object, categoryFields());
}

void KioskCategory::write(JsonTextWriter &writer) const
{
    json::writeRecord(writer, *this, categoryFields());
}

KioskCategoryResponse KioskCategoryResponse::fromJson(const QJsonObject &object)
{
    return json::readRecord(object, categoryResponseFields());
}

void KioskCategoryResponse::write(JsonTextWriter &writer) const
{
    json::writeRecord(writer, *this, categoryResponseFields());
}

ModelProfile ModelProfile::fromJson(const QJsonObject &object)
{
    return json::readRecord(object, profileFields());
}

void ModelProfile::write(JsonTextWriter &writer) const
{
    json::writeRecord(writer, *this, profileFields());
}

DjangoServerData DjangoServerData::fromJson(const QJsonObject &object)
{
    return json::readRecord(object, serverDataFields());
}

void DjangoServerData::write(JsonTextWriter &writer) const
{
    json::writeRecord(writer, *this, serverDataFields());
}

ControllerState ControllerState::fromJson(const QJsonObject &object)
{
    return json::readRecord(object, stateFields());
}

void ControllerState::write(JsonTextWriter &writer) const
{
    json::writeRecord(writer, *this, stateFields());
}

QByteArray ControllerState::toJson() const
{
    // The text comes from the same write that serves nested output, so whatever a row kind leaves
    // out is missing here as well.
    JsonTextWriter writer;
    write(writer);
    return writer.text();
}

bool countsAsEnrolled(const ControllerState *state)
{
    // The null test must come first, as it keeps the right side from dereferencing a null pointer.
    // A state without "enrolled" gives false.
    return !state || state->enrolled.value_or(false);
}
