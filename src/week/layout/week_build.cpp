/*
 * Drives the making of a week layout and holds the steps that settle its days, zones and clocks.
 * The constructor takes the strip settings from the input, then run() calls the steps in a fixed
 * order; they pass results on through the layout L and the lists of this object. Days are indexed
 * alike in L.days, places, L.zones, L.calendars_, L.starts_ and ends, so one index reads the same
 * day in each. The last step picks the event that comes next today.
 */
#include "week/layout/week_build.h"

#include <algorithm>

WeekBuild::WeekBuild(WeekLayout& layout, const WeekLayout::Input& input)
    : L(layout), in(input), cal(DayCalendar::current())
{
    // Negative counts become 0, so makeDays lays out at least the seven days of the week. The
    // pointer is only borrowed from the input, which has to outlive this object.
    if (in.strip && in.strip->rest) {
        rest = in.strip->rest.get();
        stripBefore = std::max(0, in.strip->before);
        stripAfter = std::max(0, in.strip->after);
    }
}

void WeekBuild::run()
{
    // The order carries dependencies: makeSpans reads the day bounds from makeZones, makeHours
    // reads nowMinute through range(), makeColumns reads todayDone, and makeBlocks needs the
    // column widths and the blockSpans left by chooseGrounds.
    makeDays();
    makeSecondClock();
    makeTrips();
    makeBand();
    makeZones();
    makeSpans();
    makeNowMinute();
    makeHours();
    makeTodayDone();
    makeColumns();
    chooseGrounds();
    makeBlocks();
    makeGroundRecords();
    nameRoutineBlocks();
    makeChips();
    makeFree();
    makeNext();
}

void WeekBuild::makeDays()
{
    const int count = stripBefore + 7 + stripAfter;
    L.days.reserve(count);
    // With 2 days before the week, index 0 is weekStart minus 2 days and weekStart itself sits at
    // index 2.
    for (int i = 0; i < count; ++i)
        L.days.append(cal.addingDays(in.weekStart, i - stripBefore));
    rangeEnd = cal.addingDays(L.days.last(), 1);
    for (int i = 0; i < count && !L.todayIndex; ++i) {
        if (cal.isSameDay(L.days[i], in.now))
            L.todayIndex = i;
    }
    L.visible = {stripBefore, stripBefore + 7};
    L.now = in.now;
    places.reserve(size_t(count));
    for (Date day : L.days)
        places.push_back(placeOn(day));
}

std::optional<WeekItinerary::Place> WeekBuild::placeOn(Date day) const
{
    if (!in.itinerary || !in.itinerary->place)
        return std::nullopt;
    return in.itinerary->place(day);
}

void WeekBuild::makeSecondClock()
{
    if (rest) {
        L.second = rest->second;
    } else if (in.itinerary
               && std::any_of(places.begin(), places.end(), [](const auto& place) { return place.has_value(); })) {
        L.second = WeekLayout::SecondClock{in.itinerary->home, true};
    } else if (in.secondZone) {
        // No day is away here, so every day is read at home (or in the current zone).
        const DayCalendar home(in.itinerary ? in.itinerary->home : cal.zone());
        const DayCalendar other(*in.secondZone);
        // Offsets are compared day by day, not zone names: two zones that agree on each laid-out
        // day add no second clock, while a difference on a single day is enough.
        const bool differs = std::any_of(L.days.begin(), L.days.end(), [&](Date d) {
            return home.secondsFromUtc(d) != other.secondsFromUtc(d);
        });
        if (differs)
            L.second = WeekLayout::SecondClock{*in.secondZone, false};
    }
    // The second clock widens the axis, so it has to be settled first. The 280 is the least width
    // makeColumns gives the days.
    L.axis = 48 + (L.second ? WeekMetrics::second() : 0);
    L.width = std::max(in.size.width(), L.axis + 280);
}

void WeekBuild::makeZones()
{
    const int count = dayCount();
    L.zones.reserve(count);
    L.calendars_.reserve(count);
    L.starts_.reserve(count);
    ends.reserve(count);
    for (int i = 0; i < count; ++i) {
        QTimeZone zone = cal.zone();
        if (in.itinerary) {
            zone = places[size_t(i)] ? places[size_t(i)]->zone : in.itinerary->home;
        }
        // Neighbouring days in one zone share one calendar's offset table.
        const DayCalendar dayCal = (i > 0 && L.zones.last() == zone) ? L.calendars_.back() : DayCalendar(zone);
        // The calendar date is carried over, not the instant: the year, month and day read in the
        // current zone are built again in the day's own zone, which gives that zone's start of the
        // same date.
        const DayCalendar::Components c = cal.components(L.days[i]);
        const Date start = dayCal.date(c.year, c.month, c.day);
        L.zones.append(zone);
        L.calendars_.push_back(dayCal);
        L.starts_.push_back(start);
        ends.push_back(dayCal.addingDays(start, 1));
    }
}

double WeekBuild::clockMinute(const DayCalendar& calendar, Date date)
{
    const DayCalendar::Components c = calendar.components(date);
    return c.hour * 60.0 + c.minute + c.second / 60.0;
}

void WeekBuild::makeNowMinute()
{
    L.nowMinute = L.todayIndex ? clockMinute(L.calendars_[*L.todayIndex], in.now) : clockMinute(cal, in.now);
}

bool WeekBuild::contains(const Spans& list, const Span& span)
{
    return std::any_of(list.begin(), list.end(), [&](const Span& s) { return s.same(span); });
}

void WeekBuild::makeNext()
{
    if (!L.todayIndex)
        return;
    // With a rhythm, grounds and edge chips cannot be next, as blockSpans holds neither; otherwise
    // any timed span of today that has not begun can be.
    const Spans& candidates = in.rhythm ? blockSpans : spans;
    const Span* best = nullptr;
    for (const Span& span : candidates) {
        if (span.day != *L.todayIndex || (*span.event)->start <= in.now)
            continue;
        if (!best || (*span.event)->start < (*best->event)->start)
            best = &span;
    }
    if (best)
        L.nextID = (*best->event)->id;
}
