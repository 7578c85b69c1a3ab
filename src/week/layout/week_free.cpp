// Free gaps still worth marking: the rest of today, tomorrow faintly, or tomorrow alone once
// today's events are over.
#include "week/layout/week_build.h"

#include <algorithm>
#include <cmath>

namespace {

// Least height in points of a marked gap. A 45-minute gap at 26 points an hour is 19.5 tall and is
// dropped, however long enough it is in minutes.
constexpr double minFreeHeight = 26;

} // namespace

// Walks the day's events by start time and marks the stretches between them from the minute given.
// Edge chips count as busy too, since this reads spans and not grid.
void WeekBuild::gaps(int day, double from, bool faint)
{
    const double need = faint ? 90 : 45;
    Spans busy;
    for (const Span& span : spans) {
        if (span.day == day)
            busy.push_back(span);
    }
    std::stable_sort(busy.begin(), busy.end(), [](const Span& a, const Span& b) { return a.s < b.s; });
    // With no events this makes until come out at exactly the end of the hours shown.
    double last = L.endHour * 60 - 60;
    if (!busy.empty()) {
        last = busy.front().e;
        for (const Span& span : busy)
            last = std::max(last, span.e);
    }
    // Never later than an hour after the day's last event.
    const double until = std::min(L.endHour * 60.0, last + 60);
    double cursor = from;
    for (const Span& span : busy) {
        // An event can start after the hours shown, so the gap is clipped to until; what is then
        // too short falls to the height test in makeFree.
        if (span.s - cursor >= need)
            L.free.append({day, cursor, std::min(span.s, until), faint, L.dayKey(day)});
        // The maximum keeps a short event inside a longer one from moving the cursor back.
        cursor = std::max(cursor, span.e);
    }
    if (until - cursor >= need)
        L.free.append({day, cursor, until, faint, L.dayKey(day)});
}

void WeekBuild::makeFree()
{
    if (!L.todayIndex)
        return;
    const int today = *L.todayIndex;
    const int tomorrow = today + 1;
    if (L.todayDone && tomorrow < dayCount()) {
        Spans ahead;
        for (const Span& span : spans) {
            if (span.day == tomorrow)
                ahead.push_back(span);
        }
        std::stable_sort(ahead.begin(), ahead.end(), [](const Span& a, const Span& b) { return a.s < b.s; });
        // Nothing is marked before tomorrow's first event: the morning is the user's own.
        double cursor = std::max(L.startHour * 60.0, ahead.empty() ? 540.0 : ahead.front().s);
        // With no events tomorrow the cursor starts at 9:00, or at the start of the hours if that
        // is later, and a single gap can run to 20:00.
        for (const Span& span : ahead) {
            if (span.s - cursor >= 45)
                L.free.append({tomorrow, cursor, span.s, false, L.dayKey(tomorrow)});
            cursor = std::max(cursor, span.e);
        }
        const double end = std::min(L.endHour * 60.0, 1200.0);
        if (end - cursor >= 45)
            L.free.append({tomorrow, cursor, end, false, L.dayKey(tomorrow)});
    } else {
        // Today's gaps start on the next quarter hour: 14:07 is minute 847 and rounds up to 855,
        // 14:15.
        const double quarter = std::ceil(L.nowMinute / 15) * 15;
        gaps(today, std::max(L.startHour * 60.0, quarter), false);
        // An empty tomorrow gets no faint marks, as the whole day would be one gap.
        const bool tomorrowBusy = tomorrow < dayCount()
            && std::any_of(spans.begin(), spans.end(), [&](const Span& s) { return s.day == tomorrow; });
        if (tomorrowBusy)
            gaps(tomorrow, L.startHour * 60.0, true);
    }
    L.free.removeIf([&](const WeekLayout::Free& gap) {
        return (gap.to - gap.from) / 60 * L.hourHeight < minFreeHeight;
    });
}
