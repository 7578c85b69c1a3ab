#pragma once

#include <functional>

// A value a control reads and writes but does not own: the page that shows the control keeps
// the value and says how to read and store it.
template <typename T>
struct Binding {
    std::function<T()> get;
    std::function<void(const T&)> set;
};
