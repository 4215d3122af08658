#pragma once

#include <QCoro/QCoroTask>

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <QTimer>

#include <chrono>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <variant>
#include <vector>

using OneShotCallbackId = std::uint64_t;

// A one-shot completion signal: completed once, with a value or an error.
// Copies share the same signal. Waiting coroutines resume from the event
// loop after the completing call has returned, never inside it.
template <typename T>
class OneShot {
    using Callback = std::function<void(const OneShot &)>;
    struct State {
        bool completed = false;
        std::optional<T> value;
        std::exception_ptr error;
        std::vector<std::pair<OneShotCallbackId, Callback>> callbacks;
        OneShotCallbackId lastId = 0;
    };

public:
    // Refers to a signal without keeping it alive.
    class WeakRef {
    public:
        // Drops a callback that has not run yet.
        void forget(OneShotCallbackId id) const
        {
            if (const auto state = m_state.lock()) {
                OneShot::forget(*state, id);
            }
        }

    private:
        friend class OneShot;
        std::weak_ptr<State> m_state;
    };

    OneShot()
        : m_state(std::make_shared<State>())
    {
    }

    bool isCompleted() const { return m_state->completed; }
    bool hasError() const { return m_state->error != nullptr; }
    std::exception_ptr error() const { return m_state->error; }

    void complete(T value) const
    {
        if (m_state->completed) {
            return;
        }
        m_state->value = std::move(value);
        finish();
    }

    void fail(std::exception_ptr error) const
    {
        if (m_state->completed) {
            return;
        }
        m_state->error = std::move(error);
        finish();
    }

    // Completes this signal as `other` completed.
    void completeFrom(const OneShot &other) const
    {
        if (other.hasError()) {
            fail(other.error());
        } else {
            complete(*other.m_state->value);
        }
    }

    // Runs the callback once completed (at once if already completed) and
    // hands it this signal, so that the callback need not hold it: a signal
    // that never completes must not be kept alive by its own callbacks.
    // The id lets a waiter that gives up drop its callback (0: it has run).
    OneShotCallbackId whenCompleted(Callback callback) const
    {
        if (m_state->completed) {
            callback(*this);
            return 0;
        }
        return add(std::move(callback));
    }

    void forget(OneShotCallbackId id) const { forget(*m_state, id); }
    // Callbacks waiting for the completion.
    std::size_t waiterCount() const { return m_state->callbacks.size(); }

    WeakRef weakRef() const
    {
        WeakRef ref;
        ref.m_state = m_state;
        return ref;
    }

    struct Awaiter {
        std::shared_ptr<State> state;

        bool await_ready() const noexcept { return state->completed; }
        void await_suspend(std::coroutine_handle<> waiter)
        {
            state->callbacks.emplace_back(++state->lastId, [waiter](const OneShot &) {
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(), [waiter] { waiter.resume(); }, Qt::QueuedConnection);
            });
        }
        T await_resume() const
        {
            if (state->error) {
                std::rethrow_exception(state->error);
            }
            return *state->value;
        }
    };

    Awaiter operator co_await() const { return Awaiter{m_state}; }

private:
    OneShotCallbackId add(Callback callback) const
    {
        const OneShotCallbackId id = ++m_state->lastId;
        m_state->callbacks.emplace_back(id, std::move(callback));
        return id;
    }

    static void forget(State &state, OneShotCallbackId id)
    {
        std::erase_if(state.callbacks, [id](const auto &entry) { return entry.first == id; });
    }

    void finish() const
    {
        m_state->completed = true;
        auto callbacks = std::move(m_state->callbacks);
        m_state->callbacks.clear();
        for (auto &[id, callback] : callbacks) {
            callback(*this);
        }
    }

    std::shared_ptr<State> m_state;
};

// A completion signal that carries no value.
using Completion = OneShot<std::monostate>;

// Once the event loop has ended, delivers what is still queued: waiters
// whose signal was completed as its owner went (their resumption is queued)
// run to their end, and objects handed to deleteLater are deleted. Without
// this their frames and objects stay in memory until the process ends.
inline void deliverPendingEvents()
{
    // A waiter that ends may queue more; a few rounds settle the chains
    // that shutting down starts.
    for (int round = 0; round < 8; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

namespace detail {

template <typename T>
QCoro::Task<> completeFromTask(QCoro::Task<T> task, OneShot<T> target)
{
    try {
        target.complete(co_await std::move(task));
    } catch (...) {
        target.fail(std::current_exception());
    }
}

inline QCoro::Task<> completeFromVoidTask(QCoro::Task<> task, Completion target)
{
    try {
        co_await std::move(task);
        target.complete({});
    } catch (...) {
        target.fail(std::current_exception());
    }
}

} // namespace detail

// Runs the task (it has already started) and reports its end on a signal.
template <typename T>
OneShot<T> toOneShot(QCoro::Task<T> task)
{
    OneShot<T> result;
    detail::completeFromTask(std::move(task), result);
    return result;
}

inline Completion toCompletion(QCoro::Task<> task)
{
    Completion result;
    detail::completeFromVoidTask(std::move(task), result);
    return result;
}

// The first of two waits: completes as `value` does, unless `failure`
// completes first, in which case it fails with `failure`'s error.
// The side that ends first drops the other's callback: a lifelong signal
// (a screen's cancel token) must not collect one callback per wait.
template <typename T>
OneShot<T> firstOf(OneShot<T> value, Completion failure)
{
    OneShot<T> result;
    auto ids = std::make_shared<std::pair<OneShotCallbackId, OneShotCallbackId>>();
    ids->first = value.whenCompleted([result, ids, other = failure.weakRef()](const OneShot<T> &source) {
        other.forget(ids->second);
        result.completeFrom(source);
    });
    if (result.isCompleted()) {
        return result;
    }
    ids->second = failure.whenCompleted([result, ids, other = value.weakRef()](const Completion &source) {
        other.forget(ids->first);
        result.fail(source.hasError() ? source.error()
                                      : std::make_exception_ptr(std::runtime_error("wait abandoned")));
    });
    return result;
}

// The first of two waits to end, with its outcome; the other's callback is
// dropped as in firstOf.
template <typename T>
OneShot<T> eitherOf(OneShot<T> first, OneShot<T> second)
{
    OneShot<T> result;
    auto ids = std::make_shared<std::pair<OneShotCallbackId, OneShotCallbackId>>();
    ids->first = first.whenCompleted([result, ids, other = second.weakRef()](const OneShot<T> &source) {
        other.forget(ids->second);
        result.completeFrom(source);
    });
    if (result.isCompleted()) {
        return result;
    }
    ids->second = second.whenCompleted([result, ids, other = first.weakRef()](const OneShot<T> &source) {
        other.forget(ids->first);
        result.completeFrom(source);
    });
    return result;
}

// Completes as `value` does, or fails with `onTimeout` after `timeout`.
template <typename T>
OneShot<T> withTimeout(OneShot<T> value, std::chrono::milliseconds timeout, std::exception_ptr onTimeout)
{
    OneShot<T> result;
    auto *timer = new QTimer();
    timer->setSingleShot(true);
    // A coarse timer may fire up to 5 % early; a time-out must not.
    timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer, &QTimer::timeout, timer, [result, onTimeout] { result.fail(onTimeout); });
    result.whenCompleted([timer](const OneShot<T> &) { timer->deleteLater(); });
    value.whenCompleted([result](const OneShot<T> &source) { result.completeFrom(source); });
    if (!result.isCompleted()) {
        timer->start(timeout);
    }
    return result;
}
