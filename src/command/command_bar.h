#pragma once

#include "base/date.h"
#include "base/day_calendar.h"
#include "command/phrase.h"
#include "core/cal_event.h"

#include <QList>
#include <QString>

#include <optional>

// What the command bar works out from its text on every keystroke, apart from drawing it: the
// phrase it shows and adds, the next call, the overlap check with its suggested start, and the
// rewrite of the text behind the "Move to" button.
namespace CommandBar {

// A slot picked before the bar opened (or the slot of an add being tried again).
struct Preset {
    Date start;
    std::optional<Date> end;
};

// Working hours in minutes after midnight.
struct WorkHours {
    int start = 540;
    int end = 1080;
};

struct Clash {
    CalEvent hit;              // the first same-day event the phrase overlaps
    std::optional<Date> alt;   // the free start nearest to the typed one
};

// The phrase of the text, read rolling; with a preset a new event is placed into the slot.
[[nodiscard]] Phrase understood(const QString& text, Date now, const std::optional<Preset>& preset,
                                const DayCalendar& calendar = DayCalendar::current());

// The earliest event with a call that has not ended, whatever its day.
[[nodiscard]] std::optional<CalEvent> nextCall(const QList<CalEvent>& events, Date now);

[[nodiscard]] std::optional<Clash> clash(const Phrase& phrase, const QList<CalEvent>& events, Date now,
                                         WorkHours hours, const DayCalendar& calendar = DayCalendar::current());

// The text naming `to` in place of its typed time (or after it), so that reading it again
// gives that start. The word is English whatever the locale, as the reader knows only am/pm.
[[nodiscard]] QString moved(const QString& text, const Phrase& phrase, Date to, Date now, bool preset,
                            const DayCalendar& calendar = DayCalendar::current());

} // namespace CommandBar
