/*
 * Supplies a made-up calendar around one fixed Friday, so that pictures do not depend on the day
 * they are made. Times are given as day offsets and clock times and turned into dates by at();
 * ev() turns each sample into a full event, and friday() and week() collect them. model() joins
 * the day's events with the shape and action functions, which look events up by calendar id and
 * event id, so the ids used here have to stay in step.
 */
#include "devmodes/pictures/sample_calendar.h"

#include "base/day_calendar.h"
#include "core/join_engine.h"

#include <array>

namespace Snapshots {

namespace {

// The meeting links of the sample Friday, each in its service's own form.
const QString meetA = QStringLiteral("https://meet.google.com/qnr-wbtx-kfe");
const QString zoom = QStringLiteral("https://us02web.zoom.us/j/84512093376?pwd=kqv508");
const QString teams = QStringLiteral("https://teams.microsoft.com/meet/4829103756");
const QString faceTime = QStringLiteral("https://facetime.apple.com/join#v=1&p=Kq2mV0xZ8Tt&k=sample");
const QString meetB = QStringLiteral("https://meet.google.com/hvd-pmsc-yza");

// The day is an offset from the sample Friday: -5 is the Sunday before it, 1 the Saturday after.
struct WeekRow {
    int day;
    const char* title;
    int startHour, startMinute, endHour, endMinute;
    const char* cal;
};

// The rest of the sample week; the ids are "w" and the row's index.
constexpr std::array<WeekRow, 16> weekRows{{
    {-5, "Long run", 8, 0, 9, 0, "personal"},
    {-5, "Family lunch", 12, 30, 14, 0, "personal"},
    {-4, "Standup", 9, 0, 9, 15, "work"},
    {-4, "Hiring loop: Nadia", 11, 0, 12, 0, "work"},
    {-4, "Gym", 18, 0, 19, 0, "personal"},
    {-3, "Standup", 9, 0, 9, 15, "work"},
    {-3, "Board prep", 13, 0, 14, 30, "work"},
    {-3, "Supplier call", 15, 30, 16, 0, "studio"},
    {-2, "Standup", 9, 0, 9, 15, "work"},
    {-2, "Focus: firmware", 10, 0, 12, 0, "work"},
    {-2, "Lunch with Priya", 12, 30, 13, 30, "personal"},
    {-1, "Standup", 9, 0, 9, 15, "work"},
    {-1, "Weekly metrics", 14, 0, 14, 45, "work"},
    {-1, "Dentist", 17, 0, 17, 45, "personal"},
    {1, "Farmers market", 10, 0, 11, 30, "personal"},
    {1, "Lunch with Jonah", 12, 30, 14, 0, "personal"},
}};

CalEvent fromRow(const WeekRow& row, int index)
{
    // The id follows the row's position, and model() looks for "w14", the Farmers market row.
    // Inserting a row above that one would make the id point at another event.
    return ev({QStringLiteral("w%1").arg(index), QString::fromUtf8(row.title), at(row.day, row.startHour, row.startMinute),
               at(row.day, row.endHour, row.endMinute), QString::fromLatin1(row.cal)});
}

CalEvent allDay(const QString& id, const QString& title, int fromDay, int toDay, const QString& cal)
{
    // The end is the midnight that opens toDay, so that day is not covered: -4 to -3 is the Monday
    // alone.
    CalEvent event = ev({id, title, at(fromDay, 0, 0), at(toDay, 0, 0), cal});
    event.edit().isAllDay = true;
    return event;
}

} // namespace

Date day()
{
    // Worked out at the first call and kept, so later calls return the same moment.
    static const Date friday = DayCalendar::current().date(2026, 9, 25);
    return friday;
}

Date at(int dayOffset, int hour, int minute)
{
    const DayCalendar calendar = DayCalendar::current();
    // Moves by calendar days and then sets the clock, so 9:00 stays 9:00 even across a change to
    // or from summer time. at(-4, 9, 0) is Monday 21 September at 9:00.
    return calendar.settingTime(calendar.addingDays(day(), dayOffset), hour, minute);
}

QString capitalised(const QString& word)
{
    // Splitting keeps empty parts, so double spaces survive the join and an empty word stays
    // empty. The rest of each word is lowered: "deep WORK" becomes "Deep Work".
    QStringList words = word.split(QLatin1Char(' '));
    for (QString& each : words)
        each = each.left(1).toUpper() + each.mid(1).toLower();
    return words.join(QLatin1Char(' '));
}

CalEvent ev(const Sample& sample)
{
    CalEvent::Data event;
    event.id = sample.id;
    event.title = sample.title;
    event.start = sample.start;
    event.end = sample.end;
    event.location = sample.location;
    event.notes = sample.notes;
    event.url = sample.url;
    event.conferenceURL = sample.conference;
    event.source = CalEvent::Source::google;
    event.account = sampleAccount;
    event.calendarID = sample.cal;
    event.calendarName = capitalised(sample.cal);
    // An event without other people, such as the dinner, gets no "You" entry, and its response
    // stays at the default.
    if (sample.people.isEmpty())
        return CalEvent(std::move(event));
    for (const QString& name : sample.people)
        event.people.append({name, std::nullopt, false, QStringLiteral("accepted")});
    // The user comes after the others, with the flag set and the same answer as myResponse. The
    // others have all accepted.
    event.people.append({QStringLiteral("You"), std::nullopt, true, sample.mine});
    event.myResponse = sample.mine;
    return CalEvent(std::move(event));
}

QList<CalEvent> friday()
{
    const QString accepted = QStringLiteral("accepted");
    // Listed in order of start. The call links sit in different fields: Design crit has its link
    // in the field where Jummah has a street address.
    return {
        ev({"standup", "Standup", at(0, 9, 0), at(0, 9, 15), "work", meetA, {}, {},
            QStringLiteral("Priya moved the launch review to Monday."),
            {"Priya Raman", "Jonah Weiss", "Maya Lindqvist", "Tomas Okafor"}, accepted}),
        ev({"firmware", "Firmware review", at(0, 10, 0), at(0, 10, 45), "work", zoom, {}, {},
            QStringLiteral("Kofi sent the battery test results last night."), {"Kofi Mensah", "Ana Duarte"}, accepted}),
        ev({"lena", "Call with Lena Fischer", at(0, 11, 30), at(0, 12, 0), "work", {}, teams, {}, {},
            {"Lena Fischer"}, accepted}),
        ev({"jummah", "Jummah", at(0, 13, 15), at(0, 14, 0), "personal", {}, {}, QStringLiteral("Islamic Center, 2nd St")}),
        ev({"crit", "Design crit", at(0, 15, 0), at(0, 15, 30), "work", {}, {}, faceTime,
            QStringLiteral("Sofia posted the new onboarding screens at 11:02."), {"Sofia Marin", "Ravi Patel"}, accepted}),
        ev({"omar", "Partnership sync with Omar", at(0, 16, 0), at(0, 16, 30), "studio", meetB, {}, {}, {},
            {"Omar Haddad", "Claire Dubois"}, QStringLiteral("needsAction")}),
        ev({"dinner", "Dinner at home", at(0, 19, 0), at(0, 20, 0), "personal"}),
    };
}

QList<CalEvent> week()
{
    QList<CalEvent> events = friday();
    for (int index = 0; index < int(weekRows.size()); ++index)
        events.append(fromRow(weekRows[size_t(index)], index));
    // These two start together on the Tuesday and end at 10:00 and 8:00, which gives the week an
    // overlap.
    events.append(ev({"gym", "Gym and commute", at(-3, 7, 0), at(-3, 10, 0), "personal"}));
    events.append(ev({"yusuf", "Quran with Yusuf", at(-3, 7, 0), at(-3, 8, 0), "personal", {}, {}, {}, {},
                      {"Yusuf Rahimi"}, QStringLiteral("accepted")}));
    events.append(allDay(QStringLiteral("holiday"), QStringLiteral("Yom Kippur"), -4, -3, QStringLiteral("holidays")));
    events.append(allDay(QStringLiteral("stay"), QStringLiteral("Stay at Hotel Vancouver"), -1, 2,
                         QStringLiteral("personal")));
    // The list is not in order of time: Friday comes first, then the rows, then the overlapping
    // pair and the all-day events. Code that needs an order has to sort it.
    return events;
}

const QHash<QString, Date>& leaveBy()
{
    // Keyed by event id. Leaving at 12:52 is 23 minutes before Jummah starts at 13:15. The table
    // is static, so the returned reference stays valid.
    static const QHash<QString, Date> table{{QStringLiteral("jummah"), at(0, 12, 52)}};
    return table;
}

CalendarShape shape(const CalEvent& event)
{
    if (event->calendarID == u"studio")
        return CalendarShape::square;
    if (event->calendarID == u"personal")
        return CalendarShape::triangle;
    // Work and holidays end up here, as does any calendar id not named above.
    return CalendarShape::dot;
}

NextAction action(const CalEvent& event, Date now, const QHash<QString, Date>& leaveBy)
{
    const auto by = leaveBy.constFind(event->id);
    // An id missing from the table is passed on as no leave time, not as a default date.
    return NextAction::decide(event, now, {}, {}, JoinEngine::link(event),
                              by == leaveBy.cend() ? std::nullopt : std::optional(*by));
}

NextAction weekAction(const CalEvent& event, Date now)
{
    // The empty table means that no event has a leave time here, Jummah included.
    return action(event, now, {});
}

DayModel model(Date now, bool /*answered*/)
{
    DayModel made;
    made.now = now;
    // Holds the Friday list alone, without the hotel stay that week() lays over the same day.
    made.today = friday();
    for (const CalEvent& event : week()) {
        // The first timed event on the Saturday; the search stops there, since ids are unique.
        if (event->id == u"w14") {
            made.tomorrowFirst = event;
            break;
        }
    }
    made.shape = &shape;
    // The moment is captured by value, so the function keeps working after model() has returned.
    made.action = [now](const CalEvent& event) { return action(event, now, leaveBy()); };
    return made;
}

} // namespace Snapshots
