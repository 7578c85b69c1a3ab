#pragma once

#include "base/kelvoy_error.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>
#include <typeinfo>

// What an awaited task gave: its value, or what it threw. QCoro::waitFor does not rethrow,
// so the task is awaited inside a wrapper that catches.
template <typename T>
struct Outcome {
    std::optional<T> value;
    std::exception_ptr error;

    // The thrown error's description, or "" when it threw nothing describable.
    [[nodiscard]] QString errorText() const
    {
        try {
            if (error)
                std::rethrow_exception(error);
        } catch (const DescribedError& described) {
            return described.description();
        } catch (...) {
        }
        return {};
    }

    template <typename E>
    [[nodiscard]] bool threw() const
    {
        try {
            if (error)
                std::rethrow_exception(error);
        } catch (const E&) {
            return true;
        } catch (...) {
        }
        return false;
    }
};

struct Done {};

namespace detail {

template <typename T>
QCoro::Task<> capture(QCoro::Task<T> task, Outcome<T>& outcome)
{
    try {
        outcome.value = co_await std::move(task);
    } catch (...) {
        outcome.error = std::current_exception();
    }
}

inline QCoro::Task<> captureVoid(QCoro::Task<> task, Outcome<Done>& outcome)
{
    try {
        co_await std::move(task);
        outcome.value = Done{};
    } catch (...) {
        outcome.error = std::current_exception();
    }
}

} // namespace detail

template <typename T>
Outcome<T> awaited(QCoro::Task<T> task)
{
    Outcome<T> outcome;
    QCoro::waitFor(detail::capture(std::move(task), outcome));
    return outcome;
}

inline Outcome<Done> awaited(QCoro::Task<> task)
{
    Outcome<Done> outcome;
    QCoro::waitFor(detail::captureVoid(std::move(task), outcome));
    return outcome;
}
