#pragma once

enum class ConnectionStatus {
    connected,
    notConnected,        // no state yet, or the daemon has no server connection
    notConnectedToZPCLD, // the kiosk's socket to the daemon is down
};
