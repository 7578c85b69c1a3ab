#pragma once

#include "base/date.h"
#include "base/day_calendar.h"
#include "command/intent.h"
#include "core/cal_event.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

// The words of the command bar's previews of a change, before anything happens: which event,
// how it looks now and after, what follows (guests, a series, someone else's meeting) and what
// Return does. Views draw these texts; nothing here changes a calendar.
namespace IntentPreview {

// Why an event cannot be moved from here, or nothing (the store's answer).
using Blocker = std::function<std::optional<QString>(const CalEvent&)>;

// "Today", "Tomorrow", "Yesterday", a weekday, "Last " and a weekday, else "Mar 12"; with
// `clock`, " at " and the time follow. The one source of the bar's day words.
[[nodiscard]] QString when(Date date, Date now, bool clock, const DayCalendar& calendar = DayCalendar::current());
// " · repeats", " · this event only" or nothing.
[[nodiscard]] QString repeatNote(const CalEvent& event);
// " · " and the call service or the first piece of the place, or nothing.
[[nodiscard]] QString place(const CalEvent& event);

// The answer card of a search: its title line and the status line under it.
[[nodiscard]] QString answerTitle(const CalEvent& answer, Date now);
[[nodiscard]] QString answerStatus(const CalEvent& answer, bool looksBack, Date now);
// The line shown when a search finds nothing.
[[nodiscard]] QString noMatch(const QString& query);
[[nodiscard]] QString findHint(bool answered);

// The before-and-after of a move or a resize.
struct Change {
    QString title;
    QString before;
    QString after;
    QString day;
    std::optional<QString> newDay;   // only when the day changes
    std::optional<QString> note;
    bool blocked = false;            // the note is the store's refusal; no button then
    QString button;
};
[[nodiscard]] Change change(const Intent::Move& move, Date now, const Blocker& blocker,
                            const DayCalendar& calendar = DayCalendar::current());
[[nodiscard]] Change change(const Intent::Resize& resize, Date now, const Blocker& blocker);

struct PushRow {
    QString from;
    QString to;          // "can't move" when blocked
    QString title;
    bool blocked = false;
};
struct Push {
    QString heading;
    QList<PushRow> rows;             // at most four
    std::optional<QString> more;     // "and 3 more"
};
[[nodiscard]] Push push(const Intent::Push& push, const Blocker& blocker);

struct Cancel {
    QString heading;
    QString detail;
    QString button;
};
[[nodiscard]] Cancel cancel(const CalEvent& event, Date now);

struct Rename {
    QString from;
    QString to;
    QString detail;
};
[[nodiscard]] Rename rename(const Intent::Rename& rename, Date now);

QString missingHeading();
QString missingHint();
QString confirmHint();

} // namespace IntentPreview
