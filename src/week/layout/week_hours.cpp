// Timed events cut into day spans, the hours shown, their height, and the edge chips of events
// the hours leave out.
#include "week/layout/week_build.h"

#include <algorithm>
#include <cmath>

namespace {

// Bounds in points for one hour before zoom is applied; zooming in may pass maxHour.
constexpr double minHour = 26;
constexpr double maxHour = 64;
constexpr double zoomedMinHour = 18;

int width(std::pair<int, int> range)
{
    return range.second - range.first;
}

} // namespace

// Finds the day an event starts on, then adds one span for each day it reaches. The spans point
// into in.events, so that list must stay unchanged while they are used.
void WeekBuild::makeSpans()
{
    const int count = dayCount();
    const Date firstStart = L.starts_.front();
    const Date lastEnd = ends.back();
    for (qsizetype n = 0; n < in.events.size(); ++n) {
        const CalEvent& event = in.events[n];
        if (allDayLike[size_t(n)] || event->end <= firstStart || event->start >= lastEnd)
            continue;
        // Neighbouring days read in different zones can overlap, or leave a gap between them.
        std::vector<int> hits;
        for (int d = 0; d < count; ++d) {
            if (L.starts_[d] <= event->start && event->start < ends[d])
                hits.push_back(d);
        }
        int d0 = 0;
        // The start lies in two overlapping days. It goes to the earlier one, unless the itinerary
        // gives an arrival for the later day and the event starts at or after it.
        if (hits.size() >= 2) {
            d0 = hits.front();
            const std::optional<Date> arrival = in.itinerary && in.itinerary->arrival
                ? in.itinerary->arrival(L.days[hits.back()]) : std::nullopt;
            if (arrival && event->start >= *arrival)
                d0 = hits.back();
        } else if (hits.size() == 1) {
            d0 = hits.front();
        } else if (event->start >= firstStart) {
            // The start falls in a gap between two days and goes to the day before the first one
            // that begins later. An event that began before the first day keeps d0 at 0.
            const auto later = std::find_if(L.starts_.begin(), L.starts_.end(),
                                            [&](Date start) { return start > event->start; });
            if (later == L.starts_.end())
                continue;
            d0 = std::max(0, int(later - L.starts_.begin()) - 1);
        }
        for (int d = d0; d < count; ++d) {
            if (d > d0 && event->end <= L.starts_[d])
                break;
            // Only a day spent away can hand an event back to home.
            if (places[size_t(d)] && in.itinerary->staysHome && in.itinerary->staysHome(event, L.days[d]))
                continue;
            const DayCalendar& dayCal = L.calendars_[d];
            // A day the event continues into starts at 0. From 23:30 to 0:45 gives 1410 to 1440
            // and then 0 to 45.
            const double s = (d == d0 && event->start >= firstStart) ? clockMinute(dayCal, event->start) : 0;
            // An end exactly on the day's end must read as 1440, since the clock there would say
            // 0.
            double e = event->end >= ends[d] ? 1440 : clockMinute(dayCal, event->end);
            // An event with no length still gets one minute, so s < e holds: 600 to 600 becomes
            // 600 to 601.
            e = std::min(std::max(e, s + 1), 1440.0);
            spans.push_back({&event, d, s, e});
        }
    }
}

std::pair<int, int> WeekBuild::range(const Spans& list) const
{
    // An empty list returns here, before the current hour can widen the range.
    if (list.empty())
        return {8, 19};
    double smallest = list.front().s;
    double largest = list.front().e;
    for (const Span& span : list) {
        smallest = std::min(smallest, span.s);
        largest = std::max(largest, span.e);
    }
    int lower = int(std::floor(smallest / 60));
    int upper = int(std::ceil(largest / 60));
    // Keep the current hour in view once the day has begun.
    if (L.todayIndex && L.nowMinute >= 360) {
        // From 6:00 on the current hour is included: at 20:30, hours 9 to 18 become 9 to 21.
        const int h = int(std::floor(L.nowMinute / 60));
        lower = std::min(lower, h);
        upper = std::max(upper, std::min(h + 1, 24));
    }
    // At least six hours are shown, added below first and then above: 9 to 11 becomes 9 to 15,
    // while 20 to 23 becomes 18 to 24.
    if (upper - lower < 6) {
        upper = std::min(lower + 6, 24);
        lower = std::max(upper, 6) - 6;
    }
    return {lower, upper};
}

namespace {

double zoomed(double h, int zoom)
{
    if (zoom > 0)
        return h * std::pow(1.25, zoom);
    if (zoom < 0)
        return std::max(zoomedMinHour, h * std::pow(0.8, -zoom));
    return h;
}

} // namespace

// Settles the hours in one of three ways: copied from the strip's week, held by the input, or
// worked out from the events. In each case the spans end up divided between grid and edge.
void WeekBuild::makeHours()
{
    const double avail = std::max(120.0, in.size.height() - 28 - L.bandHeight() - 16);
    auto heightFor = [&](int n) {
        return zoomed(std::min(maxHour, std::max(minHour, avail / std::max(1, n))), in.zoom);
    };
    // A span that sticks out of the hours at either end goes whole to the edge, even if part of it
    // would show.
    auto splitAgainst = [&](std::pair<int, int> hours) {
        for (const Span& span : spans)
            (span.s < hours.first * 60 || span.e > hours.second * 60 ? edge : grid).push_back(span);
    };

    if (rest) {
        L.startHour = rest->startHour;
        L.endHour = rest->endHour;
        L.hourHeight = rest->hourHeight;
        L.scrolls = rest->scrolls;
        splitAgainst({L.startHour, L.endHour});
        return;
    }

    if (in.hours) {
        const int n = in.hours->upper - in.hours->lower;
        double h = heightFor(n);
        const double fitted = std::max(1.0, avail / std::max(1, n));
        // A held range keeps its hours; they fill the height when they can stay legible.
        const double floor = (in.zoom == 0 && !in.heldScrolled) ? zoomedMinHour : h;
        // Holding 12 hours in 240 points fits them at 20 each, since 12 times 18 is within reach.
        // With zoom or heldScrolled the floor is h itself, at least 26 without zoom, so the same
        // hours scroll.
        L.scrolls = n * floor > avail + 0.5;
        if (!L.scrolls)
            h = fitted;
        L.startHour = in.hours->lower;
        L.endHour = in.hours->upper;
        L.hourHeight = h;
        splitAgainst({L.startHour, L.endHour});
        return;
    }

    std::pair<int, int> hours = range(spans);
    grid = spans;
    // A tenth of the spans, but at least one, may leave the grid: 25 spans allow 2.
    const size_t quota = std::max<size_t>(1, spans.size() / 10);
    // Runs while the hours would not fit even at the least height. Each round drops either the
    // earliest start or the latest end, whichever narrows the hours more, and stops when neither
    // helps.
    while (width(hours) * minHour > avail && grid.size() >= 3 && edge.size() < quota) {
        auto lo = grid.begin();
        auto hi = grid.begin();
        for (auto it = grid.begin(); it != grid.end(); ++it) {
            if (it->s < lo->s)
                lo = it;
            if (it->e > hi->e)
                hi = it;
        }
        auto without = [&](Spans::const_iterator out) {
            Spans others;
            others.reserve(grid.size());
            for (const Span& span : grid) {
                if (!span.same(*out))
                    others.push_back(span);
            }
            return others;
        };
        const std::pair<int, int> r1 = range(without(lo));
        const std::pair<int, int> r2 = range(without(hi));
        const bool takeHigh = width(r2) < width(r1);
        const std::pair<int, int> narrower = takeHigh ? r2 : r1;
        if (width(narrower) >= width(hours))
            break;
        // Copied before the erase below, which invalidates lo and hi.
        const Span taken = takeHigh ? *hi : *lo;
        std::erase_if(grid, [&](const Span& span) { return span.same(taken); });
        edge.push_back(taken);
        hours = narrower;
    }

    int n = width(hours);
    double h = heightFor(n);
    L.scrolls = n * h > avail + 0.5;
    if (!L.scrolls) {
        // Widen the hours one at a time, alternating ends, until they fill the height.
        bool lowerNext = hours.first >= 8;
        // With 640 points and hours 9 to 17 at 64 each, 512 is too little, so the range grows to 8
        // to 17 and then 8 to 18, which fills the height.
        while (n * h < avail - 0.5 && n < 24) {
            const bool lower = (lowerNext && hours.first > 0) || hours.second >= 24;
            (lower ? hours.first -= 1 : hours.second += 1);
            lowerNext = !lower;
            n = width(hours);
        }
        h = std::max(1.0, avail / n);
    }
    // Chips that the final hours cover after all go back to the grid.
    Spans stillOut;
    // Widening may have reached an event that was taken out earlier, so the edge is checked again
    // against the final hours.
    for (const Span& span : edge)
        (span.s >= hours.first * 60 && span.e <= hours.second * 60 ? grid : stillOut).push_back(span);
    edge = std::move(stillOut);
    L.startHour = hours.first;
    L.endHour = hours.second;
    L.hourHeight = h;
}

void WeekBuild::makeChips()
{
    const double start = L.startHour * 60;
    // Counts chips per day and side; a new key starts at 0, so slots run 0, 1, 2 in the order of
    // edge.
    std::map<std::pair<int, bool>, int> made;
    for (const Span& span : edge) {
        WeekLayout::Chip chip;
        chip.event = *span.event;
        chip.day = span.day;
        // An event that sticks out at both ends counts as a top chip, because its start is tested
        // first.
        chip.top = span.e <= start || span.s < start;
        chip.slot = made[{span.day, chip.top}]++;
        chip.dayKey = L.dayKey(span.day);
        L.chips.append(chip);
    }
}
