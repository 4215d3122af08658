#pragma once

#include "utils/one_shot.h"

#include <QHostInfo>

class QObject;

// The addresses of a host name from the system's resolver, in the order it
// prefers them. Should the context go first, the lookup completes with an
// error instead of never.
OneShot<QHostInfo> lookUpHost(const QString &host, QObject *context);
