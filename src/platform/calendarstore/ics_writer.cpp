/*
 * Turns a change to one event into new .ics text by editing libical's component tree, so what the
 * change does not touch in the parsed calendar is carried along. `create` builds a calendar from
 * scratch; `save` and `remove` parse the given text with `open`, which hands back an `Opened`
 * holding the tree and the group of components under the event's UID. What happens next depends on
 * whether that group is a series, whether later occurrences are meant too, and whether the series
 * shows anything before the chosen one. The helpers edit the tree in place and read old values
 * from it, so the order of their calls matters: old rules and times are read before they are
 * overwritten, and rules are written after DTSTART. `Opened::outcome` or `textOf` finally turns
 * the tree back into text.
 */
#include "platform/calendarstore/ics_writer.h"

#include "platform/calendarstore/ical_lock.h"
#include "platform/calendarstore/ical_parts.h"
#include "platform/calendarstore/ical_rules.h"
#include "platform/calendarstore/ics_bounds.h"
#include "platform/calendarstore/ics_reader.h"
#include "platform/calendarstore/store_error.h"

#include <QDateTime>
#include <QSet>

namespace IcsWriter {
namespace {

using IcalParts::Timing;

const QString unreadable = QStringLiteral("The event's calendar file can't be read.");
const QString missing = QStringLiteral("That event is no longer in the calendar.");

// Whole seconds, which is as fine as iCalendar times go, so a Date with a fraction still equals
// the same moment read from a file: 1000.4 and 1000 both give 1000. Flooring keeps this even
// before 1970, where -0.5 gives -1 and not 0.
qint64 keyOf(Date date) { return qint64(std::floor(date.unix())); }

// Collected up front because libical keeps its place in the walk inside the component itself:
// removing or adding properties during the walk would disturb it. Callers can therefore drop what
// they find while looping over the result.
std::vector<icalproperty*> propertiesOf(icalcomponent* component, icalproperty_kind kind)
{
    std::vector<icalproperty*> found;
    for (icalproperty* property = icalcomponent_get_first_property(component, kind); property;
         property = icalcomponent_get_next_property(component, kind))
        found.push_back(property);
    return found;
}

void drop(icalcomponent* component, icalproperty* property)
{
    // Removing a property only detaches it and leaves it to the caller, hence the free. The
    // pointer must not be used afterwards, so anything still needed from it is read first.
    icalcomponent_remove_property(component, property);
    icalproperty_free(property);
}

void dropAll(icalcomponent* component, icalproperty_kind kind)
{
    for (icalproperty* property : propertiesOf(component, kind))
        drop(component, property);
}

void setText(icalcomponent* event, icalproperty_kind kind, const std::optional<QString>& value)
{
    // No value removes the property altogether, while an empty string still writes one with an
    // empty value.
    dropAll(event, kind);
    if (!value)
        return;
    icalproperty* property = icalproperty_new(kind);
    const QByteArray utf8 = value->toUtf8();
    // A link is stored as a URI value because text values get their commas, semicolons and
    // backslashes escaped when written, which would alter the address.
    if (kind == ICAL_URL_PROPERTY)
        icalproperty_set_value(property, icalvalue_new_uri(utf8.constData()));
    else
        icalproperty_set_value(property, icalvalue_new_text(utf8.constData()));
    icalcomponent_add_property(event, property);
}

// Makes sure the calendar defines a system zone it names, so other programs can read it.
void defineZone(icalcomponent* calendar, const QByteArray& tzid)
{
    // A definition the calendar already has under this name stays as it is, since the other times
    // in the file rely on it.
    if (icalcomponent_get_timezone(calendar, tzid.constData()))
        return;
    // A name libical has no definition for is left undefined in the file; the times still carry
    // the TZID.
    icaltimezone* builtin = icaltimezone_get_builtin_timezone(tzid.constData());
    icalcomponent* definition = builtin ? icaltimezone_get_component(builtin) : nullptr;
    if (!definition)
        return;
    // The built-in definition belongs to libical, so a clone goes into the calendar. Its TZID is
    // replaced because libical's own may carry a prefix, and the name must match the TZID
    // parameter that `timeProperty` writes.
    icalcomponent* copy = icalcomponent_new_clone(definition);
    dropAll(copy, ICAL_TZID_PROPERTY);
    icalcomponent_add_property(copy, icalproperty_new_tzid(tzid.constData()));
    icalcomponent_add_component(calendar, copy);
}

// A date-time property at `date` in `zone`'s form ("Z", TZID or floating; a date when `isDate`).
icalproperty* timeProperty(icalproperty_kind kind, Date date, const WallZone& zone, bool isDate)
{
    icaltimetype wall = zone.toWall(date, isDate);
    // libical writes the closing "Z" only for a time whose zone is its UTC zone.
    if (!isDate && zone.isUtc())
        wall.zone = icaltimezone_get_utc_timezone();
    icalproperty* property = icalproperty_new(kind);
    icalproperty_set_value(property, isDate ? icalvalue_new_date(wall) : icalvalue_new_datetime(wall));
    // Dates, floating times and UTC times must not carry a TZID; only a time in a named zone gets
    // one.
    if (!isDate && !zone.isFloating() && !zone.isUtc())
        icalproperty_add_parameter(property, icalparameter_new_tzid(zone.tzid().constData()));
    return property;
}

void setTime(icalcomponent* event, icalproperty_kind kind, Date date, const WallZone& zone, bool isDate)
{
    dropAll(event, kind);
    icalcomponent_add_property(event, timeProperty(kind, date, zone, isDate));
}

// The zone a changed event's times are written in: the one it had, unless it turns from a day
// event into a timed one, which takes the event's zone or the local one.
WallZone zoneFor(icalcomponent* event, icalcomponent* calendar, const VdirEvent& changed, const QTimeZone& local)
{
    // A timed event that becomes a day event also keeps its zone here, as do changes that leave
    // the kind alone. Two cases go on below: a day event that becomes timed, and a new event that
    // has no DTSTART yet.
    icalproperty* start = icalcomponent_get_first_property(event, ICAL_DTSTART_PROPERTY);
    if (start && !(icalproperty_get_dtstart(start).is_date && !changed.isAllDay))
        return WallZone::of(start, calendar, local);
    // Reached by a day event only when it is new, since one with a DTSTART has returned above.
    if (changed.isAllDay) // days name no zone
        return WallZone::floating(local);
    const QTimeZone zone = changed.timeZone.value_or(local);
    if (zone.id() == "UTC")
        return WallZone::utc(local);
    // The definition has to be in the calendar because the times about to be written will name
    // this zone.
    defineZone(calendar, zone.id());
    return WallZone::system(zone, local);
}

void setTimes(icalcomponent* event, icalcomponent* calendar, const VdirEvent& changed, const QTimeZone& local)
{
    // Worked out before DTSTART is replaced below, because the zone is read from the old DTSTART.
    const WallZone zone = zoneFor(event, calendar, changed, local);
    // An end before the start is pulled up to the start, so a timed event can have no length but
    // not a negative one.
    Date end = std::max(changed.endDate, changed.startDate);
    if (changed.isAllDay && keyOf(end) <= keyOf(changed.startDate))
        end = changed.startDate + 86400.0;
    // iCalendar allows DTEND or DURATION in one event but not both, and the end is written as
    // DTEND here.
    dropAll(event, ICAL_DURATION_PROPERTY);
    setTime(event, ICAL_DTSTART_PROPERTY, changed.startDate, zone, changed.isAllDay);
    setTime(event, ICAL_DTEND_PROPERTY, end, zone, changed.isAllDay);
}

// Marks a change, as clients that meet two revisions of one event choose by: when, and for a
// change of the times, rules or dates (`rescheduled`), a higher SEQUENCE.
void stamp(icalcomponent* event, bool rescheduled)
{
    const icaltimetype now = icaltime_current_time_with_zone(icaltimezone_get_utc_timezone());
    dropAll(event, ICAL_DTSTAMP_PROPERTY);
    dropAll(event, ICAL_LASTMODIFIED_PROPERTY);
    icalcomponent_add_property(event, icalproperty_new_dtstamp(now));
    icalcomponent_add_property(event, icalproperty_new_lastmodified(now));
    // A change of the title or notes alone gets new time stamps and leaves SEQUENCE as it was.
    if (!rescheduled)
        return;
    icalproperty* sequence = icalcomponent_get_first_property(event, ICAL_SEQUENCE_PROPERTY);
    // An absent SEQUENCE counts as 0, so the first reschedule gives 1, and 3 becomes 4. The number
    // is read before `dropAll` frees the property.
    const int next = sequence ? icalproperty_get_sequence(sequence) + 1 : 1;
    dropAll(event, ICAL_SEQUENCE_PROPERTY);
    icalcomponent_add_property(event, icalproperty_new_sequence(next));
}

bool sameTimes(const std::optional<Timing>& a, const std::optional<Timing>& b)
{
    // Times that can't be read on either side count as different, even when both are missing.
    return a && b && a->start == b->start && a->end == b->end && a->isAllDay == b->isAllDay;
}

void setRules(icalcomponent* event, icalcomponent* calendar, const QList<RecurrenceRule>& rules,
              const QTimeZone& local)
{
    // Needs an event that has its DTSTART, and the final one: the rules are converted to fit its
    // zone and its date or date-time form. That is why callers run `apply` first. An empty list
    // leaves the event without any RRULE.
    icalproperty* start = icalcomponent_get_first_property(event, ICAL_DTSTART_PROPERTY);
    const WallZone zone = WallZone::of(start, calendar, local);
    const bool isDate = icalproperty_get_dtstart(start).is_date;
    dropAll(event, ICAL_RRULE_PROPERTY);
    for (const RecurrenceRule& rule : rules)
        icalcomponent_add_property(event, icalproperty_new_rrule(IcalRules::toIcal(rule, zone, isDate)));
}

QList<RecurrenceRule> rulesOf(icalcomponent* event, icalcomponent* calendar, const QTimeZone& local)
{
    // Gives the rules in the form `VdirEvent` holds them, so a caller can tell whether the user
    // changed them. They are read against the current DTSTART, so the comparison comes before
    // `apply` or `endBefore` alters the event.
    QList<RecurrenceRule> rules;
    icalproperty* start = icalcomponent_get_first_property(event, ICAL_DTSTART_PROPERTY);
    const WallZone zone = WallZone::of(start, calendar, local);
    for (icalproperty* rule : propertiesOf(event, ICAL_RRULE_PROPERTY))
        rules.push_back(IcalRules::fromIcal(IcalParts::rule(rule), zone));
    return rules;
}

// Writes what the change may touch: title, times, place, notes and link. A new event (no times
// before) starts at SEQUENCE 0; `rescheduled` says the caller changes the rules too.
void apply(icalcomponent* event, icalcomponent* calendar, const VdirEvent& changed, const QTimeZone& local,
           bool rescheduled = false)
{
    // Taken before `setTimes` overwrites the times; the last line reads them again from the event,
    // so the two sides compare what the file said with what it says now. A new event has no
    // earlier timing, which keeps `stamp` from adding a SEQUENCE.
    const auto before = IcalParts::timing(event, calendar, local);
    setText(event, ICAL_SUMMARY_PROPERTY, changed.title);
    setText(event, ICAL_LOCATION_PROPERTY, changed.location);
    setText(event, ICAL_DESCRIPTION_PROPERTY, changed.notes);
    setText(event, ICAL_URL_PROPERTY, changed.url);
    setTimes(event, calendar, changed, local);
    stamp(event, before && (rescheduled || !sameTimes(before, IcalParts::timing(event, calendar, local))));
}

// The TZIDs the calendar's properties name, outside its VTIMEZONEs.
QSet<QByteArray> zonesUsed(icalcomponent* component)
{
    QSet<QByteArray> used;
    for (icalproperty* property = icalcomponent_get_first_property(component, ICAL_ANY_PROPERTY); property;
         property = icalcomponent_get_next_property(component, ICAL_ANY_PROPERTY)) {
        if (icalparameter* tzid = icalproperty_get_first_parameter(property, ICAL_TZID_PARAMETER))
            used.insert(QByteArray(icalparameter_get_tzid(tzid)));
    }
    for (icalcomponent* inner = icalcomponent_get_first_component(component, ICAL_ANY_COMPONENT); inner;
         inner = icalcomponent_get_next_component(component, ICAL_ANY_COMPONENT)) {
        // The recursion reaches components nested in events, such as alarms.
        if (icalcomponent_isa(inner) != ICAL_VTIMEZONE_COMPONENT)
            used.unite(zonesUsed(inner));
    }
    return used;
}

// A file carries only the zone definitions its own times use.
void dropUnusedZones(icalcomponent* calendar)
{
    const QSet<QByteArray> used = zonesUsed(calendar);
    // Gathered first and removed afterwards, because removing a component would disturb libical's
    // walk over the calendar. A definition without a TZID goes as well, since no time can refer to
    // it.
    std::vector<icalcomponent*> unused;
    for (icalcomponent* zone = icalcomponent_get_first_component(calendar, ICAL_VTIMEZONE_COMPONENT); zone;
         zone = icalcomponent_get_next_component(calendar, ICAL_VTIMEZONE_COMPONENT)) {
        icalproperty* tzid = icalcomponent_get_first_property(zone, ICAL_TZID_PROPERTY);
        if (!tzid || !used.contains(QByteArray(icalproperty_get_tzid(tzid))))
            unused.push_back(zone);
    }
    for (icalcomponent* zone : unused) {
        icalcomponent_remove_component(calendar, zone);
        icalcomponent_free(zone);
    }
}

QByteArray textOf(icalcomponent* calendar)
{
    // Changes the tree as well as reading it: after this the calendar has lost the zones that
    // nothing in it names.
    dropUnusedZones(calendar);
    // This variant returns a buffer the caller owns. QByteArray takes a copy, so the buffer can be
    // freed at once.
    char* raw = icalcomponent_as_ical_string_r(calendar);
    QByteArray text(raw);
    icalmemory_free_buffer(raw);
    return text;
}

icalcomponent* newCalendar()
{
    // The caller owns the result and has to free it. VERSION and PRODID are both required in a
    // calendar.
    icalcomponent* calendar = icalcomponent_new(ICAL_VCALENDAR_COMPONENT);
    icalcomponent_add_property(calendar, icalproperty_new_version("2.0"));
    icalcomponent_add_property(calendar, icalproperty_new_prodid("-//Kelvoy//Kelvoy//EN"));
    return calendar;
}

bool hasRecurrence(icalcomponent* event)
{
    // Extra dates alone make a series too, even without a rule.
    return icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY)
        || icalcomponent_get_first_property(event, ICAL_RDATE_PROPERTY);
}

// One file's calendar opened for a change of one event, found by its UID.
struct Opened {
    // Owns the whole tree. The pointers in `group` are nodes of it, so they hold only while this
    // lives and until the component they name is removed.
    IcalParts::Component calendar;
    IcalParts::Group group;
    QTimeZone local;

    // A file may hold changed occurrences without their series. That has no master and so is not a
    // series, and `saveAlone` and `remove` treat it as separate events.
    [[nodiscard]] bool isSeries() const { return group.master && hasRecurrence(group.master); }

    // Matches on RECURRENCE-ID, the slot the series gave the occurrence, and not on where it now
    // takes place: one moved from 9:00 to 11:00 is found under 9:00. Null when that occurrence has
    // no component of its own.
    [[nodiscard]] icalcomponent* overrideAt(Date original) const
    {
        for (icalcomponent* event : group.overrides) {
            const auto at = IcalParts::recurrenceId(event, group.master, calendar.get(), local);
            if (at && keyOf(*at) == keyOf(original))
                return event;
        }
        return nullptr;
    }

    [[nodiscard]] WallZone masterZone() const
    {
        // Together with `masterIsDate` this gives the form of the master's DTSTART. RECURRENCE-ID
        // and EXDATE are written in that form, because they have to name an occurrence the way the
        // series does. Both need a master.
        return WallZone::of(icalcomponent_get_first_property(group.master, ICAL_DTSTART_PROPERTY),
                            calendar.get(), local);
    }
    [[nodiscard]] bool masterIsDate() const { return icalcomponent_get_dtstart(group.master).is_date; }

    void removeEvent(icalcomponent* event)
    {
        icalcomponent_remove_component(calendar.get(), event);
        icalcomponent_free(event);
        // Keeps `group` free of dangling pointers. As it shrinks `group.overrides`, a loop that
        // removes events has to walk a copy of that list.
        std::erase(group.overrides, event);
        if (event == group.master)
            group.master = nullptr;
    }

    // Drops the changed occurrences of the series at or after `from`.
    void dropOverridesFrom(Date from)
    {
        for (icalcomponent* event : std::vector(group.overrides)) {
            const auto at = IcalParts::recurrenceId(event, group.master, calendar.get(), local);
            // One whose RECURRENCE-ID yields no moment stays.
            if (at && *at >= from)
                removeEvent(event);
        }
    }

    [[nodiscard]] Outcome outcome() const
    {
        // Without any event left there is no text at all, rather than an empty calendar. Events
        // under other UIDs count here too, so removing one event from a shared file still gives
        // text.
        const bool empty = !icalcomponent_get_first_component(calendar.get(), ICAL_VEVENT_COMPONENT);
        return Outcome{empty ? std::nullopt : std::optional(textOf(calendar.get())), std::nullopt, {}};
    }
};

Opened open(const QByteArray& text, const VdirEvent& event, const QTimeZone& local)
{
    // A file that is read only in part is not written back: what the read left out would be
    // lost, and a zone that changes too often would cost the write what it cost the read.
    QStringList cut;
    IcalParts::Component calendar = IcalParts::parseCalendar(IcsBounds::tamed(text, cut));
    if (calendar)
        IcsBounds::tameZones(calendar.get(), cut);
    if (!calendar || !cut.isEmpty())
        throw CalendarStoreError(unreadable);
    const QString uid = event.uid.value_or(QString());
    for (IcalParts::Group& group : IcalParts::groups(calendar.get(), local)) {
        // Events without a UID all look alike by that key, so they are told apart by their
        // position in the file, with an unset position taken as 0.
        if (group.uid != uid || (uid.isEmpty() && group.position != event.filePosition.value_or(0)))
            continue;
        // The change builds on the revision the read showed; the ones it replaced go.
        for (icalcomponent* older : group.superseded) {
            icalcomponent_remove_component(calendar.get(), older);
            icalcomponent_free(older);
        }
        // These pointers now name freed components and must not travel on in the returned group.
        group.superseded.clear();
        return Opened{std::move(calendar), std::move(group), local};
    }
    throw CalendarStoreError(missing);
}

// The series ends just before `original`: its rules get an UNTIL (a count turns into one) and
// extra dates from then on go.
void endBefore(Opened& opened, Date original)
{
    icalcomponent* master = opened.group.master;
    const WallZone zone = opened.masterZone();
    const bool isDate = opened.masterIsDate();
    // UNTIL is inclusive, so it has to lie just before `original`, in a form that fits DTSTART.
    // For days it is the day before: 1 March 2025 gives 28 February.
    icaltimetype until = icaltime_null_time();
    if (isDate) {
        const icaltimetype day = zone.toWall(original, true);
        const QDate before = QDate(day.year, day.month, day.day).addDays(-1);
        until.year = before.year();
        until.month = before.month();
        until.day = before.day();
        until.is_date = 1;
    } else if (zone.isFloating()) {
        // A floating series has no fixed moment to express in UTC, so its UNTIL is wall time as
        // well, one second earlier.
        until = zone.toWall(original - 1.0, false);
    } else {
        // For a start with a zone or in UTC, iCalendar wants UNTIL in UTC: an occurrence at
        // 09:00:00Z gives 08:59:59Z.
        until = icaltime_from_timet_with_zone(time_t(keyOf(original) - 1), 0, icaltimezone_get_utc_timezone());
    }
    for (icalproperty* property : propertiesOf(master, ICAL_RRULE_PROPERTY)) {
        icalrecurrencetype rule = icalproperty_get_rrule(property);
        // COUNT and UNTIL may not stand together in one rule, so the count is cleared.
        rule.count = 0;
        rule.until = until;
        icalproperty_set_rrule(property, rule);
    }
    for (icalproperty* extra : propertiesOf(master, ICAL_RDATE_PROPERTY)) {
        // An RDATE holds either a plain time or a period; for a period its start decides. Values
        // that aren't valid times are dropped too.
        const icaldatetimeperiodtype value = icalproperty_get_rdate(extra);
        const icaltimetype at = icalperiodtype_is_null_period(value.period) ? value.time : value.period.start;
        if (!IcalParts::isValid(at) || IcalParts::momentOf(extra, at, opened.calendar.get(), opened.local) >= original)
            drop(master, extra);
    }
    opened.dropOverridesFrom(original);
    stamp(master, true);
}

// How many times the first counted rule of the series happened before `original`.
int countedBefore(const Opened& opened, Date original)
{
    icalcomponent* master = opened.group.master;
    const auto timing = IcalParts::timing(master, opened.calendar.get(), opened.local);
    for (icalproperty* property : propertiesOf(master, ICAL_RRULE_PROPERTY)) {
        const icalrecurrencetype rule = icalproperty_get_rrule(property);
        if (rule.count <= 0 || !timing)
            continue;
        // Walks the rule from the series' own start and counts the steps that fall before
        // `original`. Removed occurrences are counted as well, which is right because COUNT
        // includes them. For a weekly rule from 6 January with `original` on 27 January, it counts
        // the 6th, 13th and 20th and returns 3.
        icalrecur_iterator* iterator = icalrecur_iterator_new(rule, timing->wallStart);
        int before = 0;
        for (icaltimetype wall = icalrecur_iterator_next(iterator);
             iterator && !icaltime_is_null_time(wall) && timing->occurrenceAt(wall).first < original;
             wall = icalrecur_iterator_next(iterator))
            ++before;
        if (iterator)
            icalrecur_iterator_free(iterator);
        return before;
    }
    return 0;
}

// The rules of the new series after a split: as given, except that unchanged rules ending
// after a count keep only what is left of it.
QList<RecurrenceRule> restOfRules(const Opened& opened, const VdirEvent& changed, Date original)
{
    QList<RecurrenceRule> rules = changed.recurrenceRules;
    // Rules the user edited are taken as they stand, count included, as they describe the new
    // series. The comparison and the count below both need the master's old rules, so this has to
    // run before `endBefore` replaces counts with an UNTIL.
    if (rules != rulesOf(opened.group.master, opened.calendar.get(), opened.local))
        return rules;
    const int before = countedBefore(opened, original);
    for (RecurrenceRule& rule : rules) {
        // With a count of 10 and 3 occurrences before the split, 7 are left. At least 1 is kept,
        // since a count of 0 would no longer read as a count.
        if (rule.recurrenceEnd && rule.recurrenceEnd->occurrenceCount > 0)
            rule.recurrenceEnd->occurrenceCount = std::max(1, rule.recurrenceEnd->occurrenceCount - before);
    }
    return rules;
}

// Moves the dates that name occurrences (removed ones, extra ones) by `shift` seconds.
void shiftDates(icalcomponent* event, icalcomponent* calendar, const QTimeZone& local, double shift,
                std::optional<Date> keepFrom)
{
    // Keeps removed occurrences removed when the series moves: if 9:00 becomes 10:00, `shift` is
    // 3600 and an EXDATE at 9:00 has to say 10:00, or it would match nothing. The list is a
    // snapshot, so the replacements added below are not visited and shifted again.
    for (icalproperty* removed : propertiesOf(event, ICAL_EXDATE_PROPERTY)) {
        const icaltimetype value = icalproperty_get_exdate(removed);
        if (!IcalParts::isValid(value)) {
            drop(event, removed);
            continue;
        }
        const Date at = IcalParts::momentOf(removed, value, calendar, local);
        // Compared before shifting, as `keepFrom` is a moment of the old series. Earlier dates
        // belong to the part that stays behind.
        if (keepFrom && at < *keepFrom) {
            drop(event, removed);
            continue;
        }
        if (shift == 0)
            continue;
        // Each date keeps its own zone and its date or date-time form, read from the old property
        // before that is freed.
        const WallZone zone = WallZone::of(removed, calendar, local);
        icalcomponent_add_property(event, timeProperty(ICAL_EXDATE_PROPERTY, at + shift, zone, value.is_date));
        drop(event, removed);
    }
}

Outcome saveAlone(Opened& opened, const VdirEvent& changed)
{
    // Without a matching changed occurrence the change goes to the master, which is the usual
    // single event.
    icalcomponent* target = changed.occurrenceDate ? opened.overrideAt(*changed.occurrenceDate) : nullptr;
    if (!target)
        target = opened.group.master;
    if (!target)
        throw CalendarStoreError(missing);
    // Compared before `apply` rewrites DTSTART. A changed occurrence has no rules of its own to
    // write, so this concerns the master alone; giving rules to a single event turns it into a
    // series here.
    const bool newRules = target == opened.group.master
        && changed.recurrenceRules != rulesOf(target, opened.calendar.get(), opened.local);
    apply(target, opened.calendar.get(), changed, opened.local, newRules);
    if (newRules)
        setRules(target, opened.calendar.get(), changed.recurrenceRules, opened.local);
    return opened.outcome();
}

Outcome saveOccurrence(Opened& opened, const VdirEvent& changed, Date original)
{
    icalcomponent* target = opened.overrideAt(original);
    if (!target) {
        // Starting from a clone of the master keeps the UID that ties the two together, and
        // whatever the change doesn't cover. The recurrence properties must go, or the single
        // occurrence would repeat as well.
        target = icalcomponent_new_clone(opened.group.master);
        for (icalproperty_kind kind : {ICAL_RRULE_PROPERTY, ICAL_RDATE_PROPERTY, ICAL_EXDATE_PROPERTY,
                                       ICAL_EXRULE_PROPERTY, ICAL_RECURRENCEID_PROPERTY})
            dropAll(target, kind);
        // Names the slot being replaced, not the new start, so the series knows which of its
        // occurrences to leave out.
        icalcomponent_add_property(target, timeProperty(ICAL_RECURRENCEID_PROPERTY, original,
                                                        opened.masterZone(), opened.masterIsDate()));
        icalcomponent_add_component(opened.calendar.get(), target);
    }
    apply(target, opened.calendar.get(), changed, opened.local);
    return opened.outcome();
}

Outcome saveWholeSeries(Opened& opened, const VdirEvent& changed, Date original)
{
    icalcomponent* master = opened.group.master;
    // How far the user moved the chosen occurrence, in seconds. The caller has found nothing shown
    // before `original`, so the changed start can become the DTSTART of the series, and every date
    // that names an occurrence moves by the same amount.
    const double shift = changed.startDate - original;
    const bool newRules = changed.recurrenceRules != rulesOf(master, opened.calendar.get(), opened.local);
    apply(master, opened.calendar.get(), changed, opened.local, newRules);
    if (newRules)
        setRules(master, opened.calendar.get(), changed.recurrenceRules, opened.local);
    shiftDates(master, opened.calendar.get(), opened.local, shift, std::nullopt);
    for (icalcomponent* event : opened.group.overrides) {
        icalproperty* id = icalcomponent_get_first_property(event, ICAL_RECURRENCEID_PROPERTY);
        // The slot names move along with the series: for one moved from 9:00 to 10:30, `shift` is
        // 5400 and an ID of 9:00 becomes 10:30. With the old ID the changed occurrence would no
        // longer replace anything. Its own start and end stay as they are.
        const Date at = IcalParts::momentOf(id, icalproperty_get_recurrenceid(id), opened.calendar.get(), opened.local);
        const WallZone zone = WallZone::of(id, opened.calendar.get(), opened.local);
        const bool isDate = icalproperty_get_recurrenceid(id).is_date;
        // Freed only now that its moment, zone and form have been read.
        drop(event, id);
        icalcomponent_add_property(event, timeProperty(ICAL_RECURRENCEID_PROPERTY, at + shift, zone, isDate));
    }
    return opened.outcome();
}

Outcome split(Opened& opened, const VdirEvent& changed, Date original, const QString& newUid)
{
    // Both the clone and the remaining rules have to be taken from the master before `endBefore`
    // cuts it short, or the new series would inherit the cut.
    icalcomponent* rest = icalcomponent_new_clone(opened.group.master);
    const QList<RecurrenceRule> rules = restOfRules(opened, changed, original);
    endBefore(opened, original);

    icalcomponent* file = newCalendar();
    // The definitions come along because `shiftDates` and `apply` look up the zones of the new
    // series in `file`; `textOf` later removes those left unused.
    for (icalcomponent* zone = icalcomponent_get_first_component(opened.calendar.get(), ICAL_VTIMEZONE_COMPONENT);
         zone; zone = icalcomponent_get_next_component(opened.calendar.get(), ICAL_VTIMEZONE_COMPONENT))
        icalcomponent_add_component(file, icalcomponent_new_clone(zone));
    icalcomponent_add_component(file, rest);
    icalcomponent_set_uid(rest, newUid.toUtf8().constData());
    // The new series keeps its rules and the removed dates from `original` on, but no extra dates.
    dropAll(rest, ICAL_RDATE_PROPERTY);
    shiftDates(rest, file, opened.local, changed.startDate - original, original);
    apply(rest, file, changed, opened.local);
    // After `apply`, so that the rules fit the new DTSTART.
    setRules(rest, file, rules, opened.local);

    Outcome outcome = opened.outcome();
    outcome.newSeries = textOf(file);
    outcome.newUid = newUid;
    // Frees `rest` too, which the calendar has owned since it was added.
    icalcomponent_free(file);
    return outcome;
}

// Whether the series shows any occurrence before `original`: a change from its first shown
// occurrence on is a change of the whole series.
bool showsBefore(const QByteArray& text, const VdirEvent& event, Date original, const QTimeZone& local)
{
    // Text that can't be read as a calendar counts as showing nothing before.
    const auto contents = IcsReader::read(text, Date::distantPast(), original, local);
    if (!contents)
        return false;
    // The date is tested again because the window alone doesn't settle it: a file without a series
    // yields all its occurrences whatever the window. Removed occurrences aren't in the list, so
    // if all earlier ones were removed, the change covers the whole series.
    return std::any_of(contents->occurrences().begin(), contents->occurrences().end(), [&](const VdirEvent& other) {
        return other.uid == event.uid && other.occurrenceDate
            && *other.occurrenceDate < original;
    });
}

} // namespace

QByteArray create(const VdirEvent& event, const QString& uid, const QTimeZone& local)
{
    IcalLock lock(IcalLock::Use::Write);
    icalcomponent* calendar = newCalendar();
    icalcomponent* component = icalcomponent_new(ICAL_VEVENT_COMPONENT);
    icalcomponent_add_component(calendar, component);
    icalcomponent_set_uid(component, uid.toUtf8().constData());
    apply(component, calendar, event, local);
    // Needs the DTSTART that `apply` has just written.
    setRules(component, calendar, event.recurrenceRules, local);
    const QByteArray text = textOf(calendar);
    // The event belongs to the calendar by now and goes with it.
    icalcomponent_free(calendar);
    return text;
}

Outcome save(const QByteArray& text, const VdirEvent& event, bool future, const QTimeZone& local,
             const QString& newUid)
{
    // The slot in the series, which stays put when the user moves the event; `startDate` holds the
    // new time and stands in only when there is no slot.
    const Date original = event.occurrenceDate.value_or(event.startDate);
    const bool earlier = future && showsBefore(text, event, original, local);
    // Declared before `opened` so that it is released after it: the tree is parsed, changed,
    // written and freed under the lock.
    IcalLock lock(IcalLock::Use::Write);
    Opened opened = open(text, event, local);
    if (!opened.isSeries())
        return saveAlone(opened, event);
    // For a series there are three ways on: one occurrence gets its own component, a change from
    // the first shown occurrence rewrites the series in place, and a later one splits it in two.
    if (!future)
        return saveOccurrence(opened, event, original);
    if (!earlier)
        return saveWholeSeries(opened, event, original);
    return split(opened, event, original, newUid);
}

Outcome remove(const QByteArray& text, const VdirEvent& event, bool future, const QTimeZone& local)
{
    const Date original = event.occurrenceDate.value_or(event.startDate);
    const bool earlier = future && showsBefore(text, event, original, local);
    IcalLock lock(IcalLock::Use::Write);
    Opened opened = open(text, event, local);
    if (!opened.isSeries()) {
        icalcomponent* target = opened.overrideAt(original);
        if (!target && !opened.group.master)
            throw CalendarStoreError(missing);
        // Only the chosen changed occurrence goes when there is one. Otherwise the event itself
        // goes with everything under its UID, since a leftover changed occurrence would still show
        // as an event and keep the file from being empty.
        if (target) {
            opened.removeEvent(target);
        } else {
            for (icalcomponent* other : std::vector(opened.group.overrides))
                opened.removeEvent(other);
            opened.removeEvent(opened.group.master);
        }
        return opened.outcome();
    }
    // Nothing is shown before the chosen occurrence, so ending the series there would leave a
    // series without occurrences; it is removed whole instead.
    if (future && !earlier) {
        for (icalcomponent* other : std::vector(opened.group.overrides))
            opened.removeEvent(other);
        opened.removeEvent(opened.group.master);
        return opened.outcome();
    }
    if (future) {
        endBefore(opened, original);
        return opened.outcome();
    }
    // Removing the changed occurrence is not enough, because the rule would then bring the
    // original one back in its slot. The EXDATE below takes out that slot too.
    if (icalcomponent* changed = opened.overrideAt(original))
        opened.removeEvent(changed);
    icalcomponent_add_property(opened.group.master, timeProperty(ICAL_EXDATE_PROPERTY, original,
                                                                 opened.masterZone(), opened.masterIsDate()));
    // A removed date changes when the event happens, so it counts as a reschedule and raises
    // SEQUENCE.
    stamp(opened.group.master, true);
    return opened.outcome();
}

} // namespace IcsWriter
