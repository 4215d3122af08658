#pragma once

// What the screens are told to re-read.
enum class ServerUpdate {
    appList,           // filesets, categories and statuses
    userNotifications, // the user notifications
};
