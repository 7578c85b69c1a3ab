/*
 * Puts an intent into the words shown before the user confirms it, without changing any event.
 * Moves and resizes share one before-and-after form, while a push becomes a heading with a few
 * rows. The Blocker passed in says whether an event cannot be moved, and its reason takes the
 * place of the usual note. Days are worded relative to the `now` passed in, not to a clock read
 * here.
 */
#include "command/intent_preview.h"

#include "base/formats.h"
#include "core/join_engine.h"
#include "core/time_text.h"
#include "core/titles.h"
#include "reading/travel.h"

namespace IntentPreview {

namespace {

// Further moves are only counted, in the "and %1 more" line.
constexpr int shownPushRows = 4;

QString head(const CalEvent& event)
{
    return Titles::clean(event->title).head;
}

// Someone else's meeting: declining tells them, deleting is not ours to do.
bool isMine(const CalEvent& event)
{
    return event.others().isEmpty() || event->organizerSelf;
}

// Only one note is shown, and the guests come first: a repeating event the user organizes for
// others says that guests will be notified, not that it repeats.
std::optional<QString> note(const CalEvent& event)
{
    if (!event.others().isEmpty() && event->organizerSelf)
        return QStringLiteral("Guests will be notified.");
    if (event->repeats.value_or(false)) {
        return event->source == CalEvent::Source::system
            ? QStringLiteral("It repeats, so you'll choose this one or every one after it.")
            : QStringLiteral("Only this event changes, not the series.");
    }
    return std::nullopt;
}

Change changeOf(const CalEvent& event, Date newStart, Date newEnd, std::optional<QString> newDay,
                const QString& button, Date now, const Blocker& blocker)
{
    // The blocker's reason is placed in the note first, and its presence is what marks the change
    // as blocked. The ordinary note is looked up only when there is no such reason, so it never
    // overwrites one.
    Change made{head(event), TimeText::range(event->start, event->end), TimeText::range(newStart, newEnd),
                when(event->start, now, false), std::move(newDay), blocker(event), false, button};
    made.blocked = made.note.has_value();
    if (!made.blocked)
        made.note = note(event);
    return made;
}

} // namespace

// Counts calendar days, not hours. Seen from a Wednesday, 6 days ahead is "Tuesday" and 6 days
// back is "Last Thursday". At 7 days the weekday would be today's own name, so a date is written
// from there on.
QString when(Date date, Date now, bool clock, const DayCalendar& calendar)
{
    const int days = calendar.daysBetween(now, date);
    const Formats& formats = Formats::current();
    // Weekdays count from 1 and the list of names from 0.
    const QString weekday = formats.weekdayNames(Formats::Width::Wide).value(calendar.weekday(date) - 1);
    QString words;
    if (days == 0)
        words = QStringLiteral("Today");
    else if (days == 1)
        words = QStringLiteral("Tomorrow");
    else if (days == -1)
        words = QStringLiteral("Yesterday");
    else if (days >= 2 && days <= 6)
        words = weekday;
    else if (days >= -6 && days <= -2)
        words = u"Last "_qs + weekday;
    else
        words = formats.formatSkeleton(date, QStringLiteral("MMMd"), calendar.zone());
    return clock ? words + u" at "_qs + TimeText::full(date) : words;
}

// The text brings its own separator, so callers append it as it is and an event that does not
// repeat adds nothing.
QString repeatNote(const CalEvent& event)
{
    if (!event->repeats.value_or(false))
        return {};
    return event->source == CalEvent::Source::system ? QStringLiteral(" · repeats") : QStringLiteral(" · this event only");
}

QString place(const CalEvent& event)
{
    const std::optional<MeetingLink> link = JoinEngine::link(event);
    // A call link wins over a written location.
    if (link && link->isCall)
        return u" · "_qs + link->service;
    const std::optional<QString> where = Travel::place(event);
    if (!where)
        return {};
    // Only the part before the first comma is shown: "Room 4, Main Building" gives "Room 4". A
    // place made of nothing but commas leaves no pieces and is shown whole.
    const QStringList pieces = where->split(u',', Qt::SkipEmptyParts);
    return u" · "_qs + (pieces.isEmpty() ? *where : pieces.first());
}

QString answerTitle(const CalEvent& answer, Date now)
{
    return when(answer->start, now, true) + u", "_qs + head(answer);
}

// The order of the tests matters: an event that is over has also started, so the end is checked
// before "Happening now". "None upcoming" holds because find() answers a forward search with a
// past event only when no upcoming one matched.
QString answerStatus(const CalEvent& answer, bool looksBack, Date now)
{
    if (looksBack)
        return QStringLiteral("Past event");
    if (answer->end <= now)
        return QStringLiteral("Past event, none upcoming");
    if (answer->start <= now)
        return u"Happening now, until "_qs + TimeText::full(answer->end);
    return TimeText::range(answer->start, answer->end) + place(answer);
}

QString noMatch(const QString& query)
{
    return u"No events match \""_qs + query + u"\"."_qs;
}

QString findHint(bool answered)
{
    return answered ? QStringLiteral("Return to show it in the week · Esc to close") : QStringLiteral("Esc to close");
}

Change change(const Intent::Move& move, Date now, const Blocker& blocker, const DayCalendar& calendar)
{
    const CalEvent& event = move.event;
    std::optional<QString> newDay;
    // The new day is filled in only when the move crosses to another day.
    if (!calendar.isSameDay(move.to, event->start))
        newDay = when(move.to, now, false, calendar);
    // The length is kept: 10:00 to 10:45 moved to 14:00 ends at 14:45.
    return changeOf(event, move.to, move.to + (event->end - event->start), newDay, QStringLiteral("Move"), now, blocker);
}

Change change(const Intent::Resize& resize, Date now, const Blocker& blocker)
{
    const CalEvent& event = resize.event;
    // The start stays and only the end moves. Multiplying by 60.0 works in floating point, so a
    // huge count of minutes does not overflow an int.
    return changeOf(event, event->start, event->start + resize.minutes * 60.0, std::nullopt, QStringLiteral("Change"),
                    now, blocker);
}

Push push(const Intent::Push& push, const Blocker& blocker)
{
    const qsizetype count = push.moves.size();
    Push made;
    // The last three texts go in with one call, so a percent sign inside one of them is not taken
    // for a placeholder.
    made.heading = QStringLiteral("Move %1 %2 after %3 by %4")
                       .arg(count)
                       .arg(count == 1 ? QStringLiteral("event") : QStringLiteral("events"),
                            TimeText::full(push.after), TimeText::minutes(push.by));
    for (const Intent::PushEntry& entry : push.moves.mid(0, shownPushRows)) {
        // A blocked event keeps its row, and counts in the heading, but shows "can't move" instead
        // of a new time. The blocker is asked only about the rows shown.
        const bool blocked = blocker(entry.event).has_value();
        made.rows.append({TimeText::full(entry.event->start),
                          blocked ? QStringLiteral("can't move") : TimeText::full(entry.to), head(entry.event), blocked});
    }
    // Six moves give four rows and "and 2 more".
    if (count > shownPushRows)
        made.more = QStringLiteral("and %1 more").arg(count - shownPushRows);
    return made;
}

Cancel cancel(const CalEvent& event, Date now)
{
    const bool mine = isMine(event);
    QString detail = when(event->start, now, false) + u" · "_qs + TimeText::range(event->start, event->end)
        + repeatNote(event);
    // There is a first attendee to name here, because an event without others counts as the user's
    // own.
    if (!mine)
        detail += u" · "_qs + event.others().first().first() + u" will be notified"_qs;
    const QString verb = mine ? QStringLiteral("Delete") : QStringLiteral("Decline");
    return {verb + u' ' + head(event), detail, verb};
}

Rename rename(const Intent::Rename& rename, Date now)
{
    // The old title is shown cleaned, the new one just as it will be set.
    return {head(rename.event), rename.to, when(rename.event->start, now, true) + repeatNote(rename.event)};
}

QString missingHeading()
{
    return QStringLiteral("No matching event.");
}

QString missingHint()
{
    // The example has to stay a text that the move pattern of the command grammar accepts.
    return QStringLiteral("Use the event's name, for example \"move daily sync to 11\".");
}

QString confirmHint()
{
    return QStringLiteral("Return to confirm · Esc to close");
}

} // namespace IntentPreview
