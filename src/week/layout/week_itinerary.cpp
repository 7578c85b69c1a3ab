/*
 * Copies the itinerary, and the routine if there is one, and lets the returned closures share
 * those copies, so later changes to the originals do not reach a layout that asks these questions.
 */
#include "week/layout/week_itinerary.h"

#include "reading/itinerary.h"
#include "reading/rhythm.h"

#include <memory>

WeekItinerary WeekItinerary::of(const Itinerary& itinerary, const Rhythm* rhythm)
{
    const auto held = std::make_shared<const Itinerary>(itinerary);
    const auto routine = rhythm ? std::make_shared<const Rhythm>(*rhythm) : nullptr;
    WeekItinerary made;
    made.home = itinerary.home;
    made.place = [held](Date on) { return held->place(on); };
    made.arrival = [held](Date on) { return held->arrival(on); };
    made.minutesAhead = [held](const Place& where, Date on) { return held->minutesAhead(where, on); };
    made.isStay = [](const CalEvent& event) { return Itinerary::isStay(event); };
    // The captured pointers keep both copies alive as long as the closure; without a routine,
    // staysHome is asked with null.
    made.staysHome = [held, routine](const CalEvent& event, Date day) {
        return held->staysHome(event, day, routine.get());
    };
    return made;
}
