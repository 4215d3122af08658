/*
 * Keeps callbacks in order without duplicates or null entries, and calls them.
 */
#include "utils/subscribers_utils.h"

void SubscribersUtils::addSubscriber(const Subscriber &subscriber)
{
    if (subscriber && !m_subscribers.contains(subscriber)) {
        m_subscribers.append(subscriber);
    }
}

void SubscribersUtils::removeSubscriber(const Subscriber &subscriber)
{
    m_subscribers.removeOne(subscriber);
}

void SubscribersUtils::callAllSubscribers() const
{
    // Iterating over a copy lets callbacks add or remove subscribers; one added now waits for the
    // next round.
    const QList<Subscriber> round = m_subscribers;
    for (const Subscriber &subscriber : round) {
        if (m_subscribers.contains(subscriber)) {
            (*subscriber)();
        }
    }
}
