/*
 * Builds a WidgetDay from a snapshot and a moment and checks what it derives from them: the focus,
 * what runs beside it, the lists for today and later days, the action and the countdown text. Most
 * tests are tables of named cases, and SCOPED_TRACE puts the name of the case into a failure.
 * Limits are tested on the exact second and just beyond it, so a changed comparison shows up at
 * once.
 */
#include "widget/shared/widget_day.h"

#include "widget_items.h"

#include <gtest/gtest.h>

using namespace WidgetItems;

namespace {

// A missing item becomes "-", which lets a table state "none" as a plain string.
QString idOf(const std::optional<WidgetDay::Item>& item)
{
    return item ? item->id : QStringLiteral("-");
}

// Keeps the list's order, so a comparison checks the order as well as the members.
QStringList ids(const QList<WidgetDay::Item>& items)
{
    QStringList made;
    for (const auto& item : items)
        made.append(item.id);
    return made;
}

} // namespace

TEST(WidgetDay, AnEmptySnapshotIsFree)
{
    const WidgetDay day(snapshot({}), at(9, 0));
    EXPECT_FALSE(day.focus);
    EXPECT_FALSE(day.during);
    EXPECT_FALSE(day.reads);
    EXPECT_FALSE(day.routineBefore);
    EXPECT_TRUE(day.routine.isEmpty() && day.today.isEmpty() && day.laterDays.isEmpty());
    EXPECT_FALSE(day.action());
    EXPECT_EQ(day.gap(), (WidgetDay::Gap{"Free", "", "no upcoming events", false}));
}

TEST(WidgetDay, FocusAndDuring)
{
    struct Case {
        const char* name;
        QList<WidgetSnapshot::Item> items;
        Date now;
        QString focus;
        QString during;
    };
    // leaveIn is in seconds after 9:00, the moment of the cases that use it.
    auto leaving = [](const QString& id, Date start, double leaveIn) {
        auto made = item(id, start, 60);
        made.leaveBy = at(9, 0) + leaveIn;
        return made;
    };
    // Both limits include their last second: a call at 9:15:00 or a leave-by at 10:00:00 takes the
    // focus at 9:00, and one second later it does not. When it does, the meeting in progress moves
    // to during; otherwise that meeting is the focus and during is empty. A routine block never
    // becomes the focus here. In the last case "short" ends at 9:30 and "long" at 11:00, so
    // "short" wins.
    const Case cases[] = {
        {"a call in 15 minutes outranks the meeting in progress", {item("busy", at(8, 30), 60), call("c", at(9, 15), 30)},
         at(9, 0), "c", "busy"},
        {"a call in 15 minutes and a second is not urgent", {item("busy", at(8, 30), 60), call("c", at(9, 15, 1), 30)},
         at(9, 0), "busy", "-"},
        {"a leave-by an hour away is urgent", {item("busy", at(8, 30), 60), leaving("trip", at(11, 0), 3600)}, at(9, 0),
         "trip", "busy"},
        {"a leave-by an hour and a second away is not", {item("busy", at(8, 30), 60), leaving("trip", at(11, 0), 3601)},
         at(9, 0), "busy", "-"},
        {"a routine block alone is only during", {block("focus", at(8, 0), 120)}, at(9, 0), "-", "focus"},
        {"a meeting later today with a block in progress", {block("focus", at(8, 0), 120), item("m", at(14, 0), 30)},
         at(9, 0), "m", "focus"},
        {"an event in progress hides the block in progress", {block("focus", at(8, 0), 120), item("m", at(8, 30), 60)},
         at(9, 0), "m", "-"},
        {"of two in progress the first to end", {item("long", at(8, 0), 180), item("short", at(8, 30), 60)}, at(9, 0),
         "short", "-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WidgetDay day(snapshot(c.items), c.now);
        EXPECT_EQ(idOf(day.focus), c.focus);
        EXPECT_EQ(idOf(day.during), c.during);
    }
}

TEST(WidgetDay, ListsAndRoutine)
{
    // A ground value of false still counts as a reading: the event was looked at and found not to
    // be routine.
    auto usualTomorrow = item("usual", at(10, 0, 0, 26), 30);
    usualTomorrow.usual = true;
    usualTomorrow.ground = false;
    auto oddTomorrow = item("odd", at(11, 0, 0, 26), 30);
    oddTomorrow.usual = false;
    // "m" is the next event that is not routine, so it becomes the focus and only "n" is left for
    // today. "mon" has no usual value, which matters for the later days below.
    const WidgetSnapshot snap = snapshot({block("focus", at(8, 0), 120), item("m", at(14, 0), 30),
                                          item("n", at(16, 0), 30), block("gym", at(18, 0), 60), usualTomorrow,
                                          oddTomorrow, item("mon", at(9, 0, 0, 28), 30)});
    const WidgetDay day(snap, at(9, 0));
    EXPECT_TRUE(day.reads);
    // The block from 8:00 to 10:00 lies ahead of the focus at 14:00.
    EXPECT_TRUE(day.routineBefore);
    EXPECT_EQ(ids(day.routine), QStringList({"focus", "gym"}));
    EXPECT_EQ(ids(day.today), QStringList({"n"}));
    // With routine readings only events known to be unusual reach later days.
    ASSERT_EQ(day.laterDays.size(), 1);
    // A later day is identified by its midnight.
    EXPECT_EQ(day.laterDays[0].day, at(0, 0, 0, 26));
    EXPECT_EQ(ids(day.laterDays[0].items), QStringList({"odd"}));

    // An old file without readings lists every later event, grouped by day.
    WidgetSnapshot old = snap;
    // Clearing ground on every item removes the readings. The usual flags stay but are no longer
    // applied, so "usual" is listed again.
    for (auto& each : old.items)
        each.ground.reset();
    const WidgetDay plain(old, at(9, 0));
    EXPECT_FALSE(plain.reads);
    ASSERT_EQ(plain.laterDays.size(), 2);
    EXPECT_EQ(ids(plain.laterDays[0].items), QStringList({"usual", "odd"}));
    EXPECT_EQ(ids(plain.laterDays[1].items), QStringList({"mon"}));
}

TEST(WidgetDay, EqualStartsKeepTheFileOrder)
{
    // Sorted by start, "b" comes first. "z" and "a" both start at 11:00 and stay in the order they
    // were given, not in the order of their ids.
    const WidgetDay day(snapshot({item("z", at(11, 0), 30), item("b", at(10, 0), 30), item("a", at(11, 0), 30)}),
                        at(9, 0));
    EXPECT_EQ(idOf(day.focus), "b");
    EXPECT_EQ(ids(day.today), QStringList({"z", "a"}));
}

TEST(WidgetDay, Action)
{
    // Takes the leave-by as a moment, since the expected action has to carry the same one.
    auto leave = [](Date leaveBy) {
        auto made = item("trip", at(11, 0), 60);
        made.leaveBy = leaveBy;
        return made;
    };
    using Kind = WidgetDay::Action::Kind;
    struct Case {
        const char* name;
        WidgetSnapshot::Item item;
        Date now;
        std::optional<WidgetDay::Action> action;
    };
    // A join carries no time; a leave carries its leave-by, and its flag turns true once that time
    // has passed, as 8:59:30 has at 9:00. Fifteen minutes still joins and sixteen gives no action.
    const Case cases[] = {
        {"a call in 15 minutes joins", call("c", at(9, 15), 30), at(9, 0), WidgetDay::Action{Kind::join, false, {}}},
        {"a call under way joins", call("c", at(8, 45), 30), at(9, 0), WidgetDay::Action{Kind::join, false, {}}},
        {"a call in 16 minutes waits", call("c", at(9, 16), 30), at(9, 0), std::nullopt},
        {"a leave-by 30 s ago is late", leave(at(8, 59, 30)), at(9, 0),
         WidgetDay::Action{Kind::leave, true, at(8, 59, 30)}},
        {"a leave-by in 20 minutes", leave(at(9, 20)), at(9, 0), WidgetDay::Action{Kind::leave, false, at(9, 20)}},
        {"a focus in two days has none", call("c", at(9, 0, 0, 27), 30), at(9, 0), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WidgetDay(snapshot({c.item}), c.now).action(), c.action);
    }
}

TEST(WidgetDay, Gap)
{
    // leaveIn is in seconds after 9:00 and may be negative for a leave-by that has passed.
    auto leave = [](double leaveIn) {
        auto made = item("trip", at(11, 0), 60);
        made.leaveBy = at(9, 0) + leaveIn;
        return made;
    };
    struct Case {
        const char* name;
        QList<WidgetSnapshot::Item> items;
        // The last value of a gap is true in the cases with nine minutes or less before a start or
        // a departure, and false for the time left in a running event, even at five minutes.
        WidgetDay::Gap gap;
    };
    // A running event counts to its end: 8:58 plus 92 minutes is 10:30, so 90 are left. A leave-by
    // counts only when less than an hour away; at 3,600 s the text counts to the 11:00 start
    // instead. Part minutes round up, so 3,599 s is 60 and one second is 1. From 30 minutes on,
    // the time is called free, unless a routine block comes before the event.
    const Case cases[] = {
        {"a focus in two days", {item("later", at(10, 0, 0, 27), 30)}, {"Free", "", "rest of today", false}},
        {"started 2 minutes ago, 90 left", {item("m", at(8, 58), 92)}, {"1h 30", "", "left", false}},
        {"started, 5 minutes left", {item("m", at(8, 0), 65)}, {"5", "min", "left", false}},
        {"leave-by exactly an hour away counts to the start", {leave(3600)}, {"2h", "free", "", false}},
        {"leave-by 3,599 s away", {leave(3599)}, {"60", "min", "until you leave", false}},
        {"leave-by 9 minutes away", {leave(540)}, {"9", "min", "until you leave", true}},
        {"leave-by passed", {leave(-30)}, {"Leave", "", "now", true}},
        {"29 minutes", {item("m", at(9, 29), 30)}, {"29", "min", "until it starts", false}},
        {"9 minutes", {item("m", at(9, 9), 30)}, {"9", "min", "until it starts", true}},
        {"30 minutes", {item("m", at(9, 30), 30)}, {"30", "min free", "", false}},
        {"30 minutes after a routine block", {block("b", at(8, 0), 90), item("m", at(9, 30), 30)},
         {"30", "min", "until the next event", false}},
        {"124 minutes after a routine block", {block("b", at(8, 0), 90), item("m", at(11, 4), 30)},
         {"2h", "", "until the next event", false}},
        {"a fraction of a minute rounds up", {item("m", at(9, 0, 1), 30)}, {"1", "min", "until it starts", true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WidgetDay(snapshot(c.items), at(9, 0)).gap(), c.gap);
    }
}

TEST(WidgetDay, HoursAndDayNames)
{
    // Minutes are rounded down to a multiple of five: 124 becomes 120 and reads "2h", 119 becomes
    // 115 and reads "1h 55". A remainder has two digits, and a zero one is dropped.
    const std::pair<int, const char*> hours[] = {{60, "1h"}, {124, "2h"}, {65, "1h 05"}, {119, "1h 55"}, {90, "1h 30"}};
    for (const auto& [minutes, text] : hours)
        EXPECT_EQ(WidgetDay::hours(minutes), text) << minutes;
    // Ten past midnight is 40 minutes away and still "Tomorrow", because calendar days are
    // counted, not spans of 24 hours.
    const WidgetDay day(snapshot({}), at(23, 30));
    EXPECT_EQ(day.dayName(at(0, 10, 0, 26)), "Tomorrow");
    EXPECT_EQ(day.dayName(at(9, 0, 0, 27)), "Sunday");
    EXPECT_EQ(day.dayName(at(9, 0)), "Friday");
}
