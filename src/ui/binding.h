#pragma once

#include <functional>
#include <memory>
#include <utility>

// A value a control reads and writes but does not own: the page that shows the control keeps
// the value and says how to read and store it.
template <typename T>
struct Binding {
    std::function<T()> get;
    std::function<void(const T&)> set;

    // A binding over a value of its own, for a control whose value nobody else reads (a picture).
    static Binding held(T initial)
    {
        const auto value = std::make_shared<T>(std::move(initial));
        return {[value] { return *value; }, [value](const T& next) { *value = next; }};
    }
};
