#pragma once

#include <QList>

#include <functional>
#include <memory>

// A callback without arguments, identified by the object that holds it: two
// subscribers are the same when they are the same pointer.
using Subscriber = std::shared_ptr<const std::function<void()>>;

inline Subscriber makeSubscriber(std::function<void()> callback)
{
    return std::make_shared<const std::function<void()>>(std::move(callback));
}

// An insertion-ordered set of subscribers.
class SubscribersUtils {
public:
    virtual ~SubscribersUtils() = default;

    void addSubscriber(const Subscriber &subscriber);
    void removeSubscriber(const Subscriber &subscriber);
    // Calls every subscriber once, in the order they were added. A
    // subscriber removed by an earlier one in the same round is skipped.
    void callAllSubscribers() const;
    qsizetype subscriberCount() const { return m_subscribers.size(); }

private:
    QList<Subscriber> m_subscribers;
};
