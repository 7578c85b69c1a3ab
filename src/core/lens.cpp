/*
 * Keeps one lens for the process and updates shape and names together before `lockedChanged` is
 * emitted.
 */
#include "core/lens.h"

Lens& Lens::shared()
{
    static Lens* lens = new Lens;
    return *lens;
}

void Lens::toggle(CalendarShape shape, const QStringList& names)
{
    if (locked_ == shape) {
        locked_.reset();
        lockedNames_.clear();
    } else {
        lockedNames_ = names;
        locked_ = shape;
    }
    Q_EMIT lockedChanged();
}
