/*
 * Files a year's events under text day keys in the constructor, after which the almanac only
 * answers lookups. Declined events drop out. Those that Timed::isTimed rejects go to fileQuiet(),
 * which writes the title on each day covered. The others go to fileNews(), unless they are routine
 * or count as back home during a trip. Both write into the one hash that day() reads, and spoken()
 * builds its sentence from day() and the trip's place.
 */
#include "almanac/almanac.h"

#include "base/formats.h"
#include "core/time_text.h"
#include "core/titles.h"
#include "reading/rhythm.h"
#include "reading/timed.h"

#include <algorithm>

namespace {

// Bounds the work of an open-ended or runaway all-day event.
constexpr int quietDaysPerEvent = 400;

// Numbers carry no leading zeros. The text must match what Itinerary::key() writes, since day()
// looks news up under that key.
QString dayKey(const DayCalendar::Components& components)
{
    return QStringLiteral("%1-%2-%3").arg(components.year).arg(components.month).arg(components.day);
}

} // namespace

Almanac::Almanac(const QList<CalEvent>& events, const Rhythm& rhythm, Itinerary itinerary, const Shape& shape)
    : itinerary_(std::move(itinerary))
{
    const DayCalendar calendar = DayCalendar::current();
    for (const CalEvent& event : events) {
        if (event.declined())
            continue;
        const QString title = Titles::clean(event->title).head;
        if (!Timed::isTimed(event, calendar)) {
            fileQuiet(event, title, calendar);
            continue;
        }
        const bool flight = Itinerary::flight(event).has_value();
        // Flights are news even when they recur, and wherever they lead.
        if (!flight) {
            if (rhythm.isUsual(event))
                continue;
            if (const auto here = itinerary_.place(event->start); here && itinerary_.isBackHome(event, *here))
                continue;
        }
        fileNews(event, title, shape, flight);
    }
    // Sorting waits until all events are filed, as nothing here requires them to arrive by start
    // time.
    for (Day& day : days_)
        std::stable_sort(day.news.begin(), day.news.end(),
                         [](const Item& a, const Item& b) { return a.start < b.start; });
}

// A timed event belongs to the day it happens on where the user is: the trip's place that day,
// else home.
void Almanac::fileNews(const CalEvent& event, const QString& title, const Shape& shape, bool flight)
{
    const auto where = itinerary_.place(event->start);
    const DayCalendar local(where ? where->zone : itinerary_.home);
    Item item{event->start, title, shape(event), flight};
    days_[dayKey(local.components(event->start))].news.append(std::move(item));
}

void Almanac::fileQuiet(const CalEvent& event, const QString& title, const DayCalendar& calendar)
{
    // A stay is drawn as the trip itself, not as a title on each night.
    if (Itinerary::isStay(event))
        return;
    // Starts at midnight so that an event beginning at 22:00 still gets its first day. The end is
    // exclusive: one ending at 00:00 on the 7th is last filed on the 6th, and an empty event at
    // midnight is filed nowhere.
    Date day = calendar.startOfDay(event->start);
    for (int written = 0; written < quietDaysPerEvent && day < event->end; ++written) {
        days_[Itinerary::key(day, calendar)].quiet.append(title);
        day = calendar.addingDays(day, 1);
    }
}

const Almanac& Almanac::empty()
{
    // Built on the first call and shared by later ones, so the returned reference stays valid.
    static const Almanac none({}, Rhythm({}, {}), Itinerary(), [](const CalEvent&) { return CalendarShape::dot; });
    return none;
}

Almanac::Day Almanac::day(Date date) const
{
    return days_.value(Itinerary::key(date));
}

QString Almanac::spoken(Date date) const
{
    const QString header = Formats::current().formatSkeleton(date, QStringLiteral("EEEEMMMMd"));
    const Day filed = day(date);
    QStringList parts;
    if (const auto where = itinerary_.place(date))
        parts.append(QStringLiteral("in ") + where->name);
    parts += filed.quiet;
    for (const Item& item : filed.news)
        parts.append(item.title + QStringLiteral(" at ") + TimeText::full(item.start));
    return header + QStringLiteral(": ")
           + (parts.isEmpty() ? QStringLiteral("nothing new") : parts.join(QStringLiteral(", ")));
}
