/*
 * Picks the events the alert pictures show. A list of visible events is first cut down to those
 * still ahead and put in order of start; each wanted event is then looked for in a candidate list,
 * and its sample row is turned into an event if the search fails. The rows hold day offsets and
 * clock times, which become dates on the sample calendar when the sample is made.
 */
#include "devmodes/pictures/alert_samples.h"

#include "base/date.h"
#include "devmodes/pictures/sample_calendar.h"

#include <algorithm>

namespace Snapshots {

namespace {

// The day counts from the sample Friday, as in at(): 6 is the Thursday after it.
struct SampleRow {
    const char* id;
    const char* title;
    int day;
    int startHour, startMinute, endHour, endMinute;
    const char* cal;
    const char* place; // nullptr for none
};

AlertSamples::Wanted wanted(const char* word, SampleRow row)
{
    // The row is copied into the closure and the event built there, so initialising the constants
    // below runs neither ev() nor at(), which live in another file.
    return {QString::fromUtf8(word), [row] {
                return ev({QString::fromUtf8(row.id), QString::fromUtf8(row.title),
                           at(row.day, row.startHour, row.startMinute), at(row.day, row.endHour, row.endMinute),
                           QString::fromUtf8(row.cal), {}, {},
                           row.place ? std::optional(QString::fromUtf8(row.place)) : std::nullopt, {}, {},
                           QStringLiteral("accepted")});
            }};
}

} // namespace

QList<CalEvent> upcoming(const QList<CalEvent>& visible)
{
    QList<CalEvent> later;
    for (const CalEvent& event : visible) {
        if (event->start > Date::now())
            later.append(event);
    }
    // find() takes the first match, so with this order it returns the soonest of several events
    // with the same title.
    std::stable_sort(later.begin(), later.end(), [](const CalEvent& a, const CalEvent& b) { return a->start < b->start; });
    return later;
}

namespace AlertSamples {

// The word leaves out the emoji, so a stored title matches with or without it.
const Wanted football = wanted("Football class", {"football", "Football class \u26bd\ufe0f", 6, 15, 0, 16, 0, "personal",
                                                  "Maywood Park\n3330 Pruneridge Ave, Santa Clara, CA"});
const Wanted zavi = wanted("Meeting with ZAVI", {"zavi", "Meeting with ZAVI", 4, 9, 0, 10, 0, "work", nullptr});
// The word stops before the accented letter, so a title spelt with a plain e matches too.
const Wanted rdv = wanted("Rdv gyn", {"rdv", "Rdv gyn\u00e9cologue", 6, 9, 50, 10, 30, "personal",
                                      "El Camino Women's Medical Group\n2495 Hospital Dr, Mountain View"});
const Wanted party = wanted("From 0 to 100,000", {"party", "From 0 to 100,000 Devices | Partiful", 4, 17, 30, 20, 0,
                                                  "work", "151 Powell St, San Francisco, CA 94102"});
const Wanted mito = wanted("Mito Health", {"mito", "Mito Health appointment", 6, 9, 40, 10, 10, "work",
                                           "Quest, 123 Di Salvo Ave, Suite 10, San Jose"});
const Wanted cut = wanted("Adult Haircut", {"cut", "Adult Haircut + Beard", 5, 10, 0, 10, 45, "work",
                                            "994 N 4th St, San Jose, CA"});
const Wanted gym = wanted("Gym and Commute", {"gym", "Gym and Commute", 1, 7, 0, 8, 30, "work", nullptr});
const Wanted jummah = wanted("Jummah", {"jummah", "Jummah", 7, 11, 45, 12, 45, "work", nullptr});

CalEvent find(const QList<CalEvent>& candidates, const Wanted& wanted)
{
    const QString word = wanted.word.toLower();
    for (const CalEvent& event : candidates) {
        if (event->title.toLower().startsWith(word))
            return event;
    }
    return wanted.sample();
}

} // namespace AlertSamples

} // namespace Snapshots
