/*
 * Keeps the invitation lists and turns them into maps for QML. Sorting happens once in update(),
 * while the maps are built anew on each read.
 */
#include "screens/desktop_home/invitations/vpp_invites.h"

#include <algorithm>

namespace {

void sortByName(QList<VppOrganization> &organizations)
{
    // Names that differ only in case keep their incoming order: "beta", "Alpha", "ALPHA" becomes
    // "Alpha", "ALPHA", "beta".
    std::stable_sort(organizations.begin(), organizations.end(),
                     [](const VppOrganization &a, const VppOrganization &b) {
                         return a.organizationName.toLower() < b.organizationName.toLower();
                     });
}

QVariantList toVariantList(const QList<VppOrganization> &organizations)
{
    QVariantList list;
    for (const VppOrganization &organization : organizations) {
        list.append(QVariantMap{{QStringLiteral("organizationName"), organization.organizationName},
                                {QStringLiteral("inviteUrl"), organization.inviteUrl}});
    }
    return list;
}

} // namespace

VppInvites::VppInvites(QObject *parent)
    : QObject(parent)
    , m_model(VppInvitesModel::empty())
{
}

// The model is taken by value, so sorting works on this object's own copy; both lists are in order
// before changed() makes the views read them.
void VppInvites::update(VppInvitesModel model)
{
    sortByName(model.invitations);
    sortByName(model.retired);
    m_model = std::move(model);
    emit changed();
}

QVariantList VppInvites::invitations() const
{
    return toVariantList(m_model.invitations);
}

QVariantList VppInvites::retired() const
{
    return toVariantList(m_model.retired);
}
