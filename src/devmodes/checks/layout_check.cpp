/*
 * Two fixed weeks of made-up events are laid out by WeekLayout, and the cases check where the
 * events landed. The first week tests events that cross midnight; the second is a trip, with an
 * itinerary that can give the days away another clock. The dates are fixed but home is the
 * machine's own zone, so the cases allow for homes whose clock agrees with the one at the
 * destination.
 */
#include "devmodes/checks/layout_check.h"

#include "base/day_calendar.h"
#include "devmodes/checks/check_report.h"
#include "devmodes/checks/sample_event.h"
#include "reading/itinerary.h"
#include "week/layout/week_layout.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace LayoutCheck {
namespace {

const QString kualaLumpur = QStringLiteral("Asia/Kuala_Lumpur");

struct Clocks {
    DayCalendar local = DayCalendar::current();
    // Where the machine's time zone data lacks this zone, home's zone takes its place and the trip
    // cases run on one clock.
    DayCalendar kl = DayCalendar(QTimeZone(kualaLumpur.toUtf8()).isValid() ? QTimeZone(kualaLumpur.toUtf8())
                                                                            : DayCalendar::current().zone());
};

// The number becomes the id: 1 gives "l1", which the midnight cases look for.
CalEvent sample(int number, const QString& title, Date start, Date end, bool allDay = false,
                const std::optional<QString>& location = {})
{
    CalEvent made = sampleEvent(QStringLiteral("l%1").arg(number), title, start, end, QStringLiteral("c"),
                                QStringLiteral("C"));
    made.edit().isAllDay = allDay;
    made.edit().location = location;
    return made;
}

WeekLayout layout(const QList<CalEvent>& events, Date weekStart, Date now, std::optional<WeekItinerary> itinerary)
{
    WeekLayout::Input input;
    input.events = events;
    input.weekStart = weekStart;
    input.now = now;
    // A fixed size keeps the outcome from depending on a real window.
    input.size = QSizeF(1272, 777);
    input.itinerary = std::move(itinerary);
    return WeekLayout(input);
}

void midnightWeek(CheckReport& report, const Clocks& c)
{
    const Date weekStart = c.local.date(2026, 9, 27);
    // Day 0 is 27 September, so 22:00 on the 29th to 02:00 on the 30th touches days 2 and 3. The
    // night shift runs from 3 hours (10800 s) before the week to 5 hours (18000 s) into it.
    const QList<CalEvent> events{
        sample(1, "Late show", c.local.date(2026, 9, 29, 22), c.local.date(2026, 9, 30, 2)),
        sample(2, "Night shift", weekStart - 10800, weekStart + 18000)};
    const WeekLayout a = layout(events, weekStart, c.local.date(2026, 9, 27, 12), std::nullopt);
    // A set counts several pieces on one day once, and comparing it whole also catches a day too
    // many.
    std::set<int> showDays;
    bool shiftOnDayOne = false;
    for (const WeekLayout::Item& item : a.items) {
        if (item.event->id == "l1")
            showDays.insert(item.day);
        shiftOnDayOne = shiftOnDayOne || (item.event->id == "l2" && item.day == 0);
    }
    report.expect("late show on both days", showDays == std::set<int>{2, 3});
    report.expect("night shift from before the week shows on day one", shiftOnDayOne);
}

// Each end of a flight is written in the clock of its own place. With home at UTC-7, the first
// leaves at 08:00 UTC on the 10th and lands at 23:30 UTC that same day, which is 07:30 on the 11th
// in Kuala Lumpur: 15.5 hours.
QList<CalEvent> tripEvents(const Clocks& c)
{
    return {sample(3, "Flight to Kuala Lumpur (MH 1)", c.local.date(2026, 10, 10, 1), c.kl.date(2026, 10, 11, 7, 30),
                   false, QStringLiteral("San Francisco SFO")),
            sample(4, "Stay at Hotel Kuala Lumpur", c.local.date(2026, 10, 11), c.local.date(2026, 10, 16), true,
                   QStringLiteral("Kuala Lumpur, Malaysia")),
            sample(5, "Brunch before leaving", c.local.date(2026, 10, 10, 11), c.local.date(2026, 10, 10, 12)),
            sample(6, "Dinner in KL", c.kl.date(2026, 10, 11, 19), c.kl.date(2026, 10, 11, 21)),
            sample(7, "Breakfast in KL", c.kl.date(2026, 10, 16, 7), c.kl.date(2026, 10, 16, 8)),
            sample(8, "Flight to San Francisco (MH 2)", c.kl.date(2026, 10, 16, 9), c.local.date(2026, 10, 16, 7), false,
                   QStringLiteral("Kuala Lumpur KUL"))};
}

// A timed event shows as a block, or as an edge chip outside the hours shown. The first flight
// starts at 01:00 at home, so where home lies a day or less from Kuala Lumpur (Europe, Asia) it
// lasts a day or more and rightly shows as a bar of the all-day band instead.
bool isShown(const WeekLayout& b, const CalEvent& event)
{
    const auto same = [&](const auto& piece) { return piece.event->id == event->id; };
    // With home on Kuala Lumpur's offset the first flight runs 30.5 hours, past the 24 hours
    // (86400 s) from which a bar counts as shown.
    const bool dayLong = event->end - event->start >= 86400;
    return std::any_of(b.items.begin(), b.items.end(), same) || std::any_of(b.chips.begin(), b.chips.end(), same)
        || (dayLong && std::any_of(b.bars.begin(), b.bars.end(), same));
}

// The dinner's day keeps Kuala Lumpur's clock. Where home's offset at the dinner is Kuala
// Lumpur's own (Singapore, Perth, Shanghai), the itinerary records no away day and the home
// clock is the same clock.
bool onKualaLumpurClock(const WeekLayout& b, const WeekLayout::Item& dinner, const Clocks& c)
{
    const QString zone = QString::fromUtf8(b.zones.value(dinner.day).id());
    // Offsets are compared at the dinner's start, as summer time can change them over the year.
    const bool sameOffset = c.local.secondsFromUtc(dinner.event->start) == c.kl.secondsFromUtc(dinner.event->start);
    return zone == kualaLumpur || (sameOffset && zone == QString::fromUtf8(c.local.zone().id()));
}

void columnClocks(CheckReport& report, const WeekLayout& b)
{
    bool agree = true;
    for (const WeekLayout::Item& item : b.items) {
        // date has to undo minute: each start is turned into a minute of its column and back, and
        // a difference of up to 60 s is accepted. Items that are off are printed one by one, then
        // all share a single verdict.
        const Date back = b.date(item.day, b.minute(item.event->start, item.day));
        if (std::abs(back - item.event->start) <= 60)
            continue;
        agree = false;
        report.line(QStringLiteral("  off: %1 day %2").arg(item.event->title).arg(item.day));
    }
    report.expect("minute and date agree on every column's clock", agree);
}

void tripWeek(CheckReport& report, const Clocks& c)
{
    const QList<CalEvent> events = tripEvents(c);
    const Itinerary itinerary(events, c.local.zone());
    const WeekLayout b = layout(events, c.local.date(2026, 10, 10), c.local.date(2026, 10, 1, 12),
                                WeekItinerary::of(itinerary, nullptr));
    for (const CalEvent& event : events) {
        if (!event->isAllDay)
            report.expect(event->title + " is on the week", isShown(b, event));
    }
    const auto titled = [&b](const QString& title) {
        return std::find_if(b.items.begin(), b.items.end(), [&](const auto& item) { return item.event->title == title; });
    };
    // Brunch at 11:00 comes after the flight's start at 01:00 and still has to stay on day 0, the
    // 10th.
    const bool brunch = std::any_of(b.items.begin(), b.items.end(), [](const auto& item) {
        return item.event->title == "Brunch before leaving" && item.day == 0;
    });
    report.expect("brunch before leaving stays on the day you left", brunch);
    const auto dinner = titled("Dinner in KL");
    report.expect("dinner in KL is on a KL day", dinner != b.items.end() && onKualaLumpurClock(b, *dinner, c));
    columnClocks(report, b);
    // A missing dinner has already been reported as a miss, and the drag would dereference the end
    // of the list.
    if (dinner == b.items.end())
        return;
    // The drag adds 30 minutes on the column's clock, which must come back as 1800 s of real time.
    const Date dragged = b.date(dinner->day, b.minute(dinner->event->start, dinner->day) + 30);
    report.expect("a drag on a KL day moves by the drag", std::abs(dragged - dinner->event->start - 1800) < 1);
}

} // namespace

bool run(CheckReport& report)
{
    const Clocks clocks;
    midnightWeek(report, clocks);
    tripWeek(report, clocks);
    return report.passed();
}

} // namespace LayoutCheck
