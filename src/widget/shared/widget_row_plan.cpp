#include "widget/shared/widget_row_plan.h"

#include <algorithm>
#include <optional>

namespace WidgetRowPlan {

namespace {

constexpr double shortestFree = 3600; // a gap shorter than an hour is not worth a row

Row eventRow(const WidgetDay::Item& item)
{
    return {Row::Kind::event, item, 0, {}, {}, 0};
}

// Free time is counted from the end of the focus, or from now once it is over; a focus on a
// later day leaves nothing to count from.
std::optional<Date> cursorOf(const WidgetDay& day)
{
    if (!day.focus || day.focusOnLaterDay())
        return std::nullopt;
    return std::max(day.focus->end, day.now);
}

// A routine block that starts before the item and lasts past the cursor fills the gap.
bool isCovered(const WidgetDay& day, const WidgetDay::Item& item, const std::optional<Date>& cursor)
{
    const Date from = cursor.value_or(day.now);
    return std::any_of(day.routine.begin(), day.routine.end(), [&](const WidgetDay::Item& block) {
        return block.start < item.start && block.end > from;
    });
}

QList<Row> todayRows(const WidgetDay& day, bool free)
{
    QList<Row> rows;
    std::optional<Date> cursor = cursorOf(day);
    for (const WidgetDay::Item& item : day.today) {
        if (!isCovered(day, item, cursor) && free && cursor) {
            const double gap = item.start - *cursor;
            if (gap >= shortestFree)
                rows.append({Row::Kind::free, {}, int(gap / 60), item.id, {}, 0});
        }
        rows.append(eventRow(item));
        cursor = cursor ? std::max(*cursor, item.end) : item.end;
    }
    return rows;
}

} // namespace

QString Row::identity() const
{
    switch (kind) {
    case Kind::event: return item.id;
    case Kind::free: return QStringLiteral("free-") + id;
    case Kind::turnover: return QStringLiteral("turnover-") + label;
    case Kind::more: break;
    }
    return QStringLiteral("more");
}

QList<Row> plan(const WidgetDay& day, int slots, bool free)
{
    QList<Row> rows = todayRows(day, free);
    if (rows.size() > slots) {
        rows.removeIf([](const Row& row) { return row.kind == Row::Kind::free; });
        if (rows.size() > slots) {
            rows.resize(slots - 1);
            rows.append({Row::Kind::more, {}, 0, {}, {}, int(day.today.size()) - (slots - 1)});
        }
        return rows;
    }
    for (const WidgetDay::LaterDay& group : day.laterDays) {
        const qsizetype room = slots - rows.size();
        if (room < 2)
            break;
        rows.append({Row::Kind::turnover, {}, 0, {}, day.dayName(group.day), 0});
        for (qsizetype i = 0; i < std::min(room - 1, group.items.size()); ++i)
            rows.append(eventRow(group.items[i]));
    }
    return rows;
}

} // namespace WidgetRowPlan
