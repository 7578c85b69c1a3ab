/*
 * Turns a typed line into an Intent by trying a fixed list of command patterns on its lowered
 * form, then hands the captured pieces to the reader for that command. A pattern that matches
 * settles the matter: if its event or moment cannot be found the answer is Missing, and later
 * patterns are not tried. When no pattern matches, the text is tried as a plain search, and an
 * empty result leaves it to be offered as a new event. Each reader shares one Reading, which
 * carries the typed text, its lowered form, the current moment, the candidate events and the
 * calendar.
 */
#include "command/intent.h"

#include "command/command_text.h"
#include "command/intent_reading.h"
#include "command/phrase.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <limits>

namespace {

using CommandText::pattern;

// This is a capture group of its own, so in the patterns that append it the unit is the last
// capture, right after the count.
const QString units = QStringLiteral("(m|min|mins|minutes|h|hr|hrs|hour|hours)");

// Resize and adjust share one reader, as do find and last; the separate values tell that reader
// which wording was used.
enum class Command { push, move, resize, adjust, rename, cancel, find, last };

struct Grammar {
    Command command;
    QRegularExpression expression;
};

// Tried in this order on the lowered text; the first that matches decides.
const std::array<Grammar, 8>& grammar()
{
    // Compiled on first use and then kept. Every pattern is anchored at both ends, so the verb
    // must open the text and the whole text must fit. The readers take captures by position, so a
    // new group in a pattern shifts the indexes they use.
    static const std::array<Grammar, 8> compiled = {{
        {Command::push, pattern(u"^(?:push|delay|move) (?:everything|all|the rest|all events) (?:after|from) "
                                "(.+?) (?:back )?by (\\d{1,4}) ?"_qs + units + u"$"_qs, false)},
        {Command::move, pattern(u"^(?:move|reschedule|shift) (.+?) to (.+)$"_qs, false)},
        {Command::resize, pattern(u"^(?:make|set) (.+?) (\\d{1,4}) ?"_qs + units + u"(?: long)?$"_qs, false)},
        {Command::adjust, pattern(u"^(extend|lengthen|shorten) (.+?) by (\\d{1,4}) ?"_qs + units + u"$"_qs, false)},
        {Command::rename, pattern(u"^rename (.+?) to (.+)$"_qs, false)},
        {Command::cancel, pattern(u"^(?:cancel|delete|remove|decline|skip) (.+)$"_qs, false)},
        {Command::find, pattern(u"^(?:find|search|search for|show|show me|where'?s|when'?s|when is|when are|"
                                "when do i have) (.+?)\\??$"_qs, false)},
        {Command::last, pattern(u"^(?:when did i last (?:see|have|meet|do)|last time i (?:saw|had|met|did)) "
                                "(.+?)\\??$"_qs, false)},
    }};
    return compiled;
}

// The texts of capture groups 1, 2, …; a group that took no part gives an empty text.
std::optional<QStringList> match(const QRegularExpression& expression, const QString& text)
{
    // Group 0, the whole match, is left out, so the first capture is c[0] in the readers. No match
    // gives no list at all, which is how read() knows to try the next rule.
    const QRegularExpressionMatch found = expression.match(text);
    if (!found.hasMatch())
        return std::nullopt;
    QStringList captures;
    for (int group = 1; group <= found.lastCapturedIndex(); ++group)
        captures.append(found.captured(group));
    return captures;
}

// "2 h" gives 120 and "45 min" gives 45. A count that cannot be read as a number gives 0. The
// patterns allow four digits at most, so 9999 hours, 599940 minutes, still fits an int.
int minutes(const QString& count, const QString& unit)
{
    const int value = CommandText::number(count).value_or(0);
    return unit.startsWith(u'h') ? value * 60 : value;
}

Intent missing(const QString& text)
{
    return Intent{Intent::Missing{text}};
}

// The events a command may refer to: all-day events and those the user declined are left out. The
// pointers lead into the caller's list, which must stay alive and unchanged while the Reading is
// in use; the intents built from them hold their own copies.
QList<const CalEvent*> candidates(const QList<CalEvent>& events)
{
    QList<const CalEvent*> kept;
    kept.reserve(events.size());
    for (const CalEvent& event : events) {
        if (!event->isAllDay && event->myResponse.value_or(QString()) != u"declined")
            kept.append(&event);
    }
    return kept;
}

} // namespace

// Besides small words inside names, this drops what the find pattern can leave at the front of its
// capture: "search for lunch" matches on "search" first and captures "for lunch".
const QStringList& Intent::filler()
{
    static const QStringList words = {u"the"_qs, u"my"_qs, u"a"_qs, u"an"_qs, u"with"_qs, u"on"_qs,
                                      u"at"_qs, u"for"_qs, u"me"_qs, u"i"_qs, u"next"_qs, u"this"_qs};
    return words;
}

std::optional<Intent> Intent::read(const QString& text, Date now, const QList<CalEvent>& events,
                                   const DayCalendar& calendar)
{
    // Patterns and searches use the lowered text, while the typed text is kept for Missing and for
    // the capitals of a new title.
    const Reading reading{text, CommandText::lowered(text), now, candidates(events), calendar};
    if (CommandText::shorterThan(reading.lower, 2))
        return std::nullopt;
    for (const Grammar& rule : grammar()) {
        const std::optional<QStringList> captures = match(rule.expression, reading.lower);
        if (!captures)
            continue;
        const QStringList& c = *captures;
        switch (rule.command) {
        case Command::push:
            return push(c, reading);
        case Command::move: {
            const std::optional<CalEvent> event = target(c[0], reading);
            // The destination is worked out only once the event is known, because it may borrow
            // that event's day or time of day.
            const std::optional<Date> to = event ? destination(c[1], *event, reading) : std::nullopt;
            return to ? Intent{Move{*event, *to}} : missing(text);
        }
        case Command::resize:
        case Command::adjust:
            return resize(c, reading, rule.command == Command::adjust);
        case Command::rename:
            return rename(c, reading);
        case Command::cancel: {
            const std::optional<CalEvent> event = target(c[0], reading);
            return event ? Intent{Cancel{*event}} : missing(text);
        }
        // A search never turns into Missing; without a hit it is a Find that has no answer.
        case Command::find:
        case Command::last:
            return find(c[0], reading, rule.command == Command::last);
        }
    }
    return fallBack(reading);
}

std::optional<Intent> Intent::push(const QStringList& c, const Reading& reading)
{
    const std::optional<Date> after = Phrase(c[0], reading.now, false, reading.calendar).start;
    if (!after)
        return missing(reading.text);
    const int by = minutes(c[1], c[2]);
    QList<const CalEvent*> taken;
    for (const CalEvent* event : reading.candidates) {
        // Takes events starting at or after the moment, on that same day. "After 3" includes one
        // that starts at 3:00 sharp, but not one running since 2:30 or one tomorrow.
        if ((*event)->start >= *after && reading.calendar.isSameDay((*event)->start, *after))
            taken.append(event);
    }
    if (taken.isEmpty())
        return missing(reading.text);
    // Earliest first, so the preview's few rows show the next events; equal starts keep the order
    // of the list.
    std::stable_sort(taken.begin(), taken.end(), [](const CalEvent* a, const CalEvent* b) { return (*a)->start < (*b)->start; });
    Push result{{}, by, *after};
    for (const CalEvent* event : taken)
        result.moves.append({*event, (*event)->start + by * 60.0});
    return Intent{result};
}

// "make x 45 min" sets the length as typed; "extend x by 15 min" changes it, never below 5.
std::optional<Intent> Intent::resize(const QStringList& c, const Reading& reading, bool by)
{
    // The adjust pattern captures its verb first, which moves the name, count and unit one place
    // along compared with "make" and "set".
    const std::optional<CalEvent> event = target(c[by ? 1 : 0], reading);
    if (!event)
        return missing(reading.text);
    if (!by)
        return Intent{Resize{*event, minutes(c[1], c[2])}};
    const qint64 change = minutes(c[2], c[3]);
    // An end before the start counts as zero length, and the upper bound keeps the length in
    // minutes within an int. Part of a minute is dropped below.
    const double seconds = std::clamp((*event)->end - (*event)->start, 0.0, 60.0 * std::numeric_limits<int>::max());
    const qint64 length = qint64(seconds / 60);
    // Shortening a 20 minute event by 30 gives -10, which is raised to 5. The sum is done in 64
    // bits so that a very long event cannot overflow before the cap on the next line.
    const qint64 wanted = std::max<qint64>(5, c[0] == u"shorten" ? length - change : length + change);
    return Intent{Resize{*event, int(std::min<qint64>(wanted, std::numeric_limits<int>::max()))}};
}

std::optional<Intent> Intent::rename(const QStringList& c, const Reading& reading)
{
    const std::optional<CalEvent> event = target(c[0], reading);
    if (!event)
        return missing(reading.text);
    // The typed text as the pattern saw it, so spaces after a last " to " cannot empty the title.
    const QString typed = CommandText::trimSpacesTabs(reading.text);
    // The capture is lowered, so the title is cut from the typed text to keep its capitals:
    // "rename standup to Team Sync" gives "Team Sync". The 4 skips the length of " to ".
    const qsizetype last = typed.lastIndexOf(u" to ", -1, Qt::CaseInsensitive);
    const QString title = last >= 0 ? typed.mid(last + 4) : c[1];
    return Intent{Rename{*event, CommandText::trimSpacesTabs(title)}};
}

std::optional<Intent> Intent::fallBack(const Reading& reading)
{
    // A text that names a moment reads as a new event, so it is not searched for.
    if (Phrase(reading.text, reading.now, true, reading.calendar).start)
        return std::nullopt;
    // A bare "lunch" becomes a search only if some event answers to it. The Find pointer cannot be
    // null here, since find() builds no other case.
    Intent found = find(reading.lower, reading, false);
    if (!found.as<Find>()->answer)
        return std::nullopt;
    return found;
}

QString Intent::label() const
{
    // The visit needs an overload for each case of the variant, so a new case without a label does
    // not compile.
    struct Labels {
        QString operator()(const Find&) const { return QStringLiteral("Find"); }
        QString operator()(const Move&) const { return QStringLiteral("Move"); }
        QString operator()(const Resize&) const { return QStringLiteral("Change"); }
        QString operator()(const Push&) const { return QStringLiteral("Move"); }
        QString operator()(const Cancel& cancel) const
        {
            // This is the exact opposite of isMine() in the preview, which picks the same two
            // verbs. Change both together, or the label and the preview will disagree.
            const bool theirs = !cancel.event.others().isEmpty() && !cancel.event->organizerSelf;
            return theirs ? QStringLiteral("Decline") : QStringLiteral("Delete");
        }
        QString operator()(const Rename&) const { return QStringLiteral("Rename"); }
        QString operator()(const Missing&) const { return QStringLiteral("Change"); }
    };
    return std::visit(Labels{}, value);
}
