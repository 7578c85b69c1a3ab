/*
 * Translates between the folder store's `VdirEvent` and the application's `CalEvent`. Reading
 * fetches the occurrences, converts them on several threads and then makes their identifiers
 * distinct. A `CalEvent` holds no link to what is stored, so updating and removing first look the
 * event up again with `find()` and change the fresh copy. Moving the rest of a series to another
 * day also rewrites its rules before the save. Problems found on the way are thrown before
 * `save()` or `remove()` is called on the store, so they leave the folder as it was.
 */
#include "sources/system_calendar.h"

#include "base/day_calendar.h"
#include "base/kelvoy_error.h"
#include "base/side_by_side.h"
#include "core/source_id.h"
#include "platform/calendarstore/store_error.h"

#include <QThreadPool>
#include <QUuid>

#include <cmath>

namespace {

const QString notFound = QStringLiteral("Couldn't find that event in your calendars.");
const QString setDates = QStringLiteral("This one repeats on set dates. Move the rest of it in your calendar program.");
const QString noEnd = QStringLiteral("Couldn't find where this series ends. Move the rest of it in your calendar program.");
const QString noCalendar = QStringLiteral("No calendar here takes new events.");

// The words are those Google Calendar uses for an attendee's answer, so both sources speak alike.
// Any other status gives none.
std::optional<QString> answerText(int status)
{
    switch (status) {
    case VdirParticipant::Pending: return QStringLiteral("needsAction");
    case VdirParticipant::Accepted: return QStringLiteral("accepted");
    case VdirParticipant::Declined: return QStringLiteral("declined");
    case VdirParticipant::Tentative: return QStringLiteral("tentative");
    default: return std::nullopt;
    }
}

CalEvent::Person personOf(const VdirParticipant& participant)
{
    CalEvent::Person person;
    person.name = participant.name;
    // "mailto:" is seven characters long, and the rest is taken as the address. Any other kind of
    // URL leaves the address unset.
    if (participant.url.startsWith(QLatin1String("mailto:")))
        person.email = participant.url.mid(7);
    person.isSelf = participant.isCurrentUser;
    person.response = answerText(participant.participantStatus);
    return person;
}

// The event's own zone, or the current one for a floating event.
DayCalendar calendarOf(const VdirEvent& event)
{
    return event.timeZone ? DayCalendar(*event.timeZone) : DayCalendar::current();
}

// Events converted in one go by one thread.
constexpr qsizetype eventsPerPart = 256;

} // namespace

// The people of events, converted once per list: the occurrences of a series share one list
// of attendees, and their converted people are shared the same way rather than copied.
class PeopleCache final {
public:
    struct People {
        QList<CalEvent::Person> people;
        std::optional<QString> myResponse;
    };

    // The reference holds only until the next call, because inserting into a QHash may move its
    // entries. `convert()` copies what it needs straight away.
    const People& of(const QList<VdirParticipant>& attendees)
    {
        // The key is the address of the list's storage, which implicitly shared copies have in
        // common. Lists with equal content but separate storage are converted separately.
        auto found = known_.constFind(attendees.constData());
        if (found == known_.constEnd())
            found = known_.insert(attendees.constData(), {attendees, converted(attendees)});
        return found->second;
    }

private:
    static People converted(const QList<VdirParticipant>& attendees)
    {
        People found;
        found.people.reserve(attendees.size());
        for (const VdirParticipant& attendee : attendees) {
            found.people.append(personOf(attendee));
            // The first known answer among the user's own entries wins: with "declined" followed
            // by "accepted", the result is "declined".
            if (attendee.isCurrentUser && !found.myResponse)
                found.myResponse = answerText(attendee.participantStatus);
        }
        return found;
    }

    // Each list is held as well, so its address names it for as long as the cache lives.
    QHash<const VdirParticipant*, std::pair<QList<VdirParticipant>, People>> known_;
};

SystemCalendar::SystemCalendar(Defaults& defaults, std::function<QStringList()> moreOwnAddresses)
    : store_(std::make_unique<CalendarStore>(defaults))
{
    store_->setMoreOwnAddresses(std::move(moreOwnAddresses));
}

SystemCalendar::~SystemCalendar() = default;

bool SystemCalendar::hasAccess() const
{
    return store_->rootAccess() == CalendarStore::RootAccess::Readable;
}

QCoro::Task<bool> SystemCalendar::requestAccess()
{
    co_return store_->requestAccess();
}

QList<CalEvent> SystemCalendar::events(Date from, Date to) const
{
    QList<CalEvent> found;
    if (!hasAccess())
        return found;
    // Not const, because the vector is moved to a worker at the end. Until then `occurrences[i]`
    // and `found[i]` describe the same event, so neither may be reordered.
    auto occurrences = store_->events(from, to);
    // Thousands of events convert independently: a few threads share them, a part each.
    found.resize(qsizetype(occurrences.size()));
    // Taken once, before the threads start: `data()` detaches the list here, and each part then
    // writes only to its own indices. The people cache is made per part as well, so it needs no
    // lock.
    CalEvent* places = found.data();
    SideBySide::run(found.size(), eventsPerPart, [&](qsizetype first, qsizetype end) {
        PeopleCache people;
        for (qsizetype index = first; index < end; ++index)
            places[index] = convert(occurrences[size_t(index)], people);
    });
    // Occurrences that share an identifier (changed ones moved onto one start, one UID in two
    // files) each take one of their own, so an edit finds the one it was made on.
    QHash<QString, int> uses;
    uses.reserve(found.size());
    // All identifiers are counted before any is changed. `as_const` keeps the loop from detaching
    // the list.
    for (const CalEvent& event : std::as_const(found))
        ++uses[event->id];
    for (qsizetype index = 0; index < found.size(); ++index) {
        // Every holder of a shared identifier is renamed, not just the later ones: two events with
        // one identifier count 2 and both get the long form, while a count of 1 keeps the short
        // form.
        if (uses.value(places[index]->id) > 1)
            places[index].edit().id = ownIdentifier(occurrences[size_t(index)]);
    }
    // Let go of on a worker: thousands of them take as long as the conversion, and the pass has
    // no need to wait for that.
    QThreadPool::globalInstance()->start(
        [gone = std::make_shared<std::vector<VdirEvent>>(std::move(occurrences))]() mutable { gone.reset(); });
    return found;
}

namespace {

// The event's key: its UID; without one its file and, past the file's first event, its place in it.
QString keyOf(const VdirEvent& event)
{
    // A made-up key only for an event with neither: making one costs a system call.
    QString key = event.uid      ? *event.uid
                  : event.fileId ? *event.fileId
                                 : QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    // Events without a UID in one file would otherwise share a key. In file "f.ics", position 2
    // gives "f.ics#2", while position 0 or none gives plain "f.ics".
    if (!event.uid && event.filePosition.value_or(0) > 0)
        key += u'#' + QString::number(*event.filePosition);
    return key;
}

QString withStart(const QString& key, Date start)
{
    // Whole seconds only: key "k" with a start of 100.9 becomes "k:100" before the source is
    // added. The start tells the occurrences of a series apart, since they share a UID.
    const auto seconds = qint64(std::trunc(start.unix()));
    return SourceId::make(CalEvent::Source::system, key + u':' + QString::number(seconds));
}

} // namespace

QString SystemCalendar::identifier(const VdirEvent& event)
{
    return withStart(keyOf(event), event.startDate);
}

QString SystemCalendar::ownIdentifier(const VdirEvent& event)
{
    // Adds the file and the original start to the key. UID "k" in "f.ics", moved from 100 to 200,
    // gives "k|f.ics|100:200"; another occurrence moved from 150 to 200 gives "k|f.ics|150:200".
    const auto original = qint64(std::trunc(event.occurrenceDate.value_or(event.startDate).unix()));
    return withStart(keyOf(event) + u'|' + event.fileId.value_or(QString()) + u'|' + QString::number(original),
                     event.startDate);
}

// Runs on several threads at once, so it may touch only its own event and the cache of its part.
// The identifier set here is the short one; `events()` replaces it where it is not unique.
CalEvent SystemCalendar::convert(const VdirEvent& event, PeopleCache& people) const
{
    CalEvent::Data converted;
    converted.id = identifier(event);
    converted.title = event.title.value_or(QStringLiteral("(No title)"));
    converted.start = event.startDate;
    converted.end = event.endDate;
    converted.isAllDay = event.isAllDay;
    converted.location = event.location;
    converted.notes = event.notes;
    converted.url = event.url;
    converted.source = CalEvent::Source::system;
    converted.account = event.calendar.source.title;
    // The calendar's path with the source added; `find()` and `duplicate()` take the source off
    // again to look the calendar up.
    converted.calendarID = SourceId::make(CalEvent::Source::system, event.calendar.calendarPath);
    converted.calendarName = event.calendar.title;
    const PeopleCache::People& shared = people.of(event.attendees);
    converted.people = shared.people;
    converted.organizerSelf = event.organizer && event.organizer->isCurrentUser;
    converted.myResponse = shared.myResponse;
    converted.iCalUID = event.uid;
    converted.isReminder = false;
    converted.repeats = event.hasRecurrenceRules();
    return CalEvent(std::move(converted));
}

StoreSources::SystemRead SystemCalendar::read(Date from, Date to) const
{
    StoreSources::SystemRead read;
    if (hasAccess()) {
        for (const VdirCalendar& calendar : store_->calendars())
            read.calendars.append({calendar.calendarPath, calendar.title, calendar.source.title});
    }
    // Checks access itself, so without it both lists come back empty.
    read.events = events(from, to);
    return read;
}

bool SystemCalendar::canEdit(const CalEvent& event) const
{
    const auto stored = find(event);
    return stored && stored->calendar.writable;
}

// Looks for the stored event in three passes, from strict to loose: by identifier, by UID, then by
// title. All of them require the same start, so an occurrence is not mistaken for another one of
// its series on a different day.
std::optional<VdirEvent> SystemCalendar::find(const CalEvent& event) const
{
    if (!hasAccess() || event->source != CalEvent::Source::system)
        return std::nullopt;
    // Stays unset when the event's calendar is no longer known, and the search then covers all
    // calendars.
    std::optional<QStringList> only;
    if (const auto calendar = store_->calendar(SourceId::own(CalEvent::Source::system, event->calendarID)))
        only = QStringList{calendar->calendarPath};
    // A minute is added on both sides, so an event without length still has a range to be found
    // in: start and end at 1000 search 940 to 1060.
    const auto candidates = store_->events(event->start - 60, event->end + 60, only);
    const auto sameStart = [&](const VdirEvent& candidate) {
        // Allows for fractions of a second: 100.0 and 100.4 match, 100.0 and 101.0 do not.
        return std::abs(candidate.startDate - event->start) < 1;
    };
    for (const VdirEvent& candidate : candidates) {
        // Both forms are tried, because the event does not tell which one `events()` gave it.
        if (sameStart(candidate) && (ownIdentifier(candidate) == event->id || identifier(candidate) == event->id))
            return candidate;
    }
    // Catches an event whose identifier no longer fits, for instance a long one whose file id has
    // changed, as long as the UID is the same.
    for (const VdirEvent& candidate : candidates) {
        if (sameStart(candidate) && (!event->iCalUID || candidate.uid == event->iCalUID))
            return candidate;
    }
    for (const VdirEvent& candidate : candidates) {
        if (sameStart(candidate) && candidate.title && *candidate.title == event->title)
            return candidate;
    }
    return std::nullopt;
}

std::optional<QUrl> SystemCalendar::link(const CalEvent& event) const
{
    const auto stored = find(event);
    if (!stored)
        return std::nullopt;
    const auto folder = store_->calendarFolder(stored->calendar.calendarPath);
    if (!folder)
        return std::nullopt;
    return QUrl::fromLocalFile(*folder);
}

QUrl SystemCalendar::home() const
{
    return QUrl::fromLocalFile(store_->root());
}

// `update()` and `remove()` begin here, so an event that has gone since it was read stops them
// before anything is written.
VdirEvent SystemCalendar::found(const CalEvent& event) const
{
    auto stored = find(event);
    if (!stored)
        throw KelvoyError(notFound);
    return *stored;
}

void SystemCalendar::update(const CalEvent& event, const QString& title, Date start, Date end, bool future)
{
    VdirEvent stored = found(event);
    // `future` on an event without rules is treated as a change to that event alone.
    const bool series = future && stored.hasRecurrenceRules();
    // Must come before the new start is set: the shift and the search for the last occurrence are
    // both measured from the old one.
    if (series)
        rewriteSeries(stored, start);
    stored.title = title;
    stored.startDate = start;
    stored.endDate = end;
    store_->save(stored, series ? CalendarStore::Span::FutureEvents : CalendarStore::Span::ThisEvent);
}

// Works on the caller's copy and replaces its rules only at the very end, so an exception on the
// way leaves them whole.
void SystemCalendar::rewriteSeries(VdirEvent& event, Date newStart) const
{
    const DayCalendar calendar = calendarOf(event);
    // Counted in days of the event's own zone, and negative for a move to an earlier day: Monday
    // to Wednesday is 2, Wednesday to Monday is -2.
    const int shift = calendar.daysBetween(event.startDate, newStart);
    if (shift == 0)
        return; // a new time on the same day keeps the rules
    QList<RecurrenceRule> rules;
    for (const RecurrenceRule& rule : event.recurrenceRules)
        rules.append(shifted(rule, shift));
    // A count runs from the first event of the whole series, but this save starts at the chosen
    // occurrence, so the count is replaced by an end date. One counted rule is enough for all the
    // rules to get that date.
    const bool counted = std::any_of(event.recurrenceRules.begin(), event.recurrenceRules.end(), [](const auto& rule) {
        return rule.recurrenceEnd && rule.recurrenceEnd->occurrenceCount > 0;
    });
    if (counted) {
        // The series still ends on its old last day, moved by the same days.
        const auto last = lastOccurrence(event);
        if (!last)
            throw KelvoyError(noEnd);
        // The last second of the moved last day. With the last occurrence on 10 March and a shift
        // of 2, midnight of the 10th plus 3 days is midnight of the 13th, and one second less is
        // 12 March, 23:59:59.
        const Date end = calendar.addingDays(calendar.startOfDay(*last), shift + 1) - 1;
        for (RecurrenceRule& rule : rules) {
            RecurrenceRule ended;
            ended.frequency = rule.frequency;
            ended.interval = rule.interval;
            ended.daysOfTheWeek = rule.daysOfTheWeek;
            // A count of 0 means that the date alone ends the rule, in line with the test for
            // `counted` above.
            ended.recurrenceEnd = RecurrenceRule::End{end, 0};
            rule = ended;
        }
    }
    event.recurrenceRules = rules;
}

// Keeps the latest start with the same UID, in whatever order the store returns the occurrences.
// It looks only in the event's calendar, from this start to 48 months on. Without a UID the series
// cannot be told from other events, so the result is none and the caller throws.
std::optional<Date> SystemCalendar::lastOccurrence(const VdirEvent& event) const
{
    if (!event.uid)
        return std::nullopt;
    const Date until = DayCalendar::current().addingMonths(event.startDate, 48);
    std::optional<Date> last;
    for (const VdirEvent& other : store_->events(event.startDate, until, QStringList{event.calendar.calendarPath})) {
        if (other.uid == event.uid && (!last || other.startDate > *last))
            last = other.startDate;
    }
    return last;
}

RecurrenceRule SystemCalendar::shifted(const RecurrenceRule& rule, int days)
{
    // Such rules name fixed dates or positions, such as the 15th of a month, which moving weekdays
    // cannot express, so they are refused rather than changed in part.
    if (!rule.daysOfTheMonth.isEmpty() || !rule.daysOfTheYear.isEmpty() || !rule.weeksOfTheYear.isEmpty()
        || !rule.monthsOfTheYear.isEmpty() || !rule.setPositions.isEmpty())
        throw KelvoyError(setDates);
    RecurrenceRule moved;
    moved.frequency = rule.frequency;
    moved.interval = rule.interval;
    moved.recurrenceEnd = rule.recurrenceEnd;
    // Weekdays run from 1 to 7 and wrap round: day 7 moved by 1 becomes 1. The remainder of a
    // negative number is negative in C++, hence the added 7: day 1 moved by -1 gives -1, then 6,
    // then day 7.
    for (const RecurrenceRule::DayOfWeek& day : rule.daysOfTheWeek)
        moved.daysOfTheWeek.append({((day.dayOfTheWeek - 1 + days) % 7 + 7) % 7 + 1, day.weekNumber});
    return moved;
}

void SystemCalendar::remove(const CalEvent& event, bool future)
{
    const VdirEvent stored = found(event);
    // Same rule as in `update()`: only an event that repeats is removed together with its later
    // occurrences.
    const bool series = future && stored.hasRecurrenceRules();
    store_->remove(stored, series ? CalendarStore::Span::FutureEvents : CalendarStore::Span::ThisEvent);
}

void SystemCalendar::add(const QString& title, Date start, Date end, const std::optional<QString>& location)
{
    VdirEvent event;
    event.title = title;
    event.startDate = start;
    event.endDate = end;
    event.location = location;
    const auto calendar = store_->calendarForNewEvents();
    // Checked before the save, so that no event is stored without a calendar.
    if (!calendar)
        throw CalendarStoreError(noCalendar);
    event.calendar = *calendar;
    store_->save(event, CalendarStore::Span::ThisEvent);
}

void SystemCalendar::duplicate(const CalEvent& event, Date start, Date end)
{
    // Starts from an empty event and fills it from the `CalEvent`, without looking up the
    // original. The UID, attendees and repeat rules are not carried over, so the copy is a single
    // event of its own.
    VdirEvent copy;
    copy.title = event->title;
    copy.startDate = start;
    copy.endDate = end;
    copy.location = event->location;
    copy.notes = event->notes;
    if (event->url) {
        const QUrl url(*event->url, QUrl::StrictMode);
        // Only an absolute URL that parses strictly is copied. Something like "page.html" has no
        // scheme and is left out, while the rest of the event is still copied.
        if (url.isValid() && !url.isRelative())
            copy.url = *event->url;
    }
    auto calendar = store_->calendar(SourceId::own(CalEvent::Source::system, event->calendarID));
    // A calendar that is gone or read-only gives way to the one for new events; only when that is
    // missing too does the copy fail.
    if (!calendar || !calendar->writable)
        calendar = store_->calendarForNewEvents();
    if (!calendar)
        throw CalendarStoreError(noCalendar);
    copy.calendar = *calendar;
    store_->save(copy, CalendarStore::Span::ThisEvent);
}
