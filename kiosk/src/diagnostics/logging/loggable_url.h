#pragma once

#include <QString>

// An address as it may be written to the log: without its query, fragment
// and user info, where session tokens and passwords travel.
QString loggableUrl(const QString &url);
