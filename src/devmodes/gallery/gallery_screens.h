#pragma once

class Gallery;

// The gallery's screens by group, each written in the order of its numbers; every callback a
// view is given does nothing.
namespace GalleryScreens {

// "01-panel-today" and "02-panel-late".
void panels(const Gallery& g);
// "03-day-<i>-<offset>": five day pages on white, rounded.
void dayPages(const Gallery& g);
// "04-week-<width>": the week window at two sizes.
void weeks(const Gallery& g);
// "05-month-760" and "06-year-760" over the sample events' almanac.
void almanacPages(const Gallery& g);
// "07-command-<name>": the command bar over eight phrases.
void commands(const Gallery& g);
// "08-detail…": the event detail in its modes.
void details(const Gallery& g);
// "09-more": the More list over q1 to q5.
void more(const Gallery& g);
// "10-away" and "10-away-empty": the trip review with and without lists.
void trips(const Gallery& g);
// "11-first-…": the welcome window's steps.
void firstRun(const Gallery& g);
// "12-settings-…": the settings pages over the shared store, travel estimator and updater.
void settings(const Gallery& g);
// "13-island-call" and "13-island-leave", on black.
void islands(const Gallery& g);
// "14-widget-<family>" fresh and "-stale", on white, rounded.
void widgets(const Gallery& g);

} // namespace GalleryScreens
