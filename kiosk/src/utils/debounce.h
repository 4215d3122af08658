#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>

// Runs the last action handed to call() once the delay has passed without
// a further call.
class Debounce : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds defaultDelay{300};

    explicit Debounce(std::chrono::milliseconds delay = defaultDelay, QObject *parent = nullptr);

    void call(std::function<void()> action);
    void dispose();
    bool isPending() const { return m_timer.isActive(); }
    void setDelay(std::chrono::milliseconds delay) { m_timer.setInterval(delay); }

private:
    QTimer m_timer;
    std::function<void()> m_action;
};
