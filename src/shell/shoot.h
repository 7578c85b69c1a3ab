#pragma once

#include <QSizeF>
#include <QString>

#include <optional>

class QWidget;

// Screenshot mode: set once by the entry from "--shoot" and "--size", read afterwards by the
// launch sequence and the screenshot renderers. While `folder` is set the program runs in
// screenshot mode.
struct Shoot final {
    static inline std::optional<QString> folder;
    static inline std::optional<QSizeF> size;

    // Writes the view as "<name>.png" into `folder` unless it came out blank, first as the
    // window draws it, then rendered anew; prints a "shot" or "blank" line. False when no
    // picture was taken, silently so without a view or a folder.
    static bool png(QWidget* view, const QString& name);
};
