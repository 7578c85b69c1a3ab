/*
 * Draws a page of days in five poses of a slide, once starting today and once three days earlier,
 * then reports how far chosen pairs of pictures differ. One slide object runs through every pose
 * and each pose changes only what it names, so the table's order matters. A case's pictures are
 * all written before they are compared, because the comparison reads them back from the folder.
 */
#include "base/day_calendar.h"
#include "devmodes/live/layout_timing.h"
#include "devmodes/live/live_modes.h"
#include "devmodes/live/slide_pictures.h"
#include "devmodes/pictures/picture.h"
#include "devmodes/pictures/sample_calendar.h"
#include "devmodes/pictures/snapshots.h"
#include "week/day_slide.h"
#include "week/week_view.h"

#include <array>

namespace {

constexpr QSizeF pictureSize(1240, 800);

// One pose of the slide: what it sets before the picture is drawn, from the pose before.
struct Phase {
    const char* suffix;
    // Empty keeps the reach the pose before has set, as the half and whole day poses do.
    std::optional<int> reach;
    std::optional<double> edges; // offset.x as a share of one day's edge, left to the left
    int dayMoved;
};

// The settled pose returns reach and offset to zero and starts the page a day later, which is what
// the next case's rest pose begins from.
constexpr std::array<Phase, 5> phases{{
    {"-0-rest", 0, 0.0, 0},
    {"-1-begin", DaySlide::reachDays, std::nullopt, 0},
    {"-2-half", std::nullopt, -0.5, 0},
    {"-3-day", std::nullopt, -1.0, 0},
    {"-4-settled", 0, 0.0, 1},
}};

void pose(DaySlide& slide, const Phase& phase)
{
    if (phase.reach)
        slide.setReach(*phase.reach);
    // With a day's edge at 170, the half pose sets -85 and the whole day -170. The edge is asked
    // for on each pose, after any change of reach.
    if (phase.edges)
        slide.offset().setX(*phase.edges == 0 ? 0 : *phase.edges * slide.edge(1));
}

// The view only borrows the slide, which has to outlive it; the view ends with this call and the
// slide carries on to the next pose.
void writePage(DaySlide& slide, Date first, Date now, const QDir& folder, const QString& name)
{
    WeekView::Inputs inputs;
    inputs.events = Snapshots::week();
    inputs.weekStart = first;
    inputs.now = now;
    inputs.shape = &Snapshots::shape;
    inputs.action = [now](const CalEvent& event) { return Snapshots::weekAction(event, now); };
    inputs.slide = &slide;
    WeekView view(inputs);
    Snapshots::write(Picture::of(view, pictureSize).framed(pictureSize), folder, name);
}

} // namespace

namespace Snapshots {

void renderSlide(const QString& path)
{
    const QDir into = folder(path);
    const DayCalendar calendar = DayCalendar::current();
    const Date now = calendar.settingTime(day(), 14, 26);
    const std::array<std::pair<QString, Date>, 2> cases{{
        {QStringLiteral("today"), calendar.startOfDay(now)},
        {QStringLiteral("midweek"), calendar.addingDays(calendar.startOfDay(now), -3)},
    }};
    DaySlide slide;
    for (const auto& [label, first] : cases) {
        for (const Phase& phase : phases) {
            pose(slide, phase);
            // Moving the first day by one with the offset at zero stands for the same place as an
            // offset of minus one day, which the second comparison below puts to the test.
            writePage(slide, calendar.addingDays(first, phase.dayMoved), now, into,
                      label + QString::fromLatin1(phase.suffix));
        }
        say(label + QStringLiteral(": begin vs rest: ")
            + SlidePictures::diff(into.path(), label + QStringLiteral("-0-rest"), label + QStringLiteral("-1-begin")));
        say(label + QStringLiteral(": a day along vs settled: ")
            + SlidePictures::diff(into.path(), label + QStringLiteral("-3-day"), label + QStringLiteral("-4-settled")));
    }
    say(LayoutTiming::line(LayoutTiming::measure()));
    say(QStringLiteral("Rendered to ") + into.absolutePath());
}

} // namespace Snapshots
