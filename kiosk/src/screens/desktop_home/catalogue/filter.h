#pragma once

#include "utils/subscribers_utils.h"

#include <QList>
#include <QString>

#include <optional>
#include <type_traits>

// An observable filter value: none means no restriction. Every set calls
// the subscribers, even when the value did not change.
template <typename T>
class Filter : public SubscribersUtils {
public:
    const std::optional<T> &value() const { return m_value; }

    void set(std::optional<T> value)
    {
        m_value = std::move(value);
        callAllSubscribers();
    }
    void reset() { set(std::nullopt); }

    bool isNotEmpty() const
    {
        if (!m_value) {
            return false;
        }
        if constexpr (std::is_same_v<T, QString>) {
            return !m_value->isEmpty();
        }
        return true;
    }

private:
    std::optional<T> m_value;
};

// A filter that also knows which values may currently be chosen
// (insertion-ordered, without duplicates).
template <typename T>
class FilterWithOptions : public Filter<T> {
public:
    const QList<T> &availableOptions() const { return m_options; }

    void addAvailableOption(const T &option)
    {
        if (!m_options.contains(option)) {
            m_options.append(option);
        }
    }
    void resetAvailableOptions() { m_options.clear(); }

    // A filter without a value also resets (and so notifies): none is never
    // an available option.
    void resetIfUnavailable()
    {
        if (!this->value() || !m_options.contains(*this->value())) {
            this->reset();
        }
    }

private:
    QList<T> m_options;
};
