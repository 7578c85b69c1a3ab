#include "platform/calendarstore/ics_reader.h"

#include "platform/calendarstore/ical_lock.h"
#include "platform/calendarstore/ical_parts.h"
#include "platform/calendarstore/ical_rules.h"

#include <QSet>

#include <algorithm>

namespace IcsReader {
namespace {

using IcalParts::Timing;

// More steps than this through one series is a rule gone wrong, not a calendar.
constexpr int maxSteps = 200000;

qint64 keyOf(Date date) { return qint64(std::floor(date.unix())); }

std::optional<QString> parameter(icalproperty* property, icalparameter_kind kind)
{
    icalparameter* found = icalproperty_get_first_parameter(property, kind);
    if (!found)
        return std::nullopt;
    const char* raw = kind == ICAL_CN_PARAMETER ? icalparameter_get_cn(found) : nullptr;
    return QString::fromUtf8(raw ? raw : "");
}

int statusOf(icalproperty* property)
{
    icalparameter* found = icalproperty_get_first_parameter(property, ICAL_PARTSTAT_PARAMETER);
    if (!found)
        return StoreParticipant::Pending; // iCalendar's default
    switch (icalparameter_get_partstat(found)) {
    case ICAL_PARTSTAT_NEEDSACTION: return StoreParticipant::Pending;
    case ICAL_PARTSTAT_ACCEPTED: return StoreParticipant::Accepted;
    case ICAL_PARTSTAT_DECLINED: return StoreParticipant::Declined;
    case ICAL_PARTSTAT_TENTATIVE: return StoreParticipant::Tentative;
    case ICAL_PARTSTAT_DELEGATED: return StoreParticipant::Delegated;
    case ICAL_PARTSTAT_COMPLETED: return StoreParticipant::Completed;
    case ICAL_PARTSTAT_INPROCESS: return StoreParticipant::InProcess;
    default: return StoreParticipant::Unknown;
    }
}

StoreParticipant participantOf(icalproperty* property)
{
    const char* address = icalproperty_get_value_as_string(property);
    return StoreParticipant{parameter(property, ICAL_CN_PARAMETER),
                            QString::fromUtf8(address ? address : ""), false, statusOf(property)};
}

QList<RecurrenceRule> rulesOf(icalcomponent* event, const Timing& timing)
{
    QList<RecurrenceRule> rules;
    for (icalproperty* rule = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY); rule;
         rule = icalcomponent_get_next_property(event, ICAL_RRULE_PROPERTY))
        rules.push_back(IcalRules::fromIcal(icalproperty_get_rrule(rule), timing.zone));
    return rules;
}

StoreEvent eventOf(icalcomponent* event, const Timing& timing)
{
    StoreEvent found;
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
        found.externalIdentifier = QString::fromUtf8(uid);
    if (!timing.isAllDay)
        found.timeZone = timing.zone.timeZone();
    found.occurrenceDate = timing.start;
    return found;
}

bool hasRecurrence(icalcomponent* event)
{
    return icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY)
        || icalcomponent_get_first_property(event, ICAL_RDATE_PROPERTY);
}

// The starts of one series that fall in the window, by its rules and extra dates.
class Expansion final {
public:
    Expansion(const StoreEvent& base, const Timing& timing, icalcomponent* calendar, Date from, Date to)
        : base_(base), timing_(timing), calendar_(calendar), from_(from), to_(to) {}

    void skip(Date start) { skipped_.insert(keyOf(start)); }

    void addRules(icalcomponent* master)
    {
        bool anyRule = false;
        for (icalproperty* rule = icalcomponent_get_first_property(master, ICAL_RRULE_PROPERTY); rule;
             rule = icalcomponent_get_next_property(master, ICAL_RRULE_PROPERTY)) {
            anyRule = true;
            walk(IcalRules::withWallUntil(icalproperty_get_rrule(rule), timing_.zone, timing_.isAllDay));
        }
        if (!anyRule) // a series of extra dates alone still happens at its start
            add(timing_.start, timing_.end);
    }

    void addDates(icalcomponent* master)
    {
        for (icalproperty* extra = icalcomponent_get_first_property(master, ICAL_RDATE_PROPERTY); extra;
             extra = icalcomponent_get_next_property(master, ICAL_RDATE_PROPERTY)) {
            const icaldatetimeperiodtype value = icalproperty_get_rdate(extra);
            if (!icalperiodtype_is_null_period(value.period)) {
                const Date start = IcalParts::momentOf(extra, value.period.start, calendar_, timing_.zone.local());
                const Date end = icaltime_is_null_time(value.period.end)
                    ? start + icaldurationtype_as_int(value.period.duration)
                    : IcalParts::momentOf(extra, value.period.end, calendar_, timing_.zone.local());
                add(start, end);
                continue;
            }
            if (value.time.is_date && timing_.isAllDay) {
                const auto [start, end] = timing_.occurrenceAt(value.time);
                add(start, end);
                continue;
            }
            const Date start = IcalParts::momentOf(extra, value.time, calendar_, timing_.zone.local());
            add(start, start + (timing_.end - timing_.start));
        }
    }

    std::vector<StoreEvent>& found() { return found_; }

private:
    void walk(const icalrecurrencetype& rule)
    {
        if (const int days = fixedStep(rule)) {
            stride(rule, days);
            return;
        }
        icalrecur_iterator* iterator = icalrecur_iterator_new(rule, timing_.wallStart);
        if (!iterator)
            return;
        // Far from the start, jump to the window; a counted or spaced series must be walked
        // from its start, since where it stands depends on every step before.
        if (rule.count == 0 && rule.interval <= 1) {
            const Date early = from_ - (timing_.end - timing_.start) - 2 * 86400.0;
            const icaltimetype jump = timing_.zone.toWall(early, timing_.isAllDay);
            if (early > timing_.start && icaltime_compare(jump, timing_.wallStart) > 0)
                icalrecur_iterator_set_start(iterator, jump);
        }
        for (int step = 0; step < maxSteps; ++step) {
            const icaltimetype wall = icalrecur_iterator_next(iterator);
            if (icaltime_is_null_time(wall))
                break;
            const auto [start, end] = timing_.occurrenceAt(wall);
            if (start >= to_)
                break;
            add(start, end);
        }
        icalrecur_iterator_free(iterator);
    }

    // Days between occurrences when a rule is a plain stride (every n days or weeks, the
    // week's day being the start's own), else 0. Such rules are computed directly: libical's
    // iterator is slow, and a counted series would otherwise be walked from its first day.
    int fixedStep(const icalrecurrencetype& rule) const
    {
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
        const Date early = from_ - (timing_.end - timing_.start) - 2 * 86400.0;
        const icaltimetype earlyWall = timing_.zone.toWall(early, true);
        const qint64 behind = first.daysTo(QDate(earlyWall.year, earlyWall.month, earlyWall.day));
        qint64 index = std::max<qint64>(0, behind / days);
        const bool hasEnd = !icaltime_is_null_time(rule.until);
        for (int step = 0; step < maxSteps; ++step, ++index) {
            if (rule.count > 0 && index >= rule.count)
                break;
            const QDate day = first.addDays(index * days);
            icaltimetype wall = timing_.wallStart;
            wall.year = day.year();
            wall.month = day.month();
            wall.day = day.day();
            if (hasEnd && icaltime_compare(wall, rule.until) > 0)
                break;
            const auto [start, end] = timing_.occurrenceAt(wall);
            if (start >= to_)
                break;
            add(start, end);
        }
    }

    void add(Date start, Date end)
    {
        if (!overlaps(start, end, from_, to_))
            return;
        if (skipped_.contains(keyOf(start)) || added_.contains(keyOf(start)))
            return;
        added_.insert(keyOf(start));
        StoreEvent occurrence = base_;
        occurrence.startDate = start;
        occurrence.endDate = end;
        occurrence.occurrenceDate = start;
        found_.push_back(std::move(occurrence));
    }

    const StoreEvent& base_;
    const Timing& timing_;
    icalcomponent* calendar_;
    Date from_;
    Date to_;
    QSet<qint64> skipped_;
    QSet<qint64> added_;
    std::vector<StoreEvent> found_;
};

void readGroup(const IcalParts::Group& group, icalcomponent* calendar, Date from, Date to,
               const QTimeZone& local, Contents& contents)
{
    std::optional<Timing> masterTiming;
    std::optional<StoreEvent> master;
    if (group.master && (masterTiming = IcalParts::timing(group.master, calendar, local))) {
        master = eventOf(group.master, *masterTiming);
        master->recurrenceRules = rulesOf(group.master, *masterTiming);
        contents.items.push_back(*master);
    }
    const bool series = master && hasRecurrence(group.master);

    // Changed occurrences replace the ones they stand for; cancelled ones just remove them.
    QSet<qint64> replaced;
    std::vector<StoreEvent> changed;
    for (icalcomponent* override : group.overrides) {
        const auto timing = IcalParts::timing(override, calendar, local);
        const auto original = IcalParts::recurrenceId(override, calendar, local);
        if (!timing || !original)
            continue;
        replaced.insert(keyOf(*original));
        if (IcalParts::isCancelled(override))
            continue;
        StoreEvent event = eventOf(override, *timing);
        event.occurrenceDate = original;
        if (master)
            event.recurrenceRules = master->recurrenceRules;
        contents.items.push_back(event);
        changed.push_back(std::move(event));
    }

    std::vector<StoreEvent> shown;
    if (series) {
        contents.repeats = true;
        Expansion expansion(*master, *masterTiming, calendar, from, to);
        for (icalproperty* removed = icalcomponent_get_first_property(group.master, ICAL_EXDATE_PROPERTY); removed;
             removed = icalcomponent_get_next_property(group.master, ICAL_EXDATE_PROPERTY))
            expansion.skip(IcalParts::momentOf(removed, icalproperty_get_exdate(removed), calendar, local));
        for (qint64 key : std::as_const(replaced))
            expansion.skip(Date::fromUnix(double(key)));
        expansion.addRules(group.master);
        expansion.addDates(group.master);
        shown = std::move(expansion.found());
        for (StoreEvent& event : changed) {
            if (overlaps(event.startDate, event.endDate, from, to))
                shown.push_back(std::move(event));
        }
        std::stable_sort(shown.begin(), shown.end(),
                         [](const StoreEvent& a, const StoreEvent& b) { return a.startDate < b.startDate; });
    } else {
        if (master && !replaced.contains(keyOf(master->startDate)))
            shown.push_back(*master);
        for (StoreEvent& event : changed)
            shown.push_back(std::move(event));
    }
    for (StoreEvent& event : shown)
        contents.occurrences.push_back(std::move(event));
}

} // namespace

bool overlaps(Date start, Date end, Date from, Date to)
{
    if (start >= to)
        return false;
    return end > from || (end <= start && start >= from);
}

std::optional<Contents> read(const QByteArray& text, Date from, Date to, const QTimeZone& local)
{
    IcalLock lock;
    const IcalParts::Component calendar = IcalParts::parseCalendar(text);
    if (!calendar)
        return std::nullopt;
    Contents contents;
    for (const IcalParts::Group& group : IcalParts::groups(calendar.get()))
        readGroup(group, calendar.get(), from, to, local, contents);
    return contents;
}

} // namespace IcsReader
