#pragma once

#include "base/date.h"
#include "core/cal_event.h"
#include "core/calendar_shape.h"
#include "reading/day_model.h"
#include "reading/next_action.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The built-in calendar the picture modes draw: one Friday, 25 September 2026, with seven events,
// the week around it, a leave-by time, and the today panel's day for any moment of that Friday.
// Times are wall-clock times in the process's zone, so every zone draws the same clock faces.
namespace Snapshots {

// The user's own address on every sample event.
inline const QString sampleAccount = QStringLiteral("you@example.com");

// Local midnight starting the sample Friday, worked out once.
Date day();
// The sample day moved by whole days, at a clock time.
Date at(int dayOffset, int hour, int minute);

// The sample event builder: attendees are accepted, then the user ("You") with `mine`; without
// attendees `mine` is dropped.
struct Sample {
    QString id;
    QString title;
    Date start;
    Date end;
    QString cal;
    std::optional<QString> conference = {};
    std::optional<QString> url = {};
    std::optional<QString> location = {};
    std::optional<QString> notes = {};
    QStringList people = {};
    std::optional<QString> mine = {};
};
CalEvent ev(const Sample& sample);
// "work" gives "Work", "holidays" "Holidays".
QString capitalised(const QString& word);

QList<CalEvent> friday();
// The Friday's seven events, sixteen more over the week and four further ones.
QList<CalEvent> week();
// Leave-by times by event id.
const QHash<QString, Date>& leaveBy();

// Studio is a square, personal a triangle, any other calendar a dot.
CalendarShape shape(const CalEvent& event);
// The sample next-action rule at `now`, with the leave-by times given.
NextAction action(const CalEvent& event, Date now, const QHash<QString, Date>& leaveBy);
// The rule the week views of the picture modes use: no event has a leave-by time.
NextAction weekAction(const CalEvent& event, Date now);
// The today panel's day at a moment of the sample Friday. `answered` does not change it.
DayModel model(Date now, bool answered);

} // namespace Snapshots
