/*
 * Two made-up looks at a calendar, an earlier and a fresh one, are compared by the change watch,
 * and most cases ask the resulting diff about one event by its title. run takes the time once and
 * builds both looks from it, so a shift of hours between them is exact. The edge cases build small
 * looks of their own, and the duplicate case tests merging without a diff. The headlines at the
 * end are printed but not judged.
 */
#include "devmodes/checks/change_check.h"

#include "devmodes/checks/check_report.h"
#include "devmodes/checks/sample_event.h"
#include "store/changes.h"
#include "store/store.h"

#include <algorithm>

namespace ChangeCheck {
namespace {

// hours counts from now to the start. The text pointers are needed only until sample has copied
// them.
struct Sample {
    const char* id;
    const char* title;
    int hours;
    const char* calendar;
};

CalEvent sample(const Sample& s, Date now)
{
    const Date start = now + s.hours * 3600.0;
    const QString calendar = QString::fromUtf8(s.calendar);
    CalEvent made = sampleEvent(QString::fromUtf8(s.id), QString::fromUtf8(s.title), start, start + 1800, calendar, calendar);
    // Events with nobody else in them are not watched, so each sample starts out with one other
    // person.
    made.edit().people = {{QStringLiteral("Sam"), QStringLiteral("sam@example.com"), false, QStringLiteral("accepted")}};
    return made;
}

QList<CalEvent> look(std::initializer_list<Sample> samples, Date now)
{
    QList<CalEvent> events;
    for (const Sample& s : samples)
        events.append(sample(s, now));
    return events;
}

// What was seen last time. The edits after the list go by position, so adding or moving a row
// means changing the indexes too: 1 is Dentist, 10 is My own and 11 is Gym.
QList<CalEvent> earlierLook(Date now)
{
    QList<CalEvent> events = look({{"g1", "Launch review", 26, "work"}, {"a:x:100", "Dentist", 50, "home"},
                                   {"g3", "Budget", 30, "work"}, {"g4", "Offsite", 40, "gone"},
                                   {"g5", "Mine", 28, "work"}, {"g6", "Invite", 29, "work"},
                                   {"s1", "Daily Sync", 20, "work"}, {"s2", "Daily Sync", 44, "work"},
                                   {"s3", "Daily Sync", 68, "work"}, {"a:y:1", "Synced twice", 33, "apple"},
                                   {"o1", "My own", 34, "work"}, {"solo", "Gym", 35, "work"}},
                                  now);
    events[1].edit().iCalUID = QStringLiteral("x");
    events[10].edit().organizerSelf = true;
    events[11].edit().people.clear();
    return events;
}

// What is there now. Launch review goes from 26 to 50 hours, Dentist from 50 to 74 under a new id,
// and each Daily Sync one hour later, while Budget and Offsite are missing. In this list index 3
// is Invite and 8 is My own.
QList<CalEvent> freshLook(Date now)
{
    QList<CalEvent> events = look({{"g1", "Launch review", 50, "work"}, {"a:x:200", "Dentist", 74, "home"},
                                   {"g5", "Mine", 52, "work"}, {"g6", "Invite", 29, "work"},
                                   {"s1", "Daily Sync", 21, "work"}, {"s2", "Daily Sync", 45, "work"},
                                   {"s3", "Daily Sync", 69, "work"}, {"g:dup", "Synced twice", 33, "google"},
                                   {"o1", "My own", 40, "work"}},
                                  now);
    events[1].edit().iCalUID = QStringLiteral("x");
    events[3].edit().myResponse = QStringLiteral("declined");
    events[8].edit().organizerSelf = true;
    return events;
}

bool hasChange(const Changes::Diff& diff, const QString& title, const std::optional<QString>& eventID = {})
{
    return std::any_of(diff.changes.begin(), diff.changes.end(), [&](const Change& change) {
        return change.kind == Change::Kind::moved && change.title == title && (!eventID || change.eventID == *eventID);
    });
}

// The two flags choose which lists are searched; with both set, a find in either is enough.
bool titled(const Changes::Diff& diff, const QString& title, bool changes, bool suspects)
{
    const bool changed = std::any_of(diff.changes.begin(), diff.changes.end(),
                                     [&](const Change& change) { return change.title == title; });
    const bool suspected = std::any_of(diff.suspects.begin(), diff.suspects.end(),
                                       [&](const auto& suspect) { return suspect.second.title() == title; });
    return (changes && changed) || (suspects && suspected);
}

void mainCases(CheckReport& report, const SeenIndex& index, const Changes::Diff& diff)
{
    report.expect("moved, same id", hasChange(diff, "Launch review"));
    report.expect("moved, new Apple id, same UID", hasChange(diff, "Dentist", QStringLiteral("a:x:200")));
    // Budget was in "work", which is among the calendars loaded for this diff, so its absence
    // counts. Offsite was in "gone", which is not, so its absence proves nothing.
    report.expect("gone from a loaded calendar is a suspect", titled(diff, "Budget", false, true));
    report.expect("calendar not loaded is not a suspect", !titled(diff, "Offsite", false, true));
    report.expect("own change not reported", !titled(diff, "Mine", true, false));
    report.expect("own decline not reported", !titled(diff, "Invite", true, true));
    const auto sync = std::count_if(diff.changes.begin(), diff.changes.end(),
                                    [](const Change& change) { return change.title == "Daily Sync"; });
    const auto first = std::find_if(diff.changes.begin(), diff.changes.end(),
                                    [](const Change& change) { return change.title == "Daily Sync"; });
    // The number of lines is tested first, so first is not read when there is no such change.
    report.expect("series is one line of 3", sync == 1 && first->count == 3);
    report.expect("same meeting from another calendar is nothing", !titled(diff, "Synced twice", false, true));
    report.expect("events you organize aren't watched", !titled(diff, "My own", true, false));
    report.expect("events with nobody else aren't watched", !index.contains("solo"));
}

void edgeCases(CheckReport& report, Date now, const QList<CalEvent>& fresh)
{
    const QList<CalEvent> edge{sample({"w1", "Edge", 30, "work"}, now)};
    // The earlier look ended 40 hours from now and the new event starts at 60, so it could not
    // have been seen before, and the shared title must not make it a move.
    const Changes::Diff late = Changes::diff(Changes::seen(edge, now), {sample({"w2", "Edge", 60, "work"}, now)}, now,
                                             {}, {"work"}, now + 40 * 3600.0);
    report.expect("past the last look's end is new, not moved", late.changes.isEmpty());

    QList<CalEvent> numbered;
    for (int n = 1; n <= 6; ++n) {
        const QByteArray id = "q" + QByteArray::number(n);
        const QByteArray title = "Thing " + QByteArray::number(n);
        numbered.append(sample({id.constData(), title.constData(), n + 10, "work"}, now));
    }
    // All six events of a loaded calendar vanish in one step; where Budget alone became a suspect,
    // this many together must give none.
    const Changes::Diff gone = Changes::diff(Changes::seen(numbered, now), {}, now, {}, {"work"}, Date::distantFuture());
    report.expect("many unrelated gone at once is ignored", gone.suspects.isEmpty());

    const Changes::Diff first = Changes::diff({}, fresh, now, {}, {"work"}, Date::distantFuture());
    report.expect("first look reports nothing", first.changes.isEmpty());
}

void duplicateCase(CheckReport& report, Date now)
{
    CalEvent a = sample({"a:1", "Piano with Anna", 20, "schedule"}, now);
    a.edit().source = CalEvent::Source::system;
    CalEvent b = sample({"a:2", "Piano with Anna", 20, "gmail"}, now);
    b.edit().source = CalEvent::Source::system;
    b.edit().conferenceURL = QStringLiteral("https://meet.google.com/abc-defg-hij");
    const auto keeps = [](const QList<CalEvent>& events) {
        const QList<CalEvent> merged = Store::merge(events, {});
        return !merged.isEmpty() && merged.first()->id == "a:2";
    };
    // Both orders are tried, so simply keeping the first or the last copy would fail one of them.
    report.expect("duplicate keeps the copy with the link", keeps({a, b}) && keeps({b, a}));
}

} // namespace

bool run(CheckReport& report)
{
    const Date now = Date::now();
    const QList<CalEvent> fresh = freshLook(now);
    const SeenIndex index = Changes::seen(earlierLook(now), now);
    // The first set holds the id of Mine, as the user's own change, and the second the calendars
    // that were loaded. "google" is not in the second, though Synced twice now comes from there.
    const Changes::Diff diff = Changes::diff(index, fresh, now, {"g5"}, {"work", "home", "apple"}, Date::distantFuture());
    mainCases(report, index, diff);
    edgeCases(report, now, fresh);
    duplicateCase(report, now);
    QStringList headlines;
    for (const Change& change : diff.changes)
        headlines.append(change.headline(now));
    report.line(headlines.join(u'\n'));
    return report.passed();
}

} // namespace ChangeCheck
