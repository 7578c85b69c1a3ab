/*
 * Turns a calendar file's text into its events and their occurrences, expanding each series over a
 * window. read bounds and parses the text, then hands each UID's group to readGroup, which reads
 * the master and its overrides and lets Expansion work through a series' rules and extra dates.
 * Starts are matched by the whole second of the original start, so a moved occurrence is still
 * recognised. Expansion must be given its ranges and skipped starts before its rules and dates.
 * Events that do not repeat are passed on whatever the window.
 */
#include "platform/calendarstore/ics_reader.h"

#include "platform/calendarstore/ical_lock.h"
#include "platform/calendarstore/ical_parts.h"
#include "platform/calendarstore/ical_rules.h"
#include "platform/calendarstore/ics_bounds.h"

#include <QSet>

#include <algorithm>

namespace IcsReader {
namespace {

using IcalParts::Timing;

// Starts that differ only by a fraction of a second share a key. Rounding down treats times before
// 1970 the same way: -0.5 gives -1.
qint64 keyOf(Date date) { return qint64(std::floor(date.unix())); }

// Nothing means the property lacks the parameter; one that is there without text gives an empty
// string. Only CN has its text read.
std::optional<QString> parameter(icalproperty* property, icalparameter_kind kind)
{
    icalparameter* found = icalproperty_get_first_parameter(property, kind);
    if (!found)
        return std::nullopt;
    const char* raw = kind == ICAL_CN_PARAMETER ? icalparameter_get_cn(found) : nullptr;
    return QString::fromUtf8(raw ? raw : "");
}

// A missing status and an unfamiliar one differ: the first counts as Pending, the second as
// Unknown.
int statusOf(icalproperty* property)
{
    icalparameter* found = icalproperty_get_first_parameter(property, ICAL_PARTSTAT_PARAMETER);
    if (!found)
        return VdirParticipant::Pending; // iCalendar's default
    switch (icalparameter_get_partstat(found)) {
    case ICAL_PARTSTAT_NEEDSACTION: return VdirParticipant::Pending;
    case ICAL_PARTSTAT_ACCEPTED: return VdirParticipant::Accepted;
    case ICAL_PARTSTAT_DECLINED: return VdirParticipant::Declined;
    case ICAL_PARTSTAT_TENTATIVE: return VdirParticipant::Tentative;
    case ICAL_PARTSTAT_DELEGATED: return VdirParticipant::Delegated;
    case ICAL_PARTSTAT_COMPLETED: return VdirParticipant::Completed;
    case ICAL_PARTSTAT_INPROCESS: return VdirParticipant::InProcess;
    default: return VdirParticipant::Unknown;
    }
}

VdirParticipant participantOf(icalproperty* property)
{
    return VdirParticipant{parameter(property, ICAL_CN_PARAMETER), IcalParts::valueText(property), false,
                            statusOf(property)};
}

// These rules only describe the event. Expansion reads the RRULEs again from libical, since hourly
// and finer rules would turn daily here. A dropped UNTIL is not noted at this point; addRules does
// that for a series.
QList<RecurrenceRule> rulesOf(icalcomponent* event, const Timing& timing)
{
    QList<RecurrenceRule> rules;
    for (icalproperty* rule = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY); rule;
         rule = icalcomponent_get_next_property(event, ICAL_RRULE_PROPERTY))
        rules.push_back(IcalRules::fromIcal(IcalParts::rule(rule), timing.zone));
    return rules;
}

// Serves masters and overrides alike. The caller adds the rules and file position, and for an
// override replaces occurrenceDate, which begins as the event's own start.
VdirEvent eventOf(icalcomponent* event, const Timing& timing)
{
    VdirEvent found;
    found.title = IcalParts::text(event, ICAL_SUMMARY_PROPERTY);
    found.startDate = timing.start;
    found.endDate = timing.end;
    found.isAllDay = timing.isAllDay;
    found.location = IcalParts::text(event, ICAL_LOCATION_PROPERTY);
    found.notes = IcalParts::text(event, ICAL_DESCRIPTION_PROPERTY);
    found.url = IcalParts::text(event, ICAL_URL_PROPERTY);
    if (icalproperty* organizer = icalcomponent_get_first_property(event, ICAL_ORGANIZER_PROPERTY))
        found.organizer = participantOf(organizer);
    for (icalproperty* attendee = icalcomponent_get_first_property(event, ICAL_ATTENDEE_PROPERTY); attendee;
         attendee = icalcomponent_get_next_property(event, ICAL_ATTENDEE_PROPERTY))
        found.attendees.push_back(participantOf(attendee));
    if (const char* uid = icalcomponent_get_uid(event))
        found.uid = QString::fromUtf8(uid);
    if (!timing.isAllDay)
        found.timeZone = timing.zone.timeZone();
    found.occurrenceDate = timing.start;
    return found;
}

// Extra dates alone make a series too, even without a rule.
bool hasRecurrence(icalcomponent* event)
{
    return icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY)
        || icalcomponent_get_first_property(event, ICAL_RDATE_PROPERTY);
}

// One text for rules, extra dates and removed dates, so that note reports it once however many
// there are.
const QString impossibleDate = QStringLiteral("a date that cannot exist was left out");

void note(QStringList& problems, const QString& problem)
{
    if (!problems.contains(problem))
        problems.append(problem);
}

bool isSubDaily(icalrecurrencetype_frequency frequency)
{
    return frequency == ICAL_SECONDLY_RECURRENCE || frequency == ICAL_MINUTELY_RECURRENCE
        || frequency == ICAL_HOURLY_RECURRENCE;
}

// Clock seconds without a zone, fit only for differences and for turning back into a wall time.
// Julian days run on without gaps across months and leap years.
qint64 wallSeconds(const icaltimetype& wall)
{
    return QDate(wall.year, wall.month, wall.day).toJulianDay() * 86400 + wall.hour * 3600 + wall.minute * 60
        + wall.second;
}

// The last start on a sub-daily rule's own grid (its start plus whole intervals) at or before
// `jump`. libical's own jump loses the phase of such rules.
icaltimetype onGrid(const icalrecurrencetype& rule, const icaltimetype& start, const icaltimetype& jump)
{
    const qint64 unit = rule.freq == ICAL_SECONDLY_RECURRENCE ? 1 : rule.freq == ICAL_MINUTELY_RECURRENCE ? 60 : 3600;
    const qint64 period = unit * std::max<qint64>(rule.interval, 1);
    const qint64 first = wallSeconds(start);
    // Integer division counts the whole periods: from 09:00 every 7 minutes with a jump at 10:00,
    // 3600 / 420 is 8, and 8 periods of 420 seconds lead to 09:56. It rounds towards zero, so the
    // jump must not lie before the start; iteratorFor sees to that.
    const qint64 at = first + (wallSeconds(jump) - first) / period * period;
    const QDate day = QDate::fromJulianDay(at / 86400);
    icaltimetype wall = start;
    wall.year = day.year();
    wall.month = day.month();
    wall.day = day.day();
    wall.hour = int(at % 86400 / 3600);
    wall.minute = int(at % 3600 / 60);
    wall.second = int(at % 60);
    return wall;
}

// A changed occurrence with RANGE=THISANDFUTURE: its changes hold for every later occurrence
// until the next such change.
struct Range {
    // The start as the series' own rules give it, before the change moved it.
    Date original;
    VdirEvent shape;
    // In seconds, positive for later. The end has a shift of its own, so a range can change the
    // length as well as the time.
    double startShift = 0;
    double endShift = 0;
};

// The starts of one series that fall in the window, by its rules and extra dates.
class Expansion final {
public:
    // The base event, timing and problems are held by reference and must outlive the expansion.
    Expansion(const VdirEvent& base, const Timing& timing, icalcomponent* calendar, Date from, Date to,
              QStringList& problems)
        : base_(base), timing_(timing), calendar_(calendar), from_(from), to_(to), problems_(problems) {}

    // Affects only starts added afterwards, so it has to come before addRules and addDates.
    void skip(Date start) { skipped_.insert(keyOf(start)); }

    // Ranges in order of their original starts.
    void setRanges(std::vector<Range> ranges)
    {
        ranges_ = std::move(ranges);
        for (const Range& range : ranges_) {
            // A range that moves occurrences two hours later makes lead_ 7200, and walking then
            // begins that much earlier: an original before the window may be shown inside it.
            // Shifts the other way go into reach_, and neither falls below 0.
            lead_ = std::max(lead_, range.startShift);
            reach_ = std::max(reach_, -range.startShift);
        }
    }

    // Each RRULE is walked on its own and the results are joined; a start that two rules share is
    // kept once, through added_.
    void addRules(icalcomponent* master)
    {
        bool anyRule = false;
        for (icalproperty* property = icalcomponent_get_first_property(master, ICAL_RRULE_PROPERTY); property;
             property = icalcomponent_get_next_property(master, ICAL_RRULE_PROPERTY)) {
            anyRule = true;
            bool dropped = false;
            const icalrecurrencetype rule = IcalParts::rule(property, &dropped);
            if (dropped)
                note(problems_, impossibleDate);
            // stride compares UNTIL with wall times itself, so it needs this conversion as much as
            // the iterator does.
            walk(IcalRules::withWallUntil(rule, timing_.zone, timing_.isAllDay));
        }
        if (!anyRule) // a series of extra dates alone still happens at its start
            add(timing_.start, timing_.end);
    }

    // An extra date on a start already added is dropped by add, so after addRules the length from
    // the rule holds over that of a period.
    void addDates(icalcomponent* master)
    {
        for (icalproperty* extra = icalcomponent_get_first_property(master, ICAL_RDATE_PROPERTY); extra;
             extra = icalcomponent_get_next_property(master, ICAL_RDATE_PROPERTY))
            addDate(extra, icalproperty_get_rdate(extra));
    }

    std::vector<VdirEvent>& found() { return found_; }

private:
    void addDate(icalproperty* extra, const icaldatetimeperiodtype& value)
    {
        const icalperiodtype& period = value.period;
        if (!icalperiodtype_is_null_period(period)) {
            // A period brings its own length, as an end or as a duration, and the series' length
            // is not used.
            const bool hasEnd = !icaltime_is_null_time(period.end);
            if (!IcalParts::isValid(period.start) || (hasEnd && !IcalParts::isValid(period.end))) {
                note(problems_, impossibleDate);
                return;
            }
            const Date start = IcalParts::momentOf(extra, period.start, calendar_, timing_.zone.local());
            const Date end = hasEnd ? IcalParts::momentOf(extra, period.end, calendar_, timing_.zone.local())
                                    : start + icaldurationtype_as_int(period.duration);
            add(start, end);
            return;
        }
        if (!IcalParts::isValid(value.time)) {
            note(problems_, impossibleDate);
            return;
        }
        // An extra day in a day series gets its end from occurrenceAt, like the days the rules
        // give. Other values take the master's length in seconds.
        if (value.time.is_date && timing_.isAllDay) {
            const auto [start, end] = timing_.occurrenceAt(value.time);
            add(start, end);
            return;
        }
        const Date start = IcalParts::momentOf(extra, value.time, calendar_, timing_.zone.local());
        add(start, start + (timing_.end - timing_.start));
    }

    // An iterator from the series' start, or for a series without a count from just before
    // the window, in the rule's own phase: where such a series stands depends on no step before.
    icalrecur_iterator* iteratorFor(const icalrecurrencetype& rule) const
    {
        // A margin for the zone's changes of offset; a day's worth of steps is too many for a
        // rule that repeats every second.
        const double margin = isSubDaily(rule.freq) ? 2 * 3600.0 : 2 * 86400.0;
        // The length is taken off because an occurrence that began before the window may still run
        // into it. For a one-hour daily event without ranges and a window from 1 June 12:00, this
        // gives 30 May 11:00.
        const Date early = from_ - (timing_.end - timing_.start) - margin - lead_;
        const icaltimetype jump = timing_.zone.toWall(early, timing_.isAllDay);
        // A counted rule is stepped from its first occurrence, as the count includes those before
        // the window. Wall times are compared as well as moments, so onGrid gets no jump before
        // the start.
        if (rule.count > 0 || early <= timing_.start || icaltime_compare(jump, timing_.wallStart) <= 0)
            return icalrecur_iterator_new(rule, timing_.wallStart);
        if (isSubDaily(rule.freq) && !timing_.isAllDay)
            return icalrecur_iterator_new(rule, onGrid(rule, timing_.wallStart, jump));
        icalrecur_iterator* iterator = icalrecur_iterator_new(rule, timing_.wallStart);
        if (iterator)
            icalrecur_iterator_set_start(iterator, jump);
        return iterator;
    }

    // Tries the direct computation first and falls back to libical's iterator, whose starts come
    // in ascending order.
    void walk(const icalrecurrencetype& rule)
    {
        if (const int days = fixedStep(rule)) {
            stride(rule, days);
            return;
        }
        icalrecur_iterator* iterator = iteratorFor(rule);
        if (!iterator)
            return;
        int step = 0;
        for (; step < maxSteps && !full(); ++step) {
            const icaltimetype wall = icalrecur_iterator_next(iterator);
            if (icaltime_is_null_time(wall))
                break;
            const auto [start, end] = timing_.occurrenceAt(wall);
            // The walk goes on past the window's end by reach_, since a range may move a later
            // original back into the window.
            if (start >= to_ + reach_)
                break;
            add(start, end);
        }
        icalrecur_iterator_free(iterator);
        // True only when the loop ran out of steps, as the breaks leave step lower. Starts that
        // add turned away count as steps too.
        if (step == maxSteps)
            note(problems_, QStringLiteral("a series was cut after %1 steps through its rules").arg(maxSteps));
    }

    // Days between occurrences when a rule is a plain stride (every n days or weeks, the
    // week's day being the start's own), else 0. Such rules are computed directly: libical's
    // iterator is slow, and a counted series would otherwise be walked from its first day.
    int fixedStep(const icalrecurrencetype& rule) const
    {
        // A fixed stride cannot express another calendar system (RSCALE) or a filter that drops or
        // multiplies days, so such rules go to the iterator.
        if (rule.rscale || (rule.freq != ICAL_DAILY_RECURRENCE && rule.freq != ICAL_WEEKLY_RECURRENCE))
            return 0;
        const short* lists[] = {rule.by_second, rule.by_minute, rule.by_hour, rule.by_month_day, rule.by_year_day,
                                rule.by_week_no, rule.by_month, rule.by_set_pos};
        for (const short* list : lists) {
            if (list[0] != ICAL_RECURRENCE_ARRAY_MAX)
                return 0;
        }
        const QDate first(timing_.wallStart.year, timing_.wallStart.month, timing_.wallStart.day);
        if (rule.by_day[0] != ICAL_RECURRENCE_ARRAY_MAX) {
            // libical numbers days from 1 for Sunday, Qt from 1 for Monday: a Sunday is 7 in Qt,
            // and 7 % 7 + 1 is 1. A second day, a position or a day other than the start's own
            // rules the stride out.
            const bool ownDay = rule.freq == ICAL_WEEKLY_RECURRENCE && rule.by_day[1] == ICAL_RECURRENCE_ARRAY_MAX
                && icalrecurrencetype_day_position(rule.by_day[0]) == 0
                && int(icalrecurrencetype_day_day_of_week(rule.by_day[0])) == first.dayOfWeek() % 7 + 1;
            if (!ownDay)
                return 0;
        }
        const int interval = std::max<int>(rule.interval, 1);
        return rule.freq == ICAL_WEEKLY_RECURRENCE ? 7 * interval : interval;
    }

    void stride(const icalrecurrencetype& rule, int days)
    {
        const QDate first(timing_.wallStart.year, timing_.wallStart.month, timing_.wallStart.day);
        const Date early = from_ - (timing_.end - timing_.start) - 2 * 86400.0 - lead_;
        const icaltimetype earlyWall = timing_.zone.toWall(early, true);
        const qint64 behind = first.daysTo(QDate(earlyWall.year, earlyWall.month, earlyWall.day));
        // The number of the last occurrence at or before the early day. From 1 January every 14
        // days, with 20 February as the early day, 50 / 14 gives 3, which is 12 February. A series
        // that begins later starts at 0.
        qint64 index = std::max<qint64>(0, behind / days);
        const bool hasEnd = !icaltime_is_null_time(rule.until);
        for (int step = 0; step < maxSteps && !full(); ++step, ++index) {
            // The index counts from the series' first start, so COUNT=10 allows 0 to 9 wherever
            // the loop began.
            if (rule.count > 0 && index >= rule.count)
                break;
            const QDate day = first.addDays(index * days);
            // Only the date changes: the clock time stays that of the first start, so a 09:00
            // event remains at 09:00 when the zone's offset changes.
            icaltimetype wall = timing_.wallStart;
            wall.year = day.year();
            wall.month = day.month();
            wall.day = day.day();
            // UNTIL is inclusive, so an occurrence exactly on it stays.
            if (hasEnd && icaltime_compare(wall, rule.until) > 0)
                break;
            const auto [start, end] = timing_.occurrenceAt(wall);
            if (start >= to_ + reach_)
                break;
            add(start, end);
        }
    }

    // Counts what was kept over all the rules and extra dates of this series, not the starts
    // tried.
    bool full()
    {
        if (int(found_.size()) < maxOccurrences)
            return false;
        note(problems_, QStringLiteral("a series was cut at %1 occurrences in one read").arg(maxOccurrences));
        return true;
    }

    // The range whose changes hold at an original start, if any.
    const Range* rangeAt(Date start) const
    {
        // The last range that began earlier wins, which relies on their order. With changes on 3
        // and 17 March, 10 March follows the first and 24 March the second. A range's own start is
        // in the skipped set, as its changed occurrence is shown instead.
        const Range* found = nullptr;
        for (const Range& range : ranges_) {
            if (range.original < start)
                found = &range;
        }
        return found;
    }

    void add(Date start, Date end)
    {
        // The original start is what EXDATE and RECURRENCE-ID name, so an occurrence moved from
        // 10:00 to 11:00 is still looked up under 10:00.
        if (skipped_.contains(keyOf(start)) || added_.contains(keyOf(start)) || full())
            return;
        const Range* range = rangeAt(start);
        const Date shownStart = range ? start + range->startShift : start;
        const Date shownEnd = range ? end + range->endShift : end;
        // The window is tested against the shown times, after any shift.
        if (!overlaps(shownStart, shownEnd, from_, to_))
            return;
        added_.insert(keyOf(start));
        // A range supplies the whole changed event, title and notes included; only the dates are
        // set afresh.
        VdirEvent occurrence = range ? range->shape : base_;
        occurrence.startDate = shownStart;
        occurrence.endDate = shownEnd;
        occurrence.occurrenceDate = start;
        found_.push_back(std::move(occurrence));
    }

    const VdirEvent& base_;
    const Timing& timing_;
    icalcomponent* calendar_;
    Date from_;
    Date to_;
    QStringList& problems_;
    std::vector<Range> ranges_;
    double lead_ = 0;  // the furthest a range moves occurrences later
    double reach_ = 0; // the furthest a range moves occurrences earlier
    QSet<qint64> skipped_;
    QSet<qint64> added_;
    std::vector<VdirEvent> found_;
};

bool isThisAndFuture(icalcomponent* override)
{
    icalproperty* id = icalcomponent_get_first_property(override, ICAL_RECURRENCEID_PROPERTY);
    icalparameter* range = id ? icalproperty_get_first_parameter(id, ICAL_RANGE_PARAMETER) : nullptr;
    return range && icalparameter_get_range(range) == ICAL_RANGE_THISANDFUTURE;
}

// An impossible EXDATE is noted and passed over, and the ones after it still count.
void skipRemoved(Expansion& expansion, icalcomponent* master, icalcomponent* calendar, const QTimeZone& local,
                 QStringList& problems)
{
    for (icalproperty* removed = icalcomponent_get_first_property(master, ICAL_EXDATE_PROPERTY); removed;
         removed = icalcomponent_get_next_property(master, ICAL_EXDATE_PROPERTY)) {
        const icaltimetype value = icalproperty_get_exdate(removed);
        if (!IcalParts::isValid(value)) {
            note(problems, impossibleDate);
            continue;
        }
        expansion.skip(IcalParts::momentOf(removed, value, calendar, local));
    }
}

void readGroup(const IcalParts::Group& group, icalcomponent* calendar, Date from, Date to,
               const QTimeZone& local, Contents& contents, std::vector<VdirEvent>& occurrences)
{
    // Events without a UID cannot be told apart by it, so they carry their place in the file
    // instead.
    std::optional<int> position;
    if (group.uid.isEmpty())
        position = group.position;
    std::optional<Timing> masterTiming;
    std::optional<VdirEvent> master;
    // The timing is assigned inside the condition. If it fails, master stays empty and nothing is
    // expanded, but the overrides are still read.
    if (group.master && (masterTiming = IcalParts::timing(group.master, calendar, local))) {
        master = eventOf(group.master, *masterTiming);
        master->recurrenceRules = rulesOf(group.master, *masterTiming);
        master->filePosition = position;
        contents.items.push_back(*master);
    } else if (group.master) {
        note(contents.problems, QStringLiteral("an event without a start that can exist was left out"));
    }
    // True only when the master could be read, so the series code below may use master and
    // masterTiming.
    const bool series = master && hasRecurrence(group.master);

    // Changed occurrences replace the ones they stand for; cancelled ones just remove them.
    QSet<qint64> replaced;
    std::vector<VdirEvent> changed;
    std::vector<Range> ranges;
    for (icalcomponent* override : group.overrides) {
        const auto timing = IcalParts::timing(override, calendar, local);
        const auto original = IcalParts::recurrenceId(override, group.master, calendar, local);
        // Without a start of its own and a known original it replaces nothing.
        if (!timing || !original)
            continue;
        // Recorded before the test for cancelled ones, so that those remove their occurrence as
        // well.
        replaced.insert(keyOf(*original));
        if (IcalParts::isCancelled(override))
            continue;
        VdirEvent event = eventOf(override, *timing);
        event.occurrenceDate = original;
        event.filePosition = position;
        if (master)
            event.recurrenceRules = master->recurrenceRules;
        // The end is measured from where the original would have ended. With a master from 10:00
        // to 11:00 and a change to 10:30 to 12:00, the start shifts by 1800 seconds and the end by
        // 3600.
        if (series && isThisAndFuture(override))
            ranges.push_back(Range{*original, event, event.startDate - *original,
                                   event.endDate - (*original + (master->endDate - master->startDate))});
        // Listed as an item whatever the window; the window limits only a series' occurrences.
        contents.items.push_back(event);
        changed.push_back(std::move(event));
    }

    std::vector<VdirEvent> shown;
    if (series) {
        contents.repeats = true;
        Expansion expansion(*master, *masterTiming, calendar, from, to, contents.problems);
        std::sort(ranges.begin(), ranges.end(), [](const Range& a, const Range& b) { return a.original < b.original; });
        expansion.setRanges(std::move(ranges));
        skipRemoved(expansion, group.master, calendar, local, contents.problems);
        // Keys are whole seconds, so turning one into a date and back gives the same key.
        for (qint64 key : std::as_const(replaced))
            expansion.skip(Date::fromUnix(double(key)));
        expansion.addRules(group.master);
        expansion.addDates(group.master);
        shown = std::move(expansion.found());
        for (VdirEvent& event : changed) {
            if (overlaps(event.startDate, event.endDate, from, to))
                shown.push_back(std::move(event));
        }
        // Stable, so at equal starts the generated occurrences stay ahead of the changed ones.
        std::stable_sort(shown.begin(), shown.end(),
                         [](const VdirEvent& a, const VdirEvent& b) { return a.startDate < b.startDate; });
    } else {
        // The window is not applied here. A change that stands for the event's own start still
        // takes its place.
        if (master && !replaced.contains(keyOf(master->startDate)))
            shown.push_back(*master);
        for (VdirEvent& event : changed)
            shown.push_back(std::move(event));
    }
    for (VdirEvent& event : shown)
        occurrences.push_back(std::move(event));
}

} // namespace

// The window includes `from` but not `to`. For 10:00 to 11:00, an event from 09:00 to 10:00 is
// out, and so is one that starts at 11:00. The second test lets in an event without length at
// exactly 10:00, which the first would miss.
bool overlaps(Date start, Date end, Date from, Date to)
{
    if (start >= to)
        return false;
    return end > from || (end <= start && start >= from);
}

std::optional<Contents> read(QByteArray text, Date from, Date to, const QTimeZone& local)
{
    IcalLock::prepare();
    Contents contents;
    const IcalParts::Component calendar = IcalParts::parseCalendar(IcsBounds::tamed(std::move(text), contents.problems));
    if (!calendar)
        return std::nullopt;
    // Needs the parsed components, and has to come before the groups are read, because that
    // converts times.
    IcsBounds::tameZones(calendar.get(), contents.problems);
    std::vector<VdirEvent> occurrences;
    for (const IcalParts::Group& group : IcalParts::groups(calendar.get(), local)) {
        // Taken anew for each group, so others waiting for the lock can get in between the groups
        // of a large file.
        const IcalLock lock(IcalLock::Use::Read);
        readGroup(group, calendar.get(), from, to, local, contents, occurrences);
    }
    contents.setOccurrences(std::move(occurrences));
    return contents;
}

// Where the two lists are equal, as in a file of plain single events, only items is kept. The
// comparison uses items as they stand, so they must be complete, and it comes before the move that
// empties the argument.
void Contents::setOccurrences(std::vector<VdirEvent> occurrences)
{
    sameAsItems_ = occurrences == items;
    occurrences_ = sameAsItems_ ? std::vector<VdirEvent>() : std::move(occurrences);
}

// Sets the same state as equal lists would, without building or comparing a second one.
void Contents::setOccurrencesToItems()
{
    occurrences_.clear();
    sameAsItems_ = true;
}

} // namespace IcsReader
