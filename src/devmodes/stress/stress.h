#pragma once

#include "base/date.h"
#include "core/cal_event.h"
#include "core/calendar_shape.h"
#include "devmodes/stress/stress_scenario.h"
#include "widget/shared/widget_snapshot.h"

#include <QDir>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class Rhythm;
struct Picture;

// "--stress": runs the sixteen hostile scenarios through the readers and views, times every
// step and reports on standard output. A step is slow above 2500 whole milliseconds.
namespace Stress {

using Work = std::function<void()>;
// Logs, times and lists one step: its name and its work.
using StepClock = std::function<void(const QString& step, const Work& work)>;
// Runs a step's work and gives how long it took, in whole milliseconds (fraction dropped).
using Stopwatch = std::function<qint64(const Work& work)>;

inline constexpr qint64 slowLimit = 2500;

// The standard output and the monotonic clock, which tests replace.
struct Seams {
    Stopwatch stopwatch;
    std::function<void(const QString& line)> print;
    static Seams standard();
};

// Makes the folder with its parents, runs every scenario (or only the one named, matched
// exactly) and prints a header and a result line for each, the slow steps and "stress done".
// True when no step was slow.
bool run(const QString& dir, const std::optional<QString>& only, const Seams& seams = Seams::standard());

// One scenario's steps, each handed to the clock in the order of the step table, with the work
// between them done outside it. The folder takes the pictures kept.
void exercise(const Scenario& scenario, const QDir& folder, const StepClock& time);

// The 25 texts the command readers are given, from nothing to 600 characters.
const QStringList& phrases();
// The marker of every event in the mode: a fixed hash of the calendar id picks one of the
// menus' eight shapes, so a calendar keeps its shape from run to run.
CalendarShape shape(const CalEvent& event);

// Draws the picture at scale 1 and writes it as "<name>.png" when kept; else draws it at half
// scale and drops it. A picture that cannot be drawn or written is skipped without a word.
void render(const Picture& picture, const QDir& folder, const QString& name, bool keep);
// The widget items of the timed events that end after an hour ago and start within the week
// from today.
QList<WidgetSnapshot::Item> items(const QList<CalEvent>& events, Date now, const Rhythm& rhythm);

} // namespace Stress
