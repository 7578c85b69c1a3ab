/*
 * Plans the moments at which the widget redraws, picks the entry for a given clock time and
 * derives the look and tap link from that entry. A timeline starts from a whole minute, gathers
 * its moments, then sorts them and removes repeats; the lookup is a binary search and depends on
 * that order. Sample calls stand in when there is no snapshot to draw. The look also depends on
 * the sky's coordinate, which is shared state outside the entry.
 */
#include "widget/shared/widget_timeline.h"

#include "base/day_calendar.h"
#include "core/ink.h"
#include "core/palette.h"
#include "core/sky.h"
#include "widget/shared/widget_day.h"
#include "widget/shared/widget_links.h"

#include <algorithm>
#include <cmath>

namespace WidgetTimeline {

namespace {

constexpr double minute = 60;
constexpr double span = 7200; // the timeline reaches two hours past its base

// Entry moments, each once, in order.
QList<Date> entryDates(Date now, const std::optional<WidgetSnapshot>& snap)
{
    const Date first = base(now);
    QList<Date> dates{now};
    // Minutes 0 to 59 give 60 moments, and 60, 65 and so on to 120 give 13 more. When now is
    // itself a whole minute it equals the first of them, and the repeat is removed below.
    for (int k = 0; k < 60; ++k)
        dates.append(first + k * minute);
    for (int k = 60; k <= 120; k += 5)
        dates.append(first + k * minute);
    // Both ends are left out because now and the last moment are already in the list; an earlier
    // date would put an entry before now.
    const auto within = [&](Date date) { return date > now && date < first + span; };
    for (const WidgetSnapshot::Item& item : snap ? snap->items : QList<WidgetSnapshot::Item>()) {
        for (const std::optional<Date>& date : {std::optional(item.start), std::optional(item.end), item.leaveBy})
            if (date && within(*date))
                dates.append(*date);
    }
    // unique removes just neighbouring repeats, so the sort has to come first.
    std::sort(dates.begin(), dates.end());
    dates.erase(std::unique(dates.begin(), dates.end()), dates.end());
    return dates;
}

WidgetSnapshot::Item sampleCall(const QString& id, const QString& title, Date start, double minutes,
                                const QString& service)
{
    WidgetSnapshot::Item item;
    item.id = id;
    item.title = title;
    item.start = start;
    item.end = start + minutes * minute;
    item.service = service;
    item.isCall = true;
    item.others = 3;
    return item;
}

} // namespace

Date base(Date now)
{
    const DayCalendar calendar = DayCalendar::current();
    if (calendar.components(now).second == 0)
        return now;
    // 10:15:30 becomes 10:16:00: the minutes are rounded down, then one is added.
    const double unix = now.unix();
    return Date::fromUnix((std::floor(unix / minute) + 1) * minute);
}

Timeline timeline(Date now, const std::optional<WidgetSnapshot>& snap)
{
    // The entries run an hour past the reload, so a late reload still finds one for the current
    // time.
    Timeline made{{}, base(now) + 3600};
    for (Date date : entryDates(now, snap))
        made.entries.append({date, snap});
    return made;
}

WidgetSnapshot sample(Date now)
{
    WidgetSnapshot snap;
    snap.written = now;
    // The calls run from minute 12 to 27, 72 to 117 and 240 to 270, so they do not overlap.
    snap.items = {sampleCall(QStringLiteral("a"), QStringLiteral("Standup"), now + 12 * minute, 15,
                             QStringLiteral("Google Meet")),
                  sampleCall(QStringLiteral("b"), QStringLiteral("Firmware review"), now + 72 * minute, 45,
                             QStringLiteral("Zoom")),
                  sampleCall(QStringLiteral("c"), QStringLiteral("Design crit"), now + 240 * minute, 30,
                             QStringLiteral("FaceTime"))};
    return snap;
}

Entry placeholder(Date now)
{
    return {now, sample(now)};
}

Entry snapshotEntry(Date now, const std::optional<WidgetSnapshot>& snap, bool preview)
{
    if (!snap && preview)
        return placeholder(now);
    return {now, snap};
}

// The timeline needs at least one entry, which timeline() ensures by including now. The result
// refers into the timeline passed in and must not outlive it. With entries at 10:00 and 10:01, a
// clock of 10:00:30 finds 10:01 as the first later one and steps back to 10:00.
const Entry& current(const Timeline& timeline, Date clock)
{
    const auto after = std::upper_bound(timeline.entries.begin(), timeline.entries.end(), clock,
                                        [](Date date, const Entry& entry) { return date < entry.date; });
    return after == timeline.entries.begin() ? *after : *(after - 1);
}

} // namespace WidgetTimeline

namespace WidgetEntryView {

bool isDark(const WidgetTimeline::Entry& entry, bool desktopDark)
{
    // Must come before the question about night. A snapshot without a place leaves the coordinate
    // as it was set before.
    if (entry.snap && entry.snap->latitude && entry.snap->longitude)
        Sky::setCoordinate(Sky::Coordinate{*entry.snap->latitude, *entry.snap->longitude});
    return desktopDark || Palette::nightBySun(entry.date);
}

QString tapURL(const WidgetTimeline::Entry& entry, WidgetSize size)
{
    if (size != WidgetSize::small || !entry.snap)
        return WidgetLinks::week();
    // The day is worked out at the entry's date, not at the clock, so the link belongs to the
    // moment the entry stands for.
    const WidgetDay day(*entry.snap, entry.date);
    const auto action = day.action();
    if (!day.focus || !action)
        return WidgetLinks::week();
    return WidgetLinks::forAction(*action, day.focus->id);
}

Rgb background(bool dark)
{
    return dark ? Ink::nightPaper : Ink::paper;
}

} // namespace WidgetEntryView
