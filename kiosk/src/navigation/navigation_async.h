#pragma once

#include <QCoro/QCoroTask>

#include <chrono>

class QWindow;

// Waits, checking every 50 ms (by default), until the window has a width
// and height above zero, then answers false: the kiosk always uses the
// desktop layout.
QCoro::Task<bool> getIsPhoneAsync(QWindow *window, std::chrono::milliseconds interval = std::chrono::milliseconds(50));
