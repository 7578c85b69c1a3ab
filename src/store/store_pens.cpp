// Every calendar with events gets a marker of its own: the busiest calendars are served first,
// holiday-like ones get the hollow square, one calendar the plain mark, the rest the least-used
// shape. A marker handed out is never taken back.
#include "store/store.h"

#include "base/defaults.h"
#include "store/store_keys.h"

#include <QJsonObject>

#include <algorithm>
#include <array>

namespace {

constexpr std::array<CalendarShape::Value, 6> penTable = {CalendarShape::dot,  CalendarShape::square,
                                                          CalendarShape::triangle, CalendarShape::ring,
                                                          CalendarShape::diamond, CalendarShape::bar};

} // namespace

void Store::handOutPens()
{
    handOutPens(eventCounts());
}

void Store::handOutPens(const QHash<QString, int>& counts)
{
    // Most passes find every calendar holding its marker already.
    const auto inked = [this](const QString& id) { return calendarInks_.contains(id); };
    if (std::all_of(counts.keyBegin(), counts.keyEnd(), inked))
        return;
    QSet<QString> holidays;
    for (const CalInfo& calendar : std::as_const(calendars_)) {
        if (calendar.isNoise())
            holidays.insert(calendar.id);
    }
    QHash<int, int> usage;
    for (auto it = calendarInks_.begin(); it != calendarInks_.end(); ++it) {
        if (!chosenShapes_.contains(it.key()))
            ++usage[it.value()];
    }
    for (const int shape : std::as_const(chosenShapes_))
        ++usage[shape];

    QStringList order = counts.keys();
    std::sort(order.begin(), order.end(), [&](const QString& a, const QString& b) {
        return counts[a] != counts[b] ? counts[a] > counts[b] : a < b;
    });
    bool handedOut = false;
    for (const QString& id : std::as_const(order)) {
        if (calendarInks_.contains(id))
            continue;
        int shape = CalendarShape::dot;
        if (holidays.contains(id)) {
            shape = CalendarShape::hollowSquare;
        } else if (usage.value(CalendarShape::plain) == 0) {
            shape = CalendarShape::plain;
        } else {
            for (const CalendarShape::Value pen : penTable) {
                if (usage.value(pen) < usage.value(shape))
                    shape = pen;
            }
        }
        calendarInks_.insert(id, shape);
        Q_EMIT calendarInksChanged();
        ++usage[shape];
        handedOut = true;
    }
    if (!handedOut)
        return;
    QJsonObject pens;
    for (auto it = calendarInks_.begin(); it != calendarInks_.end(); ++it)
        pens.insert(it.key(), it.value());
    defaults_.setValue(StoreKeys::pensKey, pens);
}
