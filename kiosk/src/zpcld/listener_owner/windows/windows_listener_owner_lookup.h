#pragma once

#include "zpcld/listener_owner/listener_owner_lookup.h"

// The listening sockets from the system's TCP table; each owner is the
// account of the owning process. Trusted: LocalSystem and the kiosk's own
// account.
class WindowsListenerOwnerLookup : public ListenerOwnerLookup {
public:
    QList<TcpListener> listenersOn(quint16 port) const override;
    QStringList trustedOwnerIds() const override;
};
