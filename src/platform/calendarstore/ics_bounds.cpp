/*
 * Limits the work one calendar file can cause in libical, in two steps. tamed works on the raw
 * text before parsing: Scan walks it once, following component depth and parameter counts across
 * folded lines, and a new text is built only when something has to go. tameZones works on the
 * parsed calendar and removes zone rules with too many onsets, all of them drawing on one budget.
 * Both add a message to the problems list when they leave something out.
 */
#include "platform/calendarstore/ics_bounds.h"

#include "platform/calendarstore/wall_zone.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace IcsBounds {
namespace {

// The last year libical expands a zone's changes to.
constexpr int lastExpandedYear = 2582;

// The length is compared first, so a short last line is not read past its end. Case is ignored, as
// iCalendar names may be written either way.
bool startsWith(const char* at, const char* end, const char* word)
{
    const size_t length = std::strlen(word);
    return size_t(end - at) >= length && qstrnicmp(at, word, length) == 0;
}

// One pass over the text's content lines, unfolded as libical unfolds them, noting the ones to
// leave out and where the lines past the bound begin.
class Scan final {
public:
    explicit Scan(const QByteArray& text) : text_(text) {}

    // Each physical line either continues the open content line or closes it and opens the next. A
    // cut ends the loop, with the line before it already closed; without a cut the last line is
    // still open and is closed at the end of the text.
    void run()
    {
        const char* const begin = text_.constData();
        const char* const end = begin + text_.size();
        for (const char* at = begin; at < end && cut_ < 0;) {
            const char* newline = static_cast<const char*>(std::memchr(at, '\n', size_t(end - at)));
            const char* next = newline ? newline + 1 : end;
            // A space or tab at the very start of the text has no line to continue, so it begins
            // one.
            const bool continues = (*at == ' ' || *at == '\t') && lineStart_ >= 0;
            if (!continues) {
                finishLine(at - begin);
                beginLine(at, next, at - begin);
            }
            // The folding character is not content and is stepped over. The quote and value state
            // carries on from the physical line before.
            if (cut_ < 0)
                scan(continues ? at + 1 : at, next);
            at = next;
        }
        if (cut_ < 0)
            finishLine(text_.size());
    }

    [[nodiscard]] bool changes() const { return !dropped_.empty() || cut_ >= 0; }

    // Copies the stretches between dropped lines. The ranges are in file order and do not overlap,
    // so one forward pass is enough.
    [[nodiscard]] QByteArray result() const
    {
        QByteArray kept;
        const qsizetype end = cut_ >= 0 ? cut_ : text_.size();
        kept.reserve(end + root_.size() + 8);
        qsizetype from = 0;
        for (const auto& [start, stop] : dropped_) {
            // A cut can go back to the start of an event, which leaves ranges noted inside that
            // event beyond the end.
            if (start >= end)
                break;
            kept.append(text_.constData() + from, start - from);
            from = std::min(stop, end);
        }
        kept.append(text_.constData() + from, end - from);
        // Cuts fall at the start of a line, so the root's end goes on a line of its own.
        if (cut_ >= 0 && !root_.isEmpty())
            kept += "END:" + root_ + "\r\n";
        return kept;
    }

    [[nodiscard]] bool droppedAny() const { return !dropped_.empty(); }
    [[nodiscard]] bool cut() const { return cut_ >= 0; }

private:
    void beginLine(const char* at, const char* next, qsizetype offset)
    {
        lineStart_ = offset;
        parameters_ = 0;
        inValue_ = false;
        quoted_ = false;
        // Lines are counted unfolded: a long description folded over fifty lines is one.
        if (++lines_ > maxLines) {
            // Inside an event, the event goes too: an event is read whole or not at all.
            cut_ = depth_ >= 2 ? componentStart_ : offset;
            return;
        }
        // Depth 1 is inside the calendar, 2 or more inside an event or other component. Only a
        // BEGIN at depth 1 moves componentStart_, so an alarm within an event leaves it at the
        // event.
        if (startsWith(at, next, "BEGIN:")) {
            if (depth_ == 0)
                root_ = QByteArray(at + 6, qsizetype(next - at - 6)).trimmed();
            else if (depth_ == 1)
                componentStart_ = offset;
            ++depth_;
        } else if (startsWith(at, next, "END:") && depth_ > 0) {
            --depth_;
        }
    }

    // Counts the parameters before the value: the first colon outside quotes begins it.
    void scan(const char* at, const char* next)
    {
        // Semicolons in the value, as between the parts of an RRULE, are not parameters and must
        // not count.
        for (; at < next && !inValue_; ++at) {
            if (*at == '"')
                quoted_ = !quoted_;
            else if (quoted_)
                continue;
            else if (*at == ';')
                ++parameters_;
            else if (*at == ':')
                inValue_ = true;
        }
    }

    void finishLine(qsizetype end)
    {
        if (lineStart_ < 0)
            return;
        if (qint64(parameters_) * (end - lineStart_) > maxParameterCopies)
            dropped_.emplace_back(lineStart_, end);
        lineStart_ = -1;
    }

    // Held by reference, so the text must outlive the scan and stay unchanged until result has
    // run.
    const QByteArray& text_;
    qsizetype lineStart_ = -1;
    qint64 parameters_ = 0;
    bool inValue_ = false;
    bool quoted_ = false;
    int lines_ = 0;
    int depth_ = 0;
    QByteArray root_;
    qsizetype componentStart_ = 0;
    qsizetype cut_ = -1;
    std::vector<std::pair<qsizetype, qsizetype>> dropped_;
};

bool isSubDaily(icalrecurrencetype_frequency frequency)
{
    return frequency == ICAL_SECONDLY_RECURRENCE || frequency == ICAL_MINUTELY_RECURRENCE
        || frequency == ICAL_HOURLY_RECURRENCE;
}

// Counts a rule's onsets off `budget` up to the last year expanded; false once it runs out.
bool fits(const icalrecurrencetype& rule, const icaltimetype& start, int& budget)
{
    // Refused without stepping through it, whatever its COUNT or UNTIL.
    if (isSubDaily(rule.freq))
        return false;
    icalrecur_iterator* iterator = icalrecur_iterator_new(rule, start);
    // A rule libical cannot iterate takes nothing from the budget and stays.
    if (!iterator)
        return true;
    bool fits = true;
    for (icaltimetype onset = icalrecur_iterator_next(iterator);
         !icaltime_is_null_time(onset) && onset.year <= lastExpandedYear; onset = icalrecur_iterator_next(iterator)) {
        // A yearly rule from 1970 costs 613, one for each year to 2582. Eight of them take 4,904
        // of the 5,000 and a ninth runs out. The budget then stays below zero, so a later rule
        // fails at its first onset.
        if (--budget < 0) {
            fits = false;
            break;
        }
    }
    icalrecur_iterator_free(iterator);
    return fits;
}

bool isObservance(icalcomponent* component)
{
    const icalcomponent_kind kind = icalcomponent_isa(component);
    return kind == ICAL_XSTANDARD_COMPONENT || kind == ICAL_XDAYLIGHT_COMPONENT;
}

// A zone without a TZID is not counted as the file's own either, so tameZones passes it over.
bool isFilesOwn(icalcomponent* zone)
{
    icalproperty* property = icalcomponent_get_first_property(zone, ICAL_TZID_PROPERTY);
    const char* tzid = property ? icalproperty_get_tzid(property) : nullptr;
    return tzid && *tzid && !WallZone::systemZone(QByteArray(tzid));
}

// Drops the observance's rules that do not fit; true when it dropped one.
bool tameObservance(icalcomponent* observance, int& budget)
{
    icalproperty* startProperty = icalcomponent_get_first_property(observance, ICAL_DTSTART_PROPERTY);
    const icaltimetype start = startProperty ? icalproperty_get_dtstart(startProperty) : icaltime_null_time();
    std::vector<icalproperty*> unfit;
    for (icalproperty* rule = icalcomponent_get_first_property(observance, ICAL_RRULE_PROPERTY); rule;
         rule = icalcomponent_get_next_property(observance, ICAL_RRULE_PROPERTY)) {
        // Without a DTSTART there is nothing to count onsets from, so the rule goes too.
        if (icaltime_is_null_time(start) || !fits(icalproperty_get_rrule(rule), start, budget))
            unfit.push_back(rule);
    }
    // Done in a second loop, since removing a property while iterating would disturb the
    // component's cursor. Removal only detaches the property, hence the free.
    for (icalproperty* rule : unfit) {
        icalcomponent_remove_property(observance, rule);
        icalproperty_free(rule);
    }
    return !unfit.empty();
}

} // namespace

QByteArray tamed(QByteArray text, QStringList& problems)
{
    Scan scan(text);
    scan.run();
    // With nothing to leave out, the text goes back as it came and no second one is built.
    if (!scan.changes())
        return text;
    if (scan.droppedAny())
        problems.append(QStringLiteral("lines with more parameters than libical can read were left out"));
    if (scan.cut())
        problems.append(QStringLiteral("only its first %1 lines were read, the events after them were left out").arg(maxLines));
    return scan.result();
}

void tameZones(icalcomponent* calendar, QStringList& problems)
{
    // Shared by all the file's zones, so many modest zones can use it up just as one busy zone
    // can.
    int budget = maxOnsets;
    bool tamedAny = false;
    for (icalcomponent* zone = icalcomponent_get_first_component(calendar, ICAL_VTIMEZONE_COMPONENT); zone;
         zone = icalcomponent_get_next_component(calendar, ICAL_VTIMEZONE_COMPONENT)) {
        if (!isFilesOwn(zone))
            continue;
        for (icalcomponent* observance = icalcomponent_get_first_component(zone, ICAL_ANY_COMPONENT); observance;
             observance = icalcomponent_get_next_component(zone, ICAL_ANY_COMPONENT)) {
            if (isObservance(observance) && tameObservance(observance, budget))
                tamedAny = true;
        }
    }
    if (tamedAny)
        problems.append(QStringLiteral("a time zone that changes too often was read from its first change on"));
}

} // namespace IcsBounds
