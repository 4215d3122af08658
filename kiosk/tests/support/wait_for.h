#pragma once

#include "utils/one_shot.h"

#include <QCoro/QCoroTask>

#include <QEventLoop>
#include <QTimer>

#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <variant>

// Runs the event loop until a task ends and gives its result or rethrows its
// error (QCoro's own waitFor hangs on a failing task). A task that does not
// end within the watchdog time fails the wait instead of hanging the test.
namespace test {

template <typename T>
using ValueOf = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

template <typename T>
struct Outcome {
    std::optional<ValueOf<T>> value;
    std::exception_ptr error;
    bool done = false;
    QEventLoop *loop = nullptr;
};

template <typename T>
QCoro::Task<> runInto(QCoro::Task<T> task, std::shared_ptr<Outcome<T>> outcome)
{
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
            outcome->value = std::monostate{};
        } else {
            outcome->value = co_await std::move(task);
        }
    } catch (...) {
        outcome->error = std::current_exception();
    }
    outcome->done = true;
    if (outcome->loop) {
        outcome->loop->quit();
    }
}

template <typename T>
T waitFor(QCoro::Task<T> task, int watchdogMs = 10000)
{
    auto outcome = std::make_shared<Outcome<T>>();
    runInto(std::move(task), outcome);
    if (!outcome->done) {
        QEventLoop loop;
        outcome->loop = &loop;
        QTimer::singleShot(watchdogMs, &loop, &QEventLoop::quit);
        loop.exec();
        outcome->loop = nullptr;
    }
    if (!outcome->done) {
        throw std::runtime_error("task did not end within the watchdog time");
    }
    if (outcome->error) {
        std::rethrow_exception(outcome->error);
    }
    if constexpr (!std::is_void_v<T>) {
        return std::move(*outcome->value);
    }
}

template <typename T>
QCoro::Task<T> toTask(OneShot<T> signal)
{
    co_return co_await signal;
}

template <typename T>
T waitFor(const OneShot<T> &signal)
{
    return test::waitFor(test::toTask(signal));
}

} // namespace test
