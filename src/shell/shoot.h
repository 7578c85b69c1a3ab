#pragma once

#include <QSizeF>
#include <QString>

#include <optional>

// Screenshot mode: set once by the entry from "--shoot" and "--size", read afterwards by the
// launch sequence and the screenshot renderers. While `folder` is set the program runs in
// screenshot mode.
struct Shoot final {
    static inline std::optional<QString> folder;
    static inline std::optional<QSizeF> size;
};
