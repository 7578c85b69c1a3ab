// Reading an itinerary over a range: trips, the back-home test, time differences to home.
#include "reading/itinerary.h"

#include "base/zone_offsets.h"
#include "core/join_engine.h"
#include "reading/rhythm.h"
#include "reading/travel.h"

namespace {

const QString fractionMarks[] = {QString(), QStringLiteral("¼"), QStringLiteral("½"), QStringLiteral("¾")};

} // namespace

// Walks day by day, including the day that holds the end of the range. A stretch grows only while
// the place is equal and the days adjoin: 1, 2 and 4 March in one place give two stretches.
QList<Itinerary::Stretch> Itinerary::trips(Date from, Date to) const
{
    const DayCalendar calendar = DayCalendar::current();
    QList<Stretch> result;
    for (Date day = calendar.startOfDay(from); day <= to; day = calendar.addingDays(day, 1)) {
        const auto found = byDay.constFind(key(day, calendar));
        if (found == byDay.cend())
            continue;
        if (!result.isEmpty() && result.last().place == *found && calendar.addingDays(result.last().to, 1) == day)
            result.last().to = day;
        else
            result.append({day, day, *found});
    }
    return result;
}

bool Itinerary::isBackHome(const CalEvent& event, const Place& here) const
{
    const auto text = Travel::place(event);
    if (!text || isStay(event))
        return false;
    if (const auto link = JoinEngine::link(event); link && link->isCall)
        return false;
    // A recognised place settles the question; the address patterns below are tried only when none
    // is found.
    if (const auto found = place({text, event->title}))
        return !(*found == here);
    // Addresses give themselves away only in the Americas: a ZIP code or a Canadian postcode.
    if (!home.id().startsWith("America/"))
        return false;
    if (const QRegularExpression* us = PlaceLookup::usAddress(); us && us->match(*text).hasMatch())
        return true;
    const QRegularExpression* ca = PlaceLookup::caAddress();
    return ca && ca->match(*text).hasMatch();
}

bool Itinerary::staysHome(const CalEvent& event, Date day, const Rhythm* rhythm) const
{
    const auto here = place(day);
    if (!here || flight(event))
        return false;
    // A null rhythm is allowed and skips this test.
    if (rhythm && rhythm->isGround(event))
        return true;
    return isBackHome(event, *here);
}

int Itinerary::offsetDifference(const Place& where, Date on) const
{
    const qint64 at = on.unixSeconds();
    return ZoneOffsets::of(where.zone)->at(at) - ZoneOffsets::of(home)->at(at);
}

int Itinerary::minutesAhead(const Place& where, Date on) const
{
    return offsetDifference(where, on) / 60;
}

QString Itinerary::offsetWords(const Place& where, Date on) const
{
    const int difference = offsetDifference(where, on);
    // Differences under a minute either way count as ahead with zero minutes. Dividing by -60
    // keeps the minutes positive, as the rounding in hours needs.
    const bool behind = difference < -59;
    const int minutes = behind ? difference / -60 : difference / 60;
    const QString amount = hours(minutes);
    return amount + (amount == u"1" ? QStringLiteral(" hour ") : QStringLiteral(" hours "))
        + (behind ? QStringLiteral("behind") : QStringLiteral("ahead"));
}

QString Itinerary::hours(int minutes)
{
    // Adding 7 before dividing rounds to the nearest quarter: 330 minutes leave 30, and 37 / 15
    // gives 2, so "5½". From 53 minutes on the result would be 4, so it is held at ¾ rather than
    // carried into the next hour.
    const int index = std::min(3, (minutes % 60 + 7) / 15);
    const QString& mark = fractionMarks[index];
    // The zero is dropped before a mark, giving "½" for 30 minutes, but kept when there is none,
    // so 5 minutes read "0".
    const QString whole = minutes < 60 && !mark.isEmpty() ? QString() : QString::number(minutes / 60);
    return whole + mark;
}
