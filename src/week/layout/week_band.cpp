// The all-day band and the trip row above the hour grid.
#include "week/layout/week_build.h"

#include <algorithm>

bool WeekLayout::isAllDayLike(const CalEvent& event, const DayCalendar& calendar)
{
    // A full 24 hours counts at any time of day, such as 15:00 to 15:00 on the next day.
    if (event->isAllDay || event->end - event->start >= 86400)
        return true;
    // Shorter events must begin exactly at the start of a day. Its end comes from the calendar, so
    // a 23-hour day can be filled too.
    const Date dayStart = calendar.startOfDay(event->start);
    if (event->start != dayStart)
        return false;
    // Two minutes' grace: an event from midnight to 23:58 fills the day.
    return event->end >= calendar.addingDays(dayStart, 1) - 120;
}

// Joins neighbouring days with the same place into one trip. Places A, A, none, B give a trip over
// days 0 to 1 and another on day 3.
void WeekBuild::makeTrips()
{
    if (!in.itinerary || !in.itinerary->place)
        return;
    const int count = dayCount();
    for (int i = 0; i < count;) {
        const auto& place = places[size_t(i)];
        if (!place) {
            ++i;
            continue;
        }
        int j = i;
        while (j + 1 < count && places[size_t(j + 1)] == place)
            ++j;
        const Date dayBefore = cal.addingDays(L.days[i], -1);
        WeekLayout::Trip trip;
        trip.first = i;
        trip.last = j;
        trip.place = *place;
        // Coming straight from another place is not an arrival; only a day before without any
        // place makes it one.
        trip.arriving = !placeOn(dayBefore).has_value();
        // The stay may have begun before the laid-out days: walk back to its first day.
        Date first = L.days[i];
        // The walk stops after 60 days, which bounds the lookups; a longer stay gets the day
        // reached by then as its first.
        for (int step = 0; step < 60; ++step) {
            const Date previous = cal.addingDays(first, -1);
            if (placeOn(previous) != place)
                break;
            first = previous;
        }
        trip.minutes = in.itinerary->minutesAhead ? in.itinerary->minutesAhead(*place, L.days[i]) : 0;
        // Keyed by the stay's own first day, so the key does not depend on where in the stay the
        // laid-out days begin.
        trip.firstKey = WeekLayout::dayKeyOf(first);
        L.trips.append(trip);
        i = j + 1;
    }
    // If the resting week has no trips, the strip shows none either, even when a day beside the
    // week has one.
    if (rest && rest->trips.isEmpty())
        L.trips.clear();
}

namespace {

// Rows shown: at most two unless the band is expanded; on a day with bars in the third row
// or below, the second row gives way to a count of the bars behind it.
std::map<int, int> overflowOf(const QList<WeekLayout::Bar>& bars, int dayCount)
{
    std::map<int, int> overflow;
    for (int d = 0; d < dayCount; ++d) {
        int behind = 0;
        bool deep = false;
        for (const WeekLayout::Bar& bar : bars) {
            if (bar.first > d || bar.last < d)
                continue;
            behind += bar.row >= 1 ? 1 : 0;
            deep = deep || bar.row >= 2;
        }
        // Bars in rows 0, 1 and 2 on a day give a count of 2, as row 0 stays visible. With rows 0
        // and 1 alone the day gets no entry.
        if (deep)
            overflow[d] = behind;
    }
    return overflow;
}

WeekLayout::Bar pieceOf(const WeekLayout::Bar& bar, int first, int last, int piece)
{
    WeekLayout::Bar cut = bar;
    cut.first = first;
    cut.last = last;
    // A cut end is marked as continuing; an end that was not cut keeps the bar's own mark.
    cut.before = first == bar.first ? bar.before : true;
    cut.after = last == bar.last ? bar.after : true;
    cut.piece = piece;
    return cut;
}

// Second-row bars are cut around the days whose second row shows a count instead.
QList<WeekLayout::Bar> cutAroundOverflow(const WeekLayout& layout, const QList<WeekLayout::Bar>& bars)
{
    QList<WeekLayout::Bar> result;
    for (const WeekLayout::Bar& bar : bars) {
        if (bar.row != 1) {
            result.append(bar);
            continue;
        }
        // A bar over days 0 to 6 with a count on day 3 becomes 0 to 2 and 4 to 6. One that lies
        // wholly on counted days disappears.
        for (int d = bar.first; d <= bar.last; ++d) {
            if (layout.overflow.count(d))
                continue;
            int end = d;
            while (end + 1 <= bar.last && !layout.overflow.count(end + 1))
                ++end;
            // The first day's key tells the pieces of one event apart.
            result.append(pieceOf(bar, d, end, layout.dayKey(d)));
            d = end;
        }
    }
    return result;
}

// While a day slide runs, bars are cut at the week's edges so each side slides on its own.
QList<WeekLayout::Bar> cutAtWeekEdges(const WeekLayout& layout, const QList<WeekLayout::Bar>& bars, int n)
{
    QList<WeekLayout::Bar> result;
    for (const WeekLayout::Bar& bar : bars) {
        std::vector<std::pair<int, int>> segments;
        int cursor = bar.first;
        // Here n is the week's first day and n + 6 its last. With n = 7, a bar over 5 to 15 is cut
        // into 5 to 6, 7 to 13 and 14 to 15.
        if (bar.first < n && n <= bar.last) {
            segments.emplace_back(bar.first, n - 1);
            cursor = n;
        }
        if (cursor <= n + 6 && n + 6 < bar.last) {
            segments.emplace_back(cursor, n + 6);
            cursor = n + 7;
        }
        segments.emplace_back(cursor, bar.last);
        if (segments.size() == 1) {
            result.append(bar);
            continue;
        }
        for (const auto& [first, last] : segments) {
            // The part inside the week keeps the piece value it had before the cut; only the outer
            // parts take a new one.
            const bool outside = first < n || last > n + 6;
            result.append(pieceOf(bar, first, last, outside ? layout.dayKey(first) : bar.piece));
        }
    }
    return result;
}

} // namespace

void WeekBuild::makeBand()
{
    const Date first = L.days.first();
    QList<const CalEvent*> band;
    allDayLike.reserve(size_t(in.events.size()));
    for (const CalEvent& event : in.events) {
        // Recorded before any event is skipped, so the entries stay in step with in.events by
        // index.
        allDayLike.push_back(WeekLayout::isAllDayLike(event, cal));
        if (!allDayLike.back() || event->start >= rangeEnd || event->end <= first)
            continue;
        if (in.itinerary && in.itinerary->isStay && in.itinerary->isStay(event))
            continue;
        band.append(&event);
    }
    // At the same start the longer event comes first and so gets the upper row; full ties keep
    // their input order.
    std::stable_sort(band.begin(), band.end(), [](const CalEvent* a, const CalEvent* b) {
        return (*a)->start != (*b)->start ? (*a)->start < (*b)->start : (*a)->end > (*b)->end;
    });

    std::vector<int> rowEnds;
    for (const CalEvent* event : band) {
        WeekLayout::Bar bar;
        bar.event = *event;
        bar.first = (*event)->start < first ? 0 : WeekLayout::dayIndex((*event)->start, L.days, cal);
        // Ends are exclusive: an event ending at midnight must not claim the next day, hence the
        // second taken off.
        const Date lastMoment = std::min((*event)->end - 1, rangeEnd - 1);
        // For an event without length that second can fall on the day before, so the last day is
        // held at the first or later.
        bar.last = std::max(bar.first, WeekLayout::dayIndex(lastMoment, L.days, cal));
        // rowEnds holds the last day taken in each row, and the first row that ended earlier is
        // reused. Bars over 0 to 2, 1 to 1 and 3 to 4 get rows 0, 1 and 0.
        const auto free = std::find_if(rowEnds.begin(), rowEnds.end(), [&](int end) { return end < bar.first; });
        bar.row = int(free - rowEnds.begin());
        if (free == rowEnds.end())
            rowEnds.push_back(bar.last);
        else
            *free = bar.last;
        bar.before = (*event)->start < first;
        bar.after = (*event)->end > rangeEnd;
        L.bars.append(bar);
    }
    L.bandNeeded = int(rowEnds.size());

    L.bandRows = L.bandNeeded;
    if (L.bandNeeded > 2 && !in.bandExpanded) {
        L.bandRows = 2;
        L.overflow = overflowOf(L.bars, dayCount());
    }
    if (rest) {
        // The strip takes the resting week's row count, so days beside the week cannot change the
        // band's height. Below two rows there is no second row to hold a count.
        L.bandRows = rest->bandRows;
        if (L.bandRows < 2)
            L.overflow.clear();
    }
    if (!L.overflow.empty())
        L.bars = cutAroundOverflow(L, L.bars);
    // Runs after the overflow cut, so parts inside the week carry on the piece values set there.
    if (rest)
        L.bars = cutAtWeekEdges(L, L.bars, stripBefore);
}
