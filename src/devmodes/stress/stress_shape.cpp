#include "devmodes/stress/stress.h"

namespace Stress {

namespace {

// FNV-1a over the UTF-16 code units: unseeded and the same on every machine, unlike the
// toolkit's string hash, so the pictures match from run to run.
quint64 fixedHash(const QString& text)
{
    quint64 hash = 14695981039346656037ULL;
    for (const QChar unit : text) {
        hash ^= unit.unicode();
        hash *= 1099511628211ULL;
    }
    return hash;
}

} // namespace

CalendarShape shape(const CalEvent& event)
{
    const QList<CalendarShape>& shapes = CalendarShape::menuOrder();
    return shapes.at(qsizetype(fixedHash(event->calendarID) % quint64(shapes.size())));
}

} // namespace Stress
