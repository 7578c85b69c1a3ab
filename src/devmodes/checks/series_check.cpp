/*
 * Makes a temporary calendar, edits repeating events in it through SystemCalendar, and after each
 * edit compares what a newly opened store reads with the list expected. The edit cases form a
 * chain: each starts from what the one before left, so their order and their expected lists must
 * change together. Run carries the shared state, with times given as a day number counted from a
 * base Monday and an hour. Failures become report lines, and the calendar's removal is attempted
 * however the cases end.
 */
#include "devmodes/checks/series_check.h"

#include "base/day_calendar.h"
#include "base/formats.h"
#include "base/kelvoy_error.h"
#include "devmodes/checks/check_report.h"
#include "sources/system_calendar.h"

#include <algorithm>
#include <cmath>

namespace SeriesCheck {
namespace {

const QString calendarTitle = QStringLiteral("Kelvoy series check");

using Entry = std::pair<Date, QString>;
using Entries = std::vector<Entry>;

// A local account wins even when icloud is set; the flag only opens the fallback. With neither,
// the result is empty and the caller stops before writing anything.
std::optional<VdirAccount> chosenSource(const std::vector<VdirAccount>& sources, bool icloud)
{
    const auto local = std::find_if(sources.begin(), sources.end(),
                                    [](const VdirAccount& s) { return s.type == VdirAccount::Type::Local; });
    if (local != sources.end())
        return *local;
    const auto synced = std::find_if(sources.begin(), sources.end(), [](const VdirAccount& s) {
        return s.type == VdirAccount::Type::CalDAV && s.title == "iCloud";
    });
    if (icloud && synced != sources.end())
        return *synced;
    return std::nullopt;
}

QString listed(const std::vector<VdirAccount>& sources)
{
    QStringList names;
    for (const VdirAccount& source : sources)
        names.append(QStringLiteral("%1 (%2)").arg(source.title).arg(int(source.type)));
    return names.join(QStringLiteral(", "));
}

// A count of 0 means no end: weekly(2, 6) is six Mondays, weekly(4) every Wednesday without limit.
// The frequency stays at the rule's default.
RecurrenceRule weekly(int weekday, int count = 0)
{
    RecurrenceRule rule;
    rule.daysOfTheWeek = {{weekday, 0}};
    if (count > 0)
        rule.recurrenceEnd = RecurrenceRule::End{std::nullopt, count};
    return rule;
}

// One run over the check calendar: its slots, the adapter that edits, the read-backs.
struct Run {
    CheckReport& report;
    Defaults& defaults;
    SystemCalendar& adapter;
    VdirCalendar calendar;
    DayCalendar clock = DayCalendar::current();
    // Day 0 of each slot. It is filled in once the calendar exists, and slots mean nothing before
    // that.
    Date base;

    // Steps in calendar days and then sets the hour, so 10:00 stays 10:00 across a clock change,
    // which adding multiples of 86400 seconds would not ensure.
    [[nodiscard]] Date slot(int day, int hour) const { return clock.settingTime(clock.addingDays(base, day), hour, 0); }

    [[nodiscard]] Entries at(const QString& title, int hour, std::initializer_list<int> days) const
    {
        Entries made;
        for (int day : days)
            made.emplace_back(slot(day, hour), title);
        return made;
    }

    // Read through a connection of its own, as another program would see the calendar.
    [[nodiscard]] Entries seen() const
    {
        const CalendarStore fresh(defaults);
        // A calendar that can't be found reads as empty, which then shows up as a mismatch in
        // expectSeen.
        if (!fresh.calendar(calendar.calendarPath))
            return {};
        Entries found;
        // The window runs from a week before the base Monday to eight weeks after it. It bounds
        // what an endless series yields, and an expected list must name everything that falls
        // inside it.
        for (const VdirEvent& event : fresh.events(clock.addingDays(base, -7), clock.addingDays(base, 56),
                                                    QStringList{calendar.calendarPath}))
            found.emplace_back(event.startDate, event.title.value_or(QString()));
        std::stable_sort(found.begin(), found.end(), [](const Entry& a, const Entry& b) { return a.first < b.first; });
        return found;
    }

    // Finds an occurrence by its current start, to within a second, and only in the check's own
    // calendar, so the user's events at the same time are never picked for an edit. The title is
    // not compared.
    [[nodiscard]] std::optional<CalEvent> event(Date start) const
    {
        for (const CalEvent& found : adapter.events(start - 60, start + 3600)) {
            if (found->calendarID == "a:" + calendar.calendarPath && std::abs(found->start - start) < 1)
                return found;
        }
        return std::nullopt;
    }

    static QString describe(const Entries& entries)
    {
        QStringList parts;
        for (const auto& [start, title] : entries)
            parts.append(Formats::current().formatSkeleton(start, QStringLiteral("EEEdjmm")) + u' ' + title);
        return parts.join(QStringLiteral(" | "));
    }

    // Takes the wanted list by value because it sorts it; callers may list entries in any order.
    // Both lists must have the same length, with equal titles and starts less than a second apart.
    // Only a mismatch prints the two lists.
    void expectSeen(const QString& text, Entries want) const
    {
        std::stable_sort(want.begin(), want.end(), [](const Entry& a, const Entry& b) { return a.first < b.first; });
        const Entries got = seen();
        const bool same = std::equal(want.begin(), want.end(), got.begin(), got.end(), [](const Entry& a, const Entry& b) {
            return std::abs(a.first - b.first) < 1 && a.second == b.second;
        });
        report.expect(text, same);
        if (same)
            return;
        report.line("     want " + describe(want));
        report.line("     got  " + describe(got));
    }

    // Saves a one-hour event whose first occurrence is the given slot, so the day must fall on the
    // rule's weekday: day 0 for Mondays, day 2 for Wednesdays. A failed save throws to the caller.
    void newSeries(const QString& title, int day, int hour, const RecurrenceRule& rule) const
    {
        VdirEvent made;
        made.title = title;
        made.startDate = slot(day, hour);
        made.endDate = slot(day, hour + 1);
        made.calendar = calendar;
        made.recurrenceRules = {rule};
        adapter.store().save(made, CalendarStore::Span::ThisEvent);
    }

    // An edit whose occurrence is missing is skipped: the read-back after it tells.
    void update(Date at, const QString& title, int day, int hour, bool future) const
    {
        if (const auto found = event(at))
            adapter.update(*found, title, slot(day, hour), slot(day, hour + 1), future);
    }

    void remove(Date at, bool future) const
    {
        if (const auto found = event(at))
            adapter.remove(*found, future);
    }
};

Entries joined(std::initializer_list<Entries> parts)
{
    Entries all;
    for (const Entries& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// A refused edit leaves no line of its own: the read-back after it tells.
template <typename Edit>
void ignoringRefusal(Edit edit)
{
    try {
        edit();
    } catch (const std::exception&) {
    }
}

QString describeError(const std::exception& error)
{
    // A DescribedError carries its own text; others fall back to what().
    if (const auto* described = dynamic_cast<const DescribedError*>(&error))
        return described->description();
    return QString::fromUtf8(error.what());
}

// Midnight of the first Monday after the moment a week from today's midnight: 8 to 14 days on.
Date baseMonday(const DayCalendar& clock)
{
    // From Wednesday 30 September this starts at Thursday 8 October and stops at Monday 12
    // October. Even a week before the base is then later than today, so the whole read-back window
    // lies ahead.
    Date day = clock.addingDays(clock.startOfDay(Date::now()), 8);
    while (clock.weekday(day) != 2)
        day = clock.addingDays(day, 1);
    return day;
}

void editCases(const Run& r)
{
    // What the first edit leaves and the next three must not touch: day 0 unchanged, and day 7
    // moved to 11:00 under its new name.
    const Entries before = joined({r.at("Check", 10, {0}), r.at("Only", 11, {7})});
    ignoringRefusal([&] { r.update(r.slot(7, 10), "Only", 7, 11, false); });
    r.expectSeen("only this event: one moves, the rest stay", joined({before, r.at("Check", 10, {14, 21, 28, 35})}));
    // Day 14 is now the first of the changed part, so days 14, 21, 28 and 35 move to 9:00
    // together.
    ignoringRefusal([&] { r.update(r.slot(14, 10), "Later", 14, 9, true); });
    r.expectSeen("all future, new time: this one and the rest move, the ones before stay",
                 joined({before, r.at("Later", 9, {14, 21, 28, 35})}));
    try {
        // Looks for day 21 at 9:00, the hour set by the edit before. Moving it to day 22 shifts
        // the rest by one day, 28 to 29 and 35 to 36, while day 14 stays on Monday.
        r.update(r.slot(21, 9), "Later", 22, 9, true);
    } catch (const std::exception& error) {
        r.report.line("     " + describeError(error));
    }
    r.expectSeen("all future, another day: the rest repeat on Tuesdays", joined({before, r.at("Later", 9, {14, 22, 29, 36})}));
    // Removes day 29 and day 36 after it, leaving 14 and 22 of this title.
    ignoringRefusal([&] { r.remove(r.slot(29, 9), true); });
    r.expectSeen("delete all future: the ones before stay", joined({before, r.at("Later", 9, {14, 22})}));
    ignoringRefusal([&] { r.remove(r.slot(0, 10), false); });
    r.expectSeen("delete only this one: the rest stay", joined({r.at("Only", 11, {7}), r.at("Later", 9, {14, 22})}));
}

void endlessCase(const Run& r)
{
    ignoringRefusal([&] { r.newSeries("Always", 2, 14, weekly(4)); });
    // Day 16 is the third Wednesday after 2 and 9. The new series runs from day 17 to day 52; the
    // next Thursday, 59, is past the read-back window.
    ignoringRefusal([&] { r.update(r.slot(16, 14), "Thursdays", 17, 14, true); });
    r.expectSeen("a series with no end: renamed and moved to Thursdays from its third time on",
                 joined({r.at("Only", 11, {7}), r.at("Later", 9, {14, 22}), r.at("Always", 14, {2, 9}),
                         r.at("Thursdays", 14, {17, 24, 31, 38, 45, 52})}));
}

// Tests the rule arithmetic alone, without touching the calendar. A day of the month can't simply
// be shifted, so an exception is the passing result there; for the weekly rule, an exception
// leaves the flag false and fails the case.
void ruleCases(const Run& r)
{
    RecurrenceRule monthly;
    monthly.frequency = RecurrenceRule::Frequency::Monthly;
    monthly.daysOfTheMonth = {15};
    bool refused = false;
    try {
        (void)SystemCalendar::shifted(monthly, 1);
    } catch (const std::exception&) {
        refused = true;
    }
    r.report.expect("a monthly-on-the-15th series won't move a day", refused);
    bool sunday = false;
    try {
        const RecurrenceRule moved = SystemCalendar::shifted(weekly(2), -1);
        sunday = moved.daysOfTheWeek.size() == 1 && moved.daysOfTheWeek.first().dayOfTheWeek == 1;
    } catch (const std::exception&) {
    }
    r.report.expect("every Monday moved a day back is every Sunday", sunday);
}

// The cases in order; false when the first series could not be written and nothing was judged.
bool cases(const Run& r)
{
    try {
        // Six occurrences, on days 0 to 35. Every later edit case works on this series, so there
        // is no point in going on without it.
        r.newSeries("Check", 0, 10, weekly(2, 6));
    } catch (const std::exception& error) {
        r.report.expect("couldn't make the series: " + describeError(error), false);
        return false;
    }
    r.expectSeen("six Mondays at 10:00", r.at("Check", 10, {0, 7, 14, 21, 28, 35}));
    const auto repeating = r.event(r.slot(7, 10));
    r.report.expect("a repeating event reads as repeating", repeating && (*repeating)->repeats == true);
    editCases(r);
    endlessCase(r);
    ruleCases(r);
    return true;
}

void summary(const Run& r)
{
    if (r.report.passed())
        r.report.expect("repeating events change in Calendar", true);
    else
        r.report.expect("repeating events", false);
}

// Removed through the adapter's connection, and looked for again through a new one.
void cleanUp(const Run& r)
{
    // A refused removal is not reported here; the lookup below decides which line is printed.
    ignoringRefusal([&] { r.adapter.store().removeCalendar(r.calendar.calendarPath); });
    const CalendarStore fresh(r.defaults);
    r.report.line(fresh.calendar(r.calendar.calendarPath) ? QStringLiteral("MISS check calendar left behind")
                                                                 : QStringLiteral("ok   check calendar removed"));
}

} // namespace

QCoro::Task<bool> run(bool icloud, CheckReport& report, Defaults& defaults)
{
    SystemCalendar adapter(defaults);
    // Checked before anything is listed or made, so without readable access the run ends with
    // nothing written.
    if (adapter.store().rootAccess() != CalendarStore::RootAccess::Readable) {
        report.expect("no calendar access", false);
        co_return false;
    }
    const std::vector<VdirAccount> sources = adapter.store().sources();
    const std::optional<VdirAccount> source = chosenSource(sources, icloud);
    if (!source) {
        report.expect("no On My Mac calendar source here; not writing to a synced calendar (add icloud to use one "
                      "of its own there)", false);
        report.line("sources: " + listed(sources));
        co_return false;
    }
    // Run holds references to the adapter and report, both of which outlive it here. The empty
    // calendar and base are set below, before any case uses them.
    Run r{report, defaults, adapter, {}, DayCalendar::current(), {}};
    try {
        r.calendar = adapter.store().makeCalendar(calendarTitle, *source);
    } catch (const std::exception& error) {
        report.expect("couldn't make a calendar: " + describeError(error), false);
        co_return false;
    }
    report.line("on " + source->title + ": " + r.calendar.title);
    r.base = baseMonday(r.clock);
    bool judged = false;
    try {
        judged = cases(r);
    } catch (const std::exception& error) {
        // Reached by what the cases don't catch themselves, such as a read-back that throws.
        // Counting it as judged still prints the summary, and catching it here lets the clean-up
        // run.
        report.expect("the check stopped: " + describeError(error), false);
        judged = true;
    }
    if (judged)
        summary(r);
    cleanUp(r);
    co_return report.passed();
}

} // namespace SeriesCheck
