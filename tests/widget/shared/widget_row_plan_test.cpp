/*
 * Checks which rows are planned for a day when the number of slots is limited, with and without
 * rows for free time. Each case builds a WidgetDay, plans its rows and compares them as short
 * words made by shown().
 */
#include "widget/shared/widget_row_plan.h"

#include "widget_items.h"

#include <gtest/gtest.h>

using namespace WidgetItems;
using Row = WidgetRowPlan::Row;

namespace {

// Each row as one word: its identity, with the minutes of a free row and the count of "more".
QStringList shown(const QList<Row>& rows)
{
    // A free row's identity names the event after it, so "free-b:90" means 90 free minutes before
    // "b".
    QStringList made;
    for (const Row& row : rows) {
        if (row.kind == Row::Kind::free)
            made.append(row.identity() + QStringLiteral(":%1").arg(row.minutes));
        else if (row.kind == Row::Kind::more)
            made.append(QStringLiteral("more:%1").arg(row.count));
        else
            made.append(row.identity());
    }
    return made;
}

// Half-hour events, one an hour from firstHour, so the gaps between them are too short for a free
// row.
QList<WidgetSnapshot::Item> events(const QString& prefix, int count, int day, int firstHour)
{
    QList<WidgetSnapshot::Item> made;
    for (int i = 0; i < count; ++i)
        made.append(item(prefix + QString::number(i), at(firstHour + i, 0, 0, day), 30));
    return made;
}

} // namespace

TEST(WidgetRowPlan, Plans)
{
    struct Case {
        const char* name;
        QList<WidgetSnapshot::Item> items;
        Date now;
        int slots;
        bool free;
        QStringList rows;
    };
    auto sixToday = events("t", 7, 25, 10); // the first is the focus
    // The offsets below add an hour before e5 and another before e8, leaving 90 minutes free ahead
    // of each. Ten events and two free rows make twelve rows for eleven slots, and both free rows
    // are dropped.
    auto twelve = QList<WidgetSnapshot::Item>{item("f", at(9, 0), 30)};
    for (int i = 0; i < 10; ++i) // one every two hours from 10:00 would leave gaps; one an hour, 30 min each
        twelve.append(item(QStringLiteral("e%1").arg(i), at(10, 0) + i * 3600 + (i >= 5 ? 3600 : 0) + (i >= 8 ? 3600 : 0), 30));
    // t0 is the focus. The other three, a heading with five events and a heading with two would
    // need twelve rows: eleven slots end at "sun0", while ten would leave Sunday only its heading.
    auto laterDays = events("t", 4, 25, 10) + events("sat", 5, 26, 9) + events("sun", 2, 27, 9);
    // A gap runs from the end of one event to the start of the next, counts from 3,600 s and drops
    // part minutes: 9:30 to 11:05:30 is 95. With more events today than slots, the last slot
    // counts the rest: six events in four slots give three and "more:3".
    const Case cases[] = {
        {"a 90-minute gap gives a free row", {item("f", at(9, 0), 30), item("a", at(10, 0), 30), item("b", at(12, 0), 30)},
         at(9, 10), 11, true, {"a", "free-b:90", "b"}},
        {"an hour exactly is free", {item("f", at(9, 0), 30), item("a", at(10, 30), 30)}, at(9, 10), 11, true,
         {"free-a:60", "a"}},
        {"an hour less a second is not", {item("f", at(9, 0), 30), item("a", at(10, 29, 59), 30)}, at(9, 10), 11, true,
         {"a"}},
        {"5,730 s is 95 minutes", {item("f", at(9, 0), 30), item("a", at(11, 5, 30), 30)}, at(9, 10), 11, true,
         {"free-a:95", "a"}},
        {"no free rows unless asked", {item("f", at(9, 0), 30), item("a", at(12, 0), 30)}, at(9, 10), 4, false, {"a"}},
        {"a routine block covers the gap", {item("f", at(10, 30), 30), block("lunch", at(12, 0), 60), item("a", at(14, 0), 30)},
         at(10, 40), 11, true, {"a"}},
        {"a block over before the cursor does not cover",
         {block("lunch", at(12, 0), 60), item("f", at(12, 30), 60), item("a", at(14, 0), 30)}, at(12, 40), 11, true,
         {"a"}},
        {"a focus on a later day leaves no cursor", {call("f", at(0, 0, 0, 26), 30), item("a", at(23, 50), 5)},
         at(23, 46), 11, true, {"a"}},
        {"six left today in four slots", sixToday, at(9, 0), 4, false, {"t1", "t2", "t3", "more:3"}},
        {"free rows give way before events", twelve, at(9, 0), 11, true,
         {"e0", "e1", "e2", "e3", "e4", "e5", "e6", "e7", "e8", "e9"}},
        {"later days fill the slots", laterDays, at(9, 0), 11, false,
         {"t1", "t2", "t3", "turnover-Tomorrow", "sat0", "sat1", "sat2", "sat3", "sat4", "turnover-Sunday", "sun0"}},
        {"a day with room for its heading only is left out", laterDays, at(9, 0), 10, false,
         {"t1", "t2", "t3", "turnover-Tomorrow", "sat0", "sat1", "sat2", "sat3", "sat4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WidgetDay day(snapshot(c.items), c.now);
        const QList<Row> rows = WidgetRowPlan::plan(day, c.slots, c.free);
        EXPECT_EQ(shown(rows), c.rows);
        // Holds for every case, whatever rows were expected.
        EXPECT_LE(rows.size(), c.slots);
    }
}
