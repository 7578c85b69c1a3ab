/*
 * Builds the site's event list from two fixed tables. The routine table is applied to each day
 * offset in a range, the one-off table is appended once, and a birthday closes the list. Both
 * tables share one row type and pass through one builder, which turns a row into a calendar event.
 * Days are offsets from the sample Friday, so moving that day moves the whole calendar.
 */
#include "devmodes/pictures/site_calendar.h"

#include "base/day_calendar.h"
#include "devmodes/pictures/sample_calendar.h"

#include <array>

namespace Snapshots {

namespace {

// Both ends are included: -35 is the Friday five weeks before the sample Friday and 14 the one two
// weeks after. That makes 50 days, with eight Fridays and seven of each other weekday.
constexpr int firstDay = -35;
constexpr int lastDay = 14;
constexpr int minute = 60;

// The tables fill this by position, so reordering the fields would shift values between neighbours
// of the same type without a compile error.
struct SiteRow {
    int day;
    int hour, minuteOfHour;
    int minutes; // the length
    const char* title;
    const char* cal;
    const char* location = nullptr;
    const char* notes = nullptr;
    const char* conference = nullptr;
    const char* url = nullptr;
    // Unused places stay null and are skipped when the event is made, so five names is the limit
    // for a row.
    std::array<const char*, 5> people = {};
    const char* answer = nullptr;
};

const char* const standupCall = "https://meet.google.com/xpa-fhqk-rnv";
const char* const spanishCall = "https://meet.google.com/lcr-spnm-qwe";
const char* const kickoffCall = "https://meet.google.com/abc-defg-hij";

// Weekdays as bits, Sunday 1 … Saturday 7.
constexpr int weekdays = 0b1111100;
// Takes weekday numbers 1 to 7, leaving bit 0 unused: bit(2) | bit(4) is 4 + 16 = 20, Monday and
// Wednesday.
constexpr int bit(int weekday) { return 1 << weekday; }

struct RoutineRow {
    int days; // the weekdays it happens on
    SiteRow row; // its day is the offset it is made for
};

// In the order a day's routine events are made.
const std::array<RoutineRow, 8> routineRows{{
    {weekdays, {0, 7, 0, 45, "Morning run", "personal"}},
    {weekdays, {0, 9, 0, 15, "Standup", "work", nullptr, nullptr, standupCall, nullptr,
                {"Maya Lindqvist", "Jonah Weiss", "Priya Raman", "Sofia Marin"}, "accepted"}},
    {weekdays, {0, 9, 30, 120, "Deep work", "work"}},
    {weekdays, {0, 12, 30, 60, "Lunch", "personal"}},
    {bit(2) | bit(4), {0, 17, 30, 45, "Spanish with Lucia", "personal", nullptr, nullptr, spanishCall, nullptr,
                       {"Lucia Ortega"}, "accepted"}},
    {bit(1), {0, 8, 0, 75, "Long run", "personal"}},
    {bit(3) | bit(5), {0, 18, 30, 90, "Climbing", "personal"}},
    {bit(6), {0, 16, 0, 30, "Weekly review", "work"}},
}};

// Here the day counts: -5 is the Sunday before the sample Friday, 4 the Tuesday after it.
const std::array<SiteRow, 15> oneOffRows{{
    {-5, 10, 0, 90, "Farmers market", "personal", "Ferry Building, San Francisco"},
    {-4, 11, 0, 60, "Hiring loop: Nadia", "work", nullptr, nullptr, "https://meet.google.com/hir-ngly-pqz", nullptr,
     {"Nadia Karim", "Maya Lindqvist"}, "accepted"},
    {-3, 13, 0, 90, "Board prep", "work", nullptr, nullptr, nullptr, nullptr, {"Omar Haddad"}, "accepted"},
    {-3, 16, 30, 45, "Dentist", "personal", "Mission Dental, 3150 24th St, San Francisco"},
    {-2, 15, 0, 45, "Firmware review", "work", nullptr, "Kofi sent the battery test results last night.",
     "https://us02web.zoom.us/j/81234567890?pwd=kqv508", nullptr, {"Maya Lindqvist", "Kofi Mensah"}, "accepted"},
    {-2, 16, 30, 45, "Project 7 | Northwind \u2013 Kickoff Meeting", "studio", nullptr, nullptr, kickoffCall, nullptr,
     {"Omar Haddad", "Claire Dubois"}, "accepted"},
    {-2, 20, 0, 90, "Dinner with Sofia", "personal", "Nopa, 560 Divisadero St, San Francisco"},
    {-1, 11, 30, 30, "Call with Lena Fischer", "work", nullptr, nullptr, nullptr,
     "https://teams.microsoft.com/meet/9381204417", {"Lena Fischer"}, "accepted"},
    {-1, 15, 0, 30, "Design crit", "studio", "https://facetime.apple.com/join#v=1&p=Dc7rQ2wLx9&k=sample",
     "Sofia posted the new onboarding screens at 11:02.", nullptr, nullptr, {"Sofia Marin", "Nadia Karim"}, "accepted"},
    {0, 14, 0, 30, "Partnership sync with Omar", "studio", nullptr, nullptr, kickoffCall, nullptr,
     {"Omar Haddad", "Claire Dubois"}, "needsAction"},
    {0, 19, 30, 90, "Jazz at SFJAZZ", "personal", "SFJAZZ Center, 201 Franklin St, San Francisco"},
    {1, 12, 30, 90, "Lunch with Maya", "personal", "Tartine, 600 Guerrero St, San Francisco"},
    {2, 7, 0, 180, "Half marathon", "personal", "Golden Gate Park, San Francisco"},
    {3, 10, 0, 60, "Launch review", "work", nullptr, nullptr, "https://meet.google.com/lau-nchr-vw", nullptr,
     {"Maya Lindqvist", "Jonah Weiss", "Priya Raman", "Sofia Marin", "Omar Haddad"}, "accepted"},
    {4, 15, 30, 30, "Supplier call", "studio", nullptr, nullptr, "https://meet.google.com/sup-plie-rcl", nullptr,
     {"Claire Dubois"}, "accepted"},
}};

// Null becomes an absent value, which keeps a missing field distinct from an empty text.
std::optional<QString> text(const char* words)
{
    return words ? std::optional(QString::fromUtf8(words)) : std::nullopt;
}

// The index becomes part of the id, so each call for one list needs a different number.
CalEvent made(const SiteRow& row, int index)
{
    const Date start = at(row.day, row.hour, row.minuteOfHour);
    QStringList people;
    for (const char* name : row.people) {
        if (name)
            people.append(QString::fromUtf8(name));
    }
    // Sample takes conference and url before location and notes, the reverse of SiteRow; all four
    // have the same type, so a swap would compile unnoticed. The end is the start plus seconds: 45
    // minutes add 2700, taking 17:30 to 18:15.
    return ev({QStringLiteral("site%1").arg(index), QString::fromUtf8(row.title), start, start + row.minutes * minute,
               QString::fromUtf8(row.cal), text(row.conference), text(row.url), text(row.location), text(row.notes),
               people, text(row.answer)});
}

} // namespace

// The list is in building order, not sorted by start: a one-off of day -5 comes after the routine
// of day 14.
QList<CalEvent> siteEvents()
{
    const DayCalendar calendar = DayCalendar::current();
    QList<CalEvent> events;
    for (int offset = firstDay; offset <= lastDay; ++offset) {
        // Noon lies well inside the day, so a clock change near midnight cannot tip the weekday
        // into a neighbouring one.
        const int weekday = calendar.weekday(at(offset, 12, 0));
        for (const RoutineRow& routine : routineRows) {
            if (!(routine.days & bit(weekday)))
                continue;
            // The table row is shared by many days, so the offset goes into a copy.
            SiteRow row = routine.row;
            row.day = offset;
            CalEvent event = made(row, int(events.size()));
            event.edit().repeats = true;
            events.append(event);
        }
    }
    // Numbering runs on from the routine: its 187 events take site0 to site186, these 15 take
    // site187 to site201.
    for (const SiteRow& row : oneOffRows)
        events.append(made(row, int(events.size())));
    // Runs from Thursday's midnight to Friday's, so the end is the first moment after the day.
    CalEvent birthday = ev({QStringLiteral("site-bday"), QStringLiteral("Sofia\u2019s birthday"), at(-1, 0, 0),
                            at(0, 0, 0), QStringLiteral("personal")});
    birthday.edit().isAllDay = true;
    events.append(birthday);
    return events;
}

} // namespace Snapshots
