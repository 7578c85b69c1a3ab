/*
 * Words the sentences shown after a drag and the name of its undo action. Both sentences trim the
 * event's title and share one helper for the day and time.
 */
#include "week/week_note.h"

#include "base/formats.h"
#include "core/time_text.h"

namespace {

// "Tue 10:30 AM"
QString when(Date start)
{
    return Formats::current().format(start, QStringLiteral("EEE")) + QLatin1Char(' ') + TimeText::full(start);
}

} // namespace

QString WeekNote::copied(const CalEvent& event, Date start)
{
    return u"Copied "_qs + event->title.trimmed() + u" to "_qs + when(start) + u"."_qs;
}

QString WeekNote::changed(WeekDrag::Kind kind, const CalEvent& event, Date start, Date end, bool future)
{
    // A title keeps the spaces at its ends as written; a line of text has no room for them.
    const QString title = event->title.trimmed();
    // Any kind but a move is told by its new time range, without the day.
    const QString what = kind == WeekDrag::Kind::move ? u"Moved "_qs + title + u" to "_qs + when(start)
                                                      : title + u" now "_qs + TimeText::range(start, end);
    QString text = what;
    // An unset repeats counts as a single event. A lone occurrence moved gives "Moved Standup to
    // Tue 10:30 AM. Only this event changed, not the series."
    if (future)
        text += u", and every one after it."_qs;
    else
        text += event->repeats.value_or(false) ? u". Only this event changed, not the series."_qs : u"."_qs;
    if (!event.others().isEmpty())
        text += u" Guests will get the update."_qs;
    return text;
}

QString WeekNote::actionName(WeekDrag::Kind kind)
{
    return kind == WeekDrag::Kind::move ? u"Move Event"_qs : u"Change Event Length"_qs;
}
