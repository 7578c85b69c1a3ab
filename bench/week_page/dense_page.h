#pragma once

// The dense week as the week page takes it, for the page's benchmarks.
#include "dense_week.h"

#include "week/week_page.h"

namespace denseweek {

inline WeekPage::Inputs densePage(DaySlide* slide = nullptr)
{
    const WeekLayout::Input in = denseInput();
    WeekPage::Inputs page;
    page.events = in.events;
    page.weekStart = in.weekStart;
    page.now = in.now;
    page.rhythm = in.rhythm;
    page.itinerary = in.itinerary;
    page.slide = slide;
    return page;
}

} // namespace denseweek
