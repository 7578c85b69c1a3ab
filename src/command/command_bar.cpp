/*
 * Works out the command bar's answers as plain functions of the text, the events, the time and the
 * calendar, with no state kept between calls. The text first becomes a phrase, fitted into a
 * picked slot if there is one; that phrase is then checked against the day's events, and a
 * suggested start can be written back into the text for the next reading.
 */
#include "command/command_bar.h"

#include "base/formats.h"
#include "core/join_engine.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace CommandBar {

namespace {

constexpr int shortestSlot = 15;
constexpr int gridStep = 15;

// Puts the hour and minute of `clock` on the day of `day`, dropping any seconds.
Date atClockOf(const DayCalendar& calendar, Date day, Date clock)
{
    const DayCalendar::Components time = calendar.components(clock);
    return calendar.settingTime(calendar.startOfDay(day), time.hour, time.minute);
}

QString appended(const QString& text, const QString& word)
{
    if (text.isEmpty() || text.endsWith(u' '))
        return text + word;
    return text + u' ' + word;
}

// Touching ends don't overlap: an event ending at 10:00 leaves a start at 10:00 free.
bool overlaps(const CalEvent& event, Date start, Date end)
{
    return event->start < end && event->end > start;
}

} // namespace

Phrase understood(const QString& text, Date now, const std::optional<Preset>& preset, const DayCalendar& calendar)
{
    Phrase phrase(text, now, true, calendar);
    if (!preset || phrase.kind != Phrase::Kind::event)
        return phrase;
    // What was typed wins over the slot: a typed day is kept, and the slot's day fills in only
    // when there is none.
    const bool noDay = !phrase.has(Phrase::Part::day);
    const Date base = noDay ? calendar.startOfDay(preset->start) : phrase.day;
    // A typed 15:00 without a day, with a slot on Friday at 10:00, becomes Friday 15:00.
    if (phrase.start && noDay) {
        phrase.start = atClockOf(calendar, base, *phrase.start);
        phrase.day = base;
    } else if (!phrase.start) {
        phrase.start = atClockOf(calendar, base, preset->start);
        phrase.day = base;
    }
    if (phrase.has(Phrase::Part::length))
        return phrase;
    // The slot's length counts only while its own time is used: 10:00 to 11:30 gives 90 minutes,
    // and a 5-minute slot is raised to 15. With a typed time or an open-ended slot, a length of 30
    // becomes 60.
    if (preset->end && !phrase.has(Phrase::Part::time))
        phrase.minutes = std::max(shortestSlot, int(std::trunc((*preset->end - preset->start) / 60)));
    else if (phrase.minutes == 30)
        phrase.minutes = 60;
    return phrase;
}

std::optional<CalEvent> nextCall(const QList<CalEvent>& events, Date now)
{
    const CalEvent* next = nullptr;
    for (const CalEvent& event : events) {
        // Of two calls with the same start, the one earlier in the list stays.
        if (event->end <= now || event->isAllDay || (next && event->start >= (*next)->start))
            continue;
        // Looked up last, so events already ruled out by time cost no link search.
        const std::optional<MeetingLink> link = JoinEngine::link(event);
        if (link && link->isCall)
            next = &event;
    }
    return next ? std::optional(*next) : std::nullopt;
}

std::optional<Clash> clash(const Phrase& phrase, const QList<CalEvent>& events, Date now, WorkHours hours,
                           const DayCalendar& calendar)
{
    if (!phrase.start)
        return std::nullopt;
    const Date start = *phrase.start;
    const double length = phrase.minutes * 60.0;
    QList<const CalEvent*> sameDay;
    for (const CalEvent& event : events) {
        if (!event->isAllDay && calendar.isSameDay(event->start, start))
            sameDay.append(&event);
    }
    // The first in the list's order, which need not be the earliest unless the list is sorted.
    const auto hit = std::find_if(sameDay.begin(), sameDay.end(),
                                  [&](const CalEvent* event) { return overlaps(*event, start, start + length); });
    if (hit == sameDay.end())
        return std::nullopt;
    Clash found{**hit, std::nullopt};
    const Date day = calendar.startOfDay(start);
    double best = std::numeric_limits<double>::infinity();
    // The whole length must fit the working hours: with 540 to 1080 and 60 minutes, the last start
    // tried is 1020, or 17:00. A phrase longer than the working day tries none and leaves `alt`
    // empty.
    for (int minute = hours.start; minute <= hours.end - phrase.minutes; minute += gridStep) {
        const Date candidate = day + minute * 60.0;
        if (candidate <= now || candidate == start)
            continue;
        if (std::any_of(sameDay.begin(), sameDay.end(),
                        [&](const CalEvent* event) { return overlaps(*event, candidate, candidate + length); }))
            continue;
        // Equally far before and after: the later start wins.
        const double score = 2 * std::abs(candidate - start) + (candidate < start ? 1 : 0);
        // For a typed 10:00, a free 9:30 scores 2 × 1800 + 1 = 3601 and 10:30 scores 3600, so
        // 10:30 is kept.
        if (score < best) {
            best = score;
            found.alt = candidate;
        }
    }
    return found;
}

QString moved(const QString& text, const Phrase& phrase, Date to, Date now, bool preset, const DayCalendar& calendar)
{
    const bool onTheHour = calendar.components(to).minute == 0;
    // 15:00 becomes "3pm" and 15:30 becomes "3:30pm".
    const QString word = Formats::forLocale(QStringLiteral("en_US_POSIX"))
                             .format(to, onTheHour ? QStringLiteral("ha") : QStringLiteral("h:mma"), calendar.zone())
                             .toLower();
    QString result = text;
    // The range indexes the text the phrase was read from, so `text` must be that same text.
    if (const std::optional<Phrase::Range> time = phrase.rangeOf(Phrase::Part::time))
        result.replace(time->start, time->length(), word);
    else
        result = appended(result, word);
    // A suggestion on the day after keeps that day: the bare time alone would read as today.
    if (!preset && !phrase.has(Phrase::Part::day) && !calendar.isSameDay(to, now))
        result = appended(result, QStringLiteral("tomorrow"));
    return result;
}

} // namespace CommandBar
