// The step table of one scenario: ten readings, then the pictures (stress_pictures.cpp). Each
// step's result is dropped or kept in the workbench for the steps after it.
#include "devmodes/stress/stress.h"

#include "command/intent.h"
#include "command/phrase.h"
#include "core/titles.h"
#include "core/week_start.h"
#include "devmodes/pictures/week_pictures.h"
#include "devmodes/stress/stress_pictures.h"
#include "devmodes/stress/stress_workbench.h"
#include "reading/free_time.h"
#include "reading/headline.h"
#include "store/changes.h"

namespace Stress {

namespace {

// Matches the count of DayCalendar::weekday, in which Sunday is 1.
constexpr int friday = 6;

// Returns a new list and leaves the scenario's whole, because the rhythm, itinerary, changes and
// titles steps read declined events too.
QList<CalEvent> notDeclined(const QList<CalEvent>& events)
{
    QList<CalEvent> live;
    for (const CalEvent& event : events) {
        if (!event.declined())
            live.append(event);
    }
    return live;
}

// The first trip of the coming 30 days, however far ahead it starts; one with nothing to
// review counts as none.
std::optional<Away> tripToShow(const Workbench& w)
{
    const Date today = w.calendar.startOfDay(w.now());
    const QList<Itinerary::Stretch> runs = w.itinerary.trips(today, w.calendar.addingDays(today, 30));
    if (runs.isEmpty())
        return std::nullopt;
    // Reads the itinerary, the rhythm and the live events from the workbench, so those must be
    // filled before this step.
    std::optional<Away> away = Away::trip(runs.first().from, w.now(), w.live, w.itinerary, w.rhythm);
    if (away && away->nights.isEmpty() && away->home.isEmpty())
        return std::nullopt;
    return away;
}

QString headlineOf(const Workbench& w)
{
    // The closing form is asked for only on a Friday that still has more to come; on other days
    // hasMore isn't called at all.
    const bool closing = w.calendar.weekday(w.now()) == friday && Headline::hasMore(w.now(), w.live);
    return Headline::line(w.now(), w.live, w.rhythm, closing, &w.itinerary);
}

// Declined events count too: the user still has their calendars.
qsizetype calendarCount(const Scenario& scenario)
{
    QSet<QString> ids;
    for (const CalEvent& event : scenario.events)
        ids.insert(event->calendarID);
    return ids.size();
}

// Both readers get each phrase and their results are dropped: the step measures the reading and
// shows that it comes to an end, not that it is right.
void readPhrases(const Workbench& w)
{
    for (const QString& text : phrases()) {
        [[maybe_unused]] const Phrase phrase(text, w.now(), true);
        [[maybe_unused]] const auto intent = Intent::read(text, w.now(), w.live);
    }
}

// The change watch over a disturbed copy: every third event an hour later, and every event whose
// id ends in 7 gone.
void watchChanges(const Scenario& scenario)
{
    // The index is taken from the untouched events, so the disturbances below are what the
    // comparison has to find.
    const SeenIndex old = Changes::seen(scenario.events, scenario.now);
    QList<CalEvent> fresh;
    QSet<QString> calendars;
    for (qsizetype i = 0; i < scenario.events.size(); ++i) {
        CalEvent event = scenario.events.at(i);
        // Noted before the drop test, so a calendar that loses all its events is still named to
        // the comparison.
        calendars.insert(event->calendarID);
        // Start and end move by the same 3600 seconds, which keeps the length. In a list e1 to e7,
        // the events e1, e4 and e7 are moved, and e7 is then left out.
        if (i % 3 == 0) {
            event.edit().start += 3600;
            event.edit().end += 3600;
        }
        if (!event->id.endsWith(QLatin1Char('7')))
            fresh.append(event);
    }
    const Changes::Diff diff = Changes::diff(old, fresh, scenario.now, {}, calendars, Date::distantFuture());
    for (const Change& change : diff.changes) {
        Titles::clean(change.title);
        [[maybe_unused]] const QString when = change.when(scenario.now);
        [[maybe_unused]] const QString headline = change.headline(scenario.now);
    }
}

// Goes through the scenario's full list, declined events included, and needs the rhythm step's
// result for isUsual.
void readTitles(const Workbench& w)
{
    for (const CalEvent& event : w.scenario.events) {
        Titles::clean(event->title);
        [[maybe_unused]] const QString spoken = event.spoken(w.rhythm.isUsual(event), false, std::nullopt);
    }
}

} // namespace

// Built at the first call and kept, so the reference stays valid. Beside ordinary commands the
// list has an empty text, a missing name before "to", impossible times such as "25pm" and "11:75",
// and one text of 600 characters.
const QStringList& phrases()
{
    static const QStringList texts{
        QString(),
        QStringLiteral("a"),
        QStringLiteral("lunch with ava fri 1pm at tartine"),
        QStringLiteral("move gym tomorrow to 8"),
        QStringLiteral("push everything after 3 by 30 min"),
        QStringLiteral("cancel lunch"),
        QStringLiteral("rename daily sync to Standup"),
        QStringLiteral("make daily sync 45 min"),
        QStringLiteral("extend lunch by 15 min"),
        QStringLiteral("shorten x by 999 hours"),
        QStringLiteral("when is the 10k"),
        QStringLiteral("when did I last see nora"),
        QStringLiteral("find"),
        QStringLiteral("move  to"),
        QStringLiteral("12am"),
        QStringLiteral("noon tomorrow"),
        QStringLiteral("dinner at 25pm"),
        QStringLiteral("meeting 11:75"),
        QStringLiteral("call mom sun 0am"),
        QStringLiteral("push everything after 99 by 5 h"),
        QStringLiteral("déjeuner avec 😀 à 13h"),
        QStringLiteral("اجتماع غدا"),
        QStringLiteral("very long ").repeated(60),
        QStringLiteral("move everything to yesterday"),
        QStringLiteral("cancel cancel cancel"),
    };
    return texts;
}

// Runs the steps in dependency order. The clock must call each piece of work before it returns,
// and exactly once, because later steps read what earlier ones left in the workbench.
void exercise(const Scenario& scenario, const QDir& folder, const StepClock& time)
{
    Workbench w(scenario, folder);
    const Date now = scenario.now;
    time(QStringLiteral("rhythm"), [&] { w.rhythm = Rhythm(scenario.events, scenario.choices); });
    time(QStringLiteral("itinerary"), [&] { w.itinerary = Itinerary(scenario.events, scenario.home); });
    // Set outside the timed steps but before "away", the first step to read it.
    w.live = notDeclined(scenario.events);
    // A picture step further down is called "away" as well, so the name stands twice in the
    // printed line, this reading first.
    time(QStringLiteral("away"), [&] { w.away = tripToShow(w); });
    time(QStringLiteral("headline"), [&] { w.headline = headlineOf(w); });
    w.weekStart = weekStart(now);
    time(QStringLiteral("fold"), [&] { w.fold = Snapshots::earlierFold(w.live, now, w.rhythm); });
    time(QStringLiteral("freetime"), [&] {
        [[maybe_unused]] const QString text =
            FreeTime::shareText(w.live, now, QTimeZone(QByteArrayLiteral("Asia/Kolkata")), nullptr);
    });
    time(QStringLiteral("intents"), [&] { readPhrases(w); });
    time(QStringLiteral("changes"), [&] { watchChanges(scenario); });
    time(QStringLiteral("titles"), [&] { readTitles(w); });
    // Takes the fixed hash `shape` rather than a user's choice, so a calendar has the same shape
    // in each run.
    time(QStringLiteral("almanac"), [&] { w.almanac = Almanac(w.live, w.rhythm, w.itinerary, shape); });
    // This value and the week's events below are prepared untimed, so their cost shows in no step.
    // The count includes calendars whose events are all declined, while the events passed are the
    // live ones.
    w.found = FirstRunFound::read(w.live, int(calendarCount(scenario)), w.itinerary, w.rhythm, now, shape);
    w.week = Snapshots::sevenDaysFrom(w.live, w.weekStart);
    // The step is named after the whole part of the width: a width of 900 would give "week900".
    for (const QSizeF size : StressPictures::weekSizes)
        time(QStringLiteral("week%1").arg(int(size.width())), [&] { StressPictures::week(w, size); });
    time(QStringLiteral("weekZoomed"), [&] { StressPictures::weekZoomed(w); });
    // Built before the clock starts, so "panel" measures the drawing without the model.
    const DayModel day = StressPictures::dayModel(w);
    time(QStringLiteral("panel"), [&] { StressPictures::panel(w, day); });
    time(QStringLiteral("dayPage"), [&] { StressPictures::dayPage(w); });
    time(QStringLiteral("month"), [&] { StressPictures::month(w); });
    time(QStringLiteral("year"), [&] { StressPictures::year(w); });
    time(QStringLiteral("widget"), [&] { StressPictures::widget(w); });
    time(QStringLiteral("away"), [&] { StressPictures::away(w); });
    time(QStringLiteral("command"), [&] { StressPictures::command(w); });
    time(QStringLiteral("firstRun"), [&] { StressPictures::firstRun(w); });
}

} // namespace Stress
