#include "platform/calendarstore/ical_parts.h"

#include "platform/calendarstore/ics_text.h"

#include <QHash>

#include <algorithm>
#include <optional>

namespace IcalParts {
namespace {

// Lines longer than this are folded before parsing, into pieces of this length.
constexpr qsizetype longLine = 1000;

QByteArray folded(const QByteArray& text)
{
    QByteArray result;
    result.reserve(text.size() + text.size() / longLine * 2 + 16);
    qsizetype run = 0;
    for (const char c : text) {
        if (c == '\n') {
            run = 0;
        } else if (run == longLine) {
            result.append("\n ");
            run = 0;
        }
        result.append(c);
        ++run;
    }
    return result;
}

bool hasLongLine(const QByteArray& text)
{
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf('\n', start);
        if (end < 0)
            end = text.size();
        if (end - start > longLine)
            return true;
        start = end + 1;
    }
    return false;
}

icaltimetype timeOf(icalcomponent* event, icalproperty_kind kind)
{
    icalproperty* property = icalcomponent_get_first_property(event, kind);
    if (!property)
        return icaltime_null_time();
    icalvalue* value = icalproperty_get_value(property);
    if (!value || icalvalue_isa(value) != ICAL_DATETIME_VALUE)
        return icaltime_null_time();
    return icalvalue_get_datetime(value);
}

int sequenceOf(icalcomponent* event)
{
    icalproperty* property = icalcomponent_get_first_property(event, ICAL_SEQUENCE_PROPERTY);
    return property ? icalproperty_get_sequence(property) : 0;
}

// Whether `later` (written after `earlier` in the file) wins over it as a revision.
bool supersedes(icalcomponent* later, icalcomponent* earlier)
{
    if (const int a = sequenceOf(later), b = sequenceOf(earlier); a != b)
        return a > b;
    const auto changedAt = [](icalcomponent* event) {
        const icaltimetype modified = timeOf(event, ICAL_LASTMODIFIED_PROPERTY);
        return icaltime_is_null_time(modified) ? timeOf(event, ICAL_DTSTAMP_PROPERTY) : modified;
    };
    return icaltime_compare(changedAt(later), changedAt(earlier)) >= 0;
}

// Keeps the winner of two revisions in `slot` and the other in the group's superseded list.
void keepRevision(Group& group, icalcomponent*& slot, icalcomponent* event)
{
    if (supersedes(event, slot))
        std::swap(slot, event);
    group.superseded.push_back(event);
}

} // namespace

bool isValid(const icaltimetype& value)
{
    if (value.year < 1 || !QDate::isValid(value.year, value.month, value.day))
        return false;
    return value.is_date || (value.hour >= 0 && value.hour < 24 && value.minute >= 0 && value.minute < 60
                             && value.second >= 0 && value.second <= 60);
}

Component parseCalendar(QByteArray text)
{
    if (text.startsWith("\xEF\xBB\xBF"))
        text.remove(0, 3);
    text = IcsText::withValuesKept(IcsText::asUtf8(std::move(text)));
    if (hasLongLine(text))
        text = folded(text);
    icalcomponent* parsed = icalparser_parse_string(text.constData());
    text.clear(); // a large file's bytes are not kept beside its parsed form
    if (!parsed)
        return nullptr;
    switch (icalcomponent_isa(parsed)) {
    case ICAL_VCALENDAR_COMPONENT:
        return Component(parsed);
    case ICAL_VEVENT_COMPONENT: {
        icalcomponent* calendar = icalcomponent_new(ICAL_VCALENDAR_COMPONENT);
        icalcomponent_add_component(calendar, parsed);
        return Component(calendar);
    }
    case ICAL_XROOT_COMPONENT: {
        // Several calendars in one file: the first one is the file's.
        icalcomponent* first = icalcomponent_get_first_component(parsed, ICAL_VCALENDAR_COMPONENT);
        if (first)
            icalcomponent_remove_component(parsed, first);
        icalcomponent_free(parsed);
        return Component(first);
    }
    default:
        icalcomponent_free(parsed);
        return nullptr;
    }
}

namespace {

// Where each UID's group lies among the groups found so far. Most files hold one event, and a
// look through a few groups costs less than a hash table made for each file.
class GroupIndex final {
public:
    [[nodiscard]] std::optional<size_t> find(const QString& key, const std::vector<Group>& found) const
    {
        if (byKey_.isEmpty()) {
            const auto at = std::find_if(found.begin(), found.end(), [&](const Group& group) { return group.uid == key; });
            return at == found.end() ? std::nullopt : std::optional(size_t(at - found.begin()));
        }
        const auto at = byKey_.constFind(key);
        return at == byKey_.constEnd() ? std::nullopt : std::optional(*at);
    }
    // The last of `found` is new.
    void add(const std::vector<Group>& found)
    {
        if (!byKey_.isEmpty()) {
            byKey_.insert(found.back().uid, found.size() - 1);
        } else if (found.size() > few) {
            for (size_t which = 0; which < found.size(); ++which) {
                if (!found[which].uid.isEmpty())
                    byKey_.insert(found[which].uid, which);
            }
        }
    }

private:
    static constexpr size_t few = 16;
    QHash<QString, size_t> byKey_;
};

} // namespace

std::vector<Group> groups(icalcomponent* calendar, const QTimeZone& local)
{
    std::vector<Group> found;
    GroupIndex index;
    std::vector<std::vector<icalcomponent*>> changes; // of each group, in the file's order
    int position = 0;
    for (icalcomponent* event = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT); event;
         event = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT), ++position) {
        const QString key = uid(event);
        std::optional<size_t> at = key.isEmpty() ? std::nullopt : index.find(key, found);
        if (!at) {
            at = found.size();
            found.push_back(Group{key, position, nullptr, {}, {}});
            changes.emplace_back();
            if (!key.isEmpty())
                index.add(found);
        }
        const size_t which = *at;
        Group& group = found[which];
        if (icalcomponent_get_first_property(event, ICAL_RECURRENCEID_PROPERTY))
            changes[which].push_back(event);
        else if (group.master)
            keepRevision(group, group.master, event);
        else
            group.master = event;
    }
    // Changed occurrences once every series is known: which occurrence one names can depend on it.
    for (size_t which = 0; which < found.size(); ++which) {
        Group& group = found[which];
        QHash<qint64, size_t> overrideIndex; // original start → override
        for (icalcomponent* event : changes[which]) {
            const auto original = recurrenceId(event, group.master, calendar, local);
            if (!original) {
                group.superseded.push_back(event); // names no occurrence that can exist
                continue;
            }
            const auto slot = qint64(std::floor(original->unix()));
            if (const auto same = overrideIndex.constFind(slot); same != overrideIndex.constEnd()) {
                keepRevision(group, group.overrides[*same], event);
            } else {
                overrideIndex.insert(slot, group.overrides.size());
                group.overrides.push_back(event);
            }
        }
    }
    return found;
}

namespace {

// libical drops a property written without a value ("SUMMARY:") and leaves a note in its
// place; the empty text is what the writer meant.
bool writtenEmpty(icalcomponent* event, icalproperty_kind kind)
{
    const QByteArray note = QByteArray("No value for ") + icalproperty_kind_to_string(kind) + " property";
    for (icalproperty* error = icalcomponent_get_first_property(event, ICAL_XLICERROR_PROPERTY); error;
         error = icalcomponent_get_next_property(event, ICAL_XLICERROR_PROPERTY)) {
        const char* text = icalproperty_get_xlicerror(error);
        if (text && QByteArray(text).startsWith(note))
            return true;
    }
    return false;
}

} // namespace

std::optional<QString> text(icalcomponent* event, icalproperty_kind kind)
{
    icalproperty* property = icalcomponent_get_first_property(event, kind);
    if (!property)
        return writtenEmpty(event, kind) ? std::optional(QString()) : std::nullopt;
    icalvalue* value = icalproperty_get_value(property);
    if (!value)
        return QString();
    const char* raw = nullptr;
    switch (icalvalue_isa(value)) {
    case ICAL_TEXT_VALUE: raw = icalvalue_get_text(value); break;
    case ICAL_URI_VALUE: raw = icalvalue_get_uri(value); break;
    default: return valueText(property);
    }
    return QString::fromUtf8(raw ? raw : "");
}

QString valueText(icalproperty* property)
{
    // In memory of its own, freed at once: libical's shared answer would stay in the thread's
    // ring of its last 2,500 answers, scattered over the heap long after the read.
    char* raw = icalproperty_get_value_as_string_r(property);
    const QString text = QString::fromUtf8(raw ? raw : "");
    icalmemory_free_buffer(raw);
    return text;
}

QString uid(icalcomponent* event)
{
    const char* raw = icalcomponent_get_uid(event);
    return QString::fromUtf8(raw ? raw : "");
}

bool isCancelled(icalcomponent* event)
{
    return icalcomponent_get_first_property(event, ICAL_STATUS_PROPERTY)
        && icalcomponent_get_status(event) == ICAL_STATUS_CANCELLED;
}

std::pair<Date, Date> Timing::occurrenceAt(const icaltimetype& wall) const
{
    const Date begin = zone.toDate(wall);
    if (!isAllDay)
        return {begin, begin + seconds};
    const QDate last = QDate(wall.year, wall.month, wall.day).addDays(days);
    return {begin, Date::fromUnix(double(last.startOfDay(zone.local()).toSecsSinceEpoch()))};
}

std::optional<Timing> timing(icalcomponent* event, icalcomponent* calendar, const QTimeZone& local)
{
    icalproperty* startProperty = icalcomponent_get_first_property(event, ICAL_DTSTART_PROPERTY);
    if (!startProperty)
        return std::nullopt;
    icaltimetype wallStart = icalproperty_get_dtstart(startProperty);
    if (icaltime_is_null_time(wallStart) || !isValid(wallStart))
        return std::nullopt;
    Timing found{WallZone::of(startProperty, calendar, local), wallStart, {}, {}, wallStart.is_date == 1};
    found.wallStart.zone = nullptr;
    found.start = found.zone.toDate(found.wallStart);

    icalproperty* endProperty = icalcomponent_get_first_property(event, ICAL_DTEND_PROPERTY);
    if (endProperty && !isValid(icalproperty_get_dtend(endProperty)))
        endProperty = nullptr; // an end that cannot exist counts as none
    if (endProperty) {
        const icaltimetype wallEnd = icalproperty_get_dtend(endProperty);
        if (found.isAllDay)
            found.days = int(QDate(wallStart.year, wallStart.month, wallStart.day)
                                 .daysTo(QDate(wallEnd.year, wallEnd.month, wallEnd.day)));
        else
            found.seconds = momentOf(endProperty, wallEnd, calendar, local) - found.start;
    } else if (icalproperty* duration = icalcomponent_get_first_property(event, ICAL_DURATION_PROPERTY)) {
        const int seconds = icaldurationtype_as_int(icalproperty_get_duration(duration));
        found.days = seconds / 86400;
        found.seconds = seconds;
    } else {
        // Without an end, a day event lasts its day and a timed one is a moment.
        found.days = found.isAllDay ? 1 : 0;
    }
    found.days = std::max(found.days, 0);
    found.seconds = std::max(found.seconds, 0.0);
    found.end = found.occurrenceAt(found.wallStart).second;
    return found;
}

icalrecurrencetype rule(icalproperty* property, bool* dropped)
{
    icalrecurrencetype found = icalproperty_get_rrule(property);
    const bool bad = !icaltime_is_null_time(found.until) && !isValid(found.until);
    if (bad)
        found.until = icaltime_null_time();
    if (dropped)
        *dropped = bad;
    return found;
}

Date momentOf(icalproperty* property, const icaltimetype& value, icalcomponent* calendar,
              const QTimeZone& local)
{
    icaltimetype wall = value;
    wall.zone = nullptr;
    return WallZone::of(property, calendar, local).toDate(wall);
}

std::optional<Date> recurrenceId(icalcomponent* event, icalcomponent* master, icalcomponent* calendar,
                                 const QTimeZone& local)
{
    icalproperty* property = icalcomponent_get_first_property(event, ICAL_RECURRENCEID_PROPERTY);
    if (!property)
        return std::nullopt;
    const icaltimetype value = icalproperty_get_recurrenceid(property);
    if (!isValid(value))
        return std::nullopt;
    icalproperty* start = master ? icalcomponent_get_first_property(master, ICAL_DTSTART_PROPERTY) : nullptr;
    if (start && icalproperty_get_dtstart(start).is_date != value.is_date) {
        // A date-time naming an occurrence of a series of days (Outlook writes midnight in its
        // zone), or a date naming one of a timed series: the occurrence on the date written.
        if (const auto series = timing(master, calendar, local)) {
            icaltimetype wall = series->wallStart;
            wall.year = value.year;
            wall.month = value.month;
            wall.day = value.day;
            return series->occurrenceAt(wall).first;
        }
    }
    return momentOf(property, value, calendar, local);
}

} // namespace IcalParts
