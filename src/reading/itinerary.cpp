/*
 * Turns events into two tables keyed by day: the place the user is in, and the moment a flight
 * lands. The main constructor gathers stays and flights as spans, stretches flights toward the
 * following one, then walks the days and picks for each the latest-starting span that applies. The
 * walk relies on the stretched ends, so that order matters. Lookups build the same key from a
 * date, so a machine zone changed after building can make them miss recorded days.
 */
#include "reading/itinerary.h"

#include "base/system_zone.h"
#include "base/zone_offsets.h"

#include <algorithm>
#include <memory>

namespace {

// In seconds, 20 hours: a one-night booking from 15:00 to 11:00 the next day just reaches it.
constexpr double stayLength = 72000;
// A flight with no later flight home is taken to hold for at most three weeks.
constexpr int flightSpreadDays = 21;

const QStringList stayWords{QStringLiteral("hotel"), QStringLiteral("airbnb"), QStringLiteral("hyatt"),
                            QStringLiteral("marriott"), QStringLiteral("hilton")};

// One stay or flight, spread over the days it covers.
struct Span {
    Date day;   // first day covered
    Itinerary::Place place;
    Date until; // last day covered
    bool flight = false;
};

struct StaySpan {
    Date first;
    Date last;
};

int offsetAt(const QTimeZone& zone, Date date)
{
    return ZoneOffsets::of(zone)->at(date.unixSeconds());
}

// The arrival day of a flight: the local date of landing, as a day here.
std::optional<Date> arrivalDay(const CalEvent& event, const Itinerary::Place& destination,
                               const DayCalendar& calendar)
{
    // The landing date is read in the destination's zone, then the same calendar date is taken
    // here: a landing at 23:00 UTC on 6 March is 7 March in Tokyo, so the day is 7 March.
    const QDate landed = DayCalendar(destination.zone).localDate(event->end);
    if (!landed.isValid())
        return std::nullopt;
    return calendar.startOfDay(landed);
}

void spreadFlights(QList<Span>& spans, const DayCalendar& calendar)
{
    // These point into the caller's list, which must not grow while they are in use.
    QList<Span*> flights;
    for (Span& span : spans)
        if (span.flight)
            flights.append(&span);
    std::stable_sort(flights.begin(), flights.end(), [](const Span* a, const Span* b) { return a->day < b->day; });
    for (qsizetype i = 0; i + 1 < flights.size(); ++i) {
        Span& current = *flights[i];
        const Date before = calendar.addingDays(flights[i + 1]->day, -1);
        const Date cap = calendar.addingDays(current.day, flightSpreadDays);
        // With landings on 1 and 10 March the first flight holds until 9 March; were the second on
        // 10 April, the cap would end it on 22 March. Landings on the same or the next day leave
        // the earlier flight its single day.
        if (before > current.day)
            current.until = std::min(cap, before);
    }
}

} // namespace

Itinerary::Itinerary() : home(SystemZone::current()) {}

Itinerary::Itinerary(const QList<CalEvent>& events, QTimeZone homeZone)
    : Itinerary(Parts(), QList<QList<CalEvent>>{events}, std::move(homeZone))
{
}

Itinerary Itinerary::ofParts(const QList<QList<CalEvent>>& parts, QTimeZone home)
{
    return Itinerary(Parts(), parts, std::move(home));
}

// The empty tag sets this constructor apart from the public one. The zone argument has been moved
// from by the time the body runs, so the body must read the member.
Itinerary::Itinerary(Parts, const QList<QList<CalEvent>>& parts, QTimeZone homeZone) : home(std::move(homeZone))
{
    const DayCalendar calendar = DayCalendar::current();
    QList<Span> spans;
    QList<StaySpan> stays;
    for (const QList<CalEvent>& events : parts) {
        for (const CalEvent& event : events) {
            if (isStay(event)) {
                if (const auto where = place({event->location, event->title})) {
                    const Date first = calendar.startOfDay(event->start);
                    // One second is taken off so that a stay ending at midnight does not cover the
                    // day that begins then.
                    const Date last = calendar.startOfDay(event->end - 1);
                    spans.append({first, *where, last, false});
                    stays.append({first, last});
                    continue;
                }
            }
            const auto trip = flight(event);
            if (!trip)
                continue;
            const auto day = arrivalDay(event, trip->to, calendar);
            if (!day)
                continue;
            spans.append({*day, trip->to, *day, true});
            // A second flight landing on the same day replaces the instant of the one read before
            // it.
            arrivals.insert(key(*day, calendar), event->end);
        }
    }
    if (spans.isEmpty())
        return;
    spreadFlights(spans, calendar);

    Date first = Date::distantFuture();
    Date last = Date::distantPast();
    for (const Span& span : spans) {
        first = std::min(first, span.day);
        last = std::max(last, span.day);
    }
    // The spans gave the first days of stays; this adds their last days. Stretched flight ends
    // need no such step, as they fall before a later flight's day, already counted.
    for (const StaySpan& stay : stays) {
        first = std::min(first, stay.last);
        last = std::max(last, stay.last);
    }
    for (Date day = first; day <= last; day = calendar.addingDays(day, 1)) {
        const bool inStay = std::any_of(stays.cbegin(), stays.cend(), [day](const StaySpan& stay) {
            return stay.first <= day && day <= stay.last;
        });
        const Span* winner = nullptr;
        // The latest start wins, and on a tie the span read first. Inside a stay, a span counts
        // even past its own end: with a stay from 1 to 10 March and a lone flight landing on the
        // 4th, the flight's place still holds on the 7th.
        for (const Span& span : spans)
            if (span.day <= day && (day <= span.until || inStay) && (!winner || span.day > winner->day))
                winner = &span;
        // Offsets are compared day by day, so a clock change during a trip can start or end the
        // recording.
        if (winner && offsetAt(winner->place.zone, day) != offsetAt(home, day))
            byDay.insert(key(day, calendar), winner->place);
    }
}

QString Itinerary::key(Date date)
{
    return key(date, DayCalendar::current());
}

QString Itinerary::key(Date date, const DayCalendar& calendar)
{
    const QDate day = calendar.localDate(date);
    return QString::number(day.year()) + u'-' + QString::number(day.month()) + u'-' + QString::number(day.day());
}

bool Itinerary::isStay(const CalEvent& event)
{
    if (event->end - event->start < stayLength)
        return false;
    const QString title = event->title.toLower();
    if (title.startsWith(QLatin1String("stay at")) || title.startsWith(QLatin1String("stay in")))
        return true;
    return std::any_of(stayWords.cbegin(), stayWords.cend(), [&title](const QString& word) { return title.contains(word); });
}

const QRegularExpression& Itinerary::flightPattern()
{
    // The lazy first group leaves a trailing flight number to the second: "Flight to Tokyo (NH 7)"
    // gives "Tokyo" and "NH 7". Brackets of another shape stay in the name.
    static const QRegularExpression pattern(
        QStringLiteral("(?i)^flight to (.+?)\\s*(?:\\(([A-Z0-9]{2} ?\\d{1,4})\\))?\\s*$"),
        QRegularExpression::UseUnicodePropertiesOption);
    return pattern;
}

std::optional<Itinerary::Flight> Itinerary::flight(const CalEvent& event)
{
    // The pattern's fixed start, looked for first: the itinerary asks of every event, and few are flights.
    if (event->isAllDay || !event->title.startsWith(QLatin1String("flight to "), Qt::CaseInsensitive)
        || !flightPattern().isValid())
        return std::nullopt;
    const QRegularExpressionMatch match = flightPattern().match(event->title);
    if (!match.hasMatch())
        return std::nullopt;
    const auto destination = place({match.captured(1)});
    if (!destination)
        return std::nullopt;
    Flight result{std::nullopt, std::nullopt, *destination};
    // The start is -1 when the optional group took no part in the match.
    if (match.capturedStart(2) >= 0)
        result.code = match.captured(2);
    if (event->location) {
        const QStringList pieces = event->location->split(u' ', Qt::SkipEmptyParts);
        if (!pieces.isEmpty() && pieces.last().size() == 3 && pieces.last() == pieces.last().toUpper())
            result.from = pieces.last();
    }
    return result;
}

std::optional<Itinerary::Place> Itinerary::place(const QList<std::optional<QString>>& texts)
{
    return PlaceLookup::place(texts);
}

std::optional<Itinerary::Place> Itinerary::place(Date on) const
{
    if (byDay.isEmpty())
        return std::nullopt;
    if (const auto found = byDay.constFind(key(on)); found != byDay.cend())
        return *found;
    return std::nullopt;
}

std::optional<Date> Itinerary::arrival(Date on) const
{
    if (arrivals.isEmpty())
        return std::nullopt;
    if (const auto found = arrivals.constFind(key(on)); found != arrivals.cend())
        return *found;
    return std::nullopt;
}
