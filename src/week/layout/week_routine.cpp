/*
 * Answers both questions from one copy of the routine, which the two closures share and keep
 * alive.
 */
#include "week/layout/week_routine.h"

#include "reading/rhythm.h"

#include <memory>

WeekRoutine WeekRoutine::of(const Rhythm& rhythm)
{
    const auto held = std::make_shared<const Rhythm>(rhythm);
    return {[held](const CalEvent& event) { return held->isUsual(event); },
            [held](const CalEvent& event) { return held->isGround(event); }};
}
