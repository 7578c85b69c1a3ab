/*
 * Builds the app's views from one workbench and draws each to an image, which exercises their
 * layout and painting. Each step fills a view's fields, wraps the view in a Picture and ends in
 * `render`, which saves the kept pictures and drops the rest. The workbench is only read here, so
 * the steps share its events, rhythm and trip without changing them for each other. The panel step
 * needs a model from dayModel first; the others gather their own data.
 */
#include "devmodes/stress/stress_pictures.h"

#include "almanac/month_page.h"
#include "almanac/year_page.h"
#include "command/command_view.h"
#include "core/titles.h"
#include "devmodes/pictures/picture.h"
#include "devmodes/pictures/snapshots.h"
#include "devmodes/pictures/widget_sheet.h"
#include "devmodes/stress/stress.h"
#include "devmodes/stress/stress_workbench.h"
#include "panel/away_view.h"
#include "panel/day_page.h"
#include "panel/panel_view.h"
#include "reading/free_time.h"
#include "settings/first_run_view.h"
#include "week/week_view.h"
#include "store/store.h"

#include <algorithm>
#include <limits>

namespace Stress {

namespace {

// An empty action for every event, given to each view that asks for one.
NextAction noAction(const CalEvent&)
{
    return {};
}

// The timed live events that start on the day of `day`, in list order.
QList<CalEvent> timedOn(const Workbench& w, Date day)
{
    QList<CalEvent> on;
    for (const CalEvent& event : w.live) {
        // Only the start counts: an event that began yesterday at 22:00 and is still running
        // belongs to yesterday.
        if (!event->isAllDay && w.calendar.isSameDay(event->start, day))
            on.append(event);
    }
    return on;
}

QList<PanelNotice> notices(const Workbench& w)
{
    QList<PanelNotice> list;
    // The trip's notice comes before the cancellation and carries the trip's own id.
    if (w.away)
        list.append({w.away->id(), PanelNotice::Kind::trip, QStringLiteral("Trip on Friday"), w.away->summary(),
                     QStringLiteral("Review"), std::nullopt});
    // The detail is 16 characters repeated eight times, 128 in all, to strain the notice's layout.
    list.append({QStringLiteral("c"), PanelNotice::Kind::cancelled, QStringLiteral("Cancelled"),
                 QStringLiteral("Something long, ").repeated(8), std::nullopt, std::nullopt});
    return list;
}

std::optional<QStringList> allDayTitles(const QList<CalEvent>& events)
{
    QStringList titles;
    for (const CalEvent& event : events) {
        if (event->isAllDay)
            titles.append(event->title);
    }
    // No all-day events gives no list at all rather than an empty one.
    return titles.isEmpty() ? std::nullopt : std::optional(titles);
}

void face(const Workbench& w, const WidgetSnapshot& snap, WidgetSize size, const QString& name, bool keep)
{
    WidgetFace face;
    face.snap = snap;
    face.now = w.now();
    face.size = size;
    face.snapshot = true;
    render(Snapshots::widgetFace(face), w.folder, w.picture(name), keep);
}

// The common starting point of both week steps. It returns a fresh value, so weekZoomed can alter
// its own without touching the ordinary week.
WeekView::Inputs weekInputs(const Workbench& w)
{
    WeekView::Inputs inputs;
    inputs.events = w.week;
    inputs.weekStart = w.weekStart;
    inputs.now = w.now();
    inputs.shape = shape;
    inputs.action = noAction;
    inputs.rhythm = w.rhythm;
    inputs.fold = w.fold;
    inputs.headline = w.headline;
    inputs.itinerary = w.itinerary;
    return inputs;
}

void framedWeek(const WeekView::Inputs& inputs, const Workbench& w, QSizeF size, const QString& suffix, bool keep)
{
    // The view is a local that lives until `render` has returned, so the picture can still draw
    // from it.
    WeekView view(inputs);
    render(Picture::of(view, size), w.folder, w.picture(suffix), keep);
}

void framedPage(QWidget& page, const Workbench& w, QSizeF size, const QString& suffix, bool keep)
{
    render(Picture::of(page, size), w.folder, w.picture(suffix), keep);
}

} // namespace

// The image is drawn whether or not it is kept, because the drawing is the work of the step. A 300
// × 200 picture that isn't kept is drawn at 150 × 100, and nothing reaches the folder.
void render(const Picture& picture, const QDir& folder, const QString& name, bool keep)
{
    // At least one pixel a side, so the smallest views still draw.
    const QImage image = picture.render(keep ? 1 : 0.5);
    if (keep)
        Snapshots::savePng(image, folder, name);
}

QList<WidgetSnapshot::Item> items(const QList<CalEvent>& events, Date now, const Rhythm& rhythm)
{
    const DayCalendar calendar = DayCalendar::current();
    // The window closes at a midnight, not 168 hours from now: at 10:07 on a Wednesday it ends as
    // the next Wednesday begins.
    const Date end = calendar.addingDays(calendar.startOfDay(now), 7);
    QList<WidgetSnapshot::Item> kept;
    for (const CalEvent& event : events) {
        // At 10:07 an event that ended at 9:07 is dropped and one that ended at 9:08 is kept. An
        // event starting exactly at the window's end is dropped too.
        if (event->isAllDay || event->end <= now - 3600 || event->start >= end)
            continue;
        // The item is filled from the event first and then partly overwritten, so the lines below
        // must stay after this one.
        WidgetSnapshot::Item item = WidgetSnapshot::Item::of(event);
        // The mode's items never offer a call.
        item.service.reset();
        item.isCall = false;
        // The same `shape` function that the views are given, so an event has one marker in the
        // widget and in the windows.
        item.shape = shape(event).rawValue();
        item.head = Titles::clean(event->title).head;
        item.usual = rhythm.isUsual(event);
        item.ground = rhythm.isGround(event);
        kept.append(item);
    }
    return kept;
}

namespace StressPictures {

DayModel dayModel(const Workbench& w)
{
    DayModel day;
    day.now = w.now();
    day.today = timedOn(w, w.now());
    // The sort is stable, so events that start together keep their order in the live list and the
    // panel looks the same on each run.
    std::stable_sort(day.today.begin(), day.today.end(),
                     [](const CalEvent& a, const CalEvent& b) { return a->start < b->start; });
    const QList<CalEvent> tomorrow = timedOn(w, w.calendar.addingDays(w.now(), 1));
    // Of several events with the same earliest start this picks the first in the list. With
    // nothing tomorrow it gives the end, which mustn't be dereferenced, and tomorrowFirst stays
    // unset.
    const auto first = std::min_element(tomorrow.cbegin(), tomorrow.cend(),
                                        [](const CalEvent& a, const CalEvent& b) { return a->start < b->start; });
    if (first != tomorrow.cend())
        day.tomorrowFirst = *first;
    day.shape = shape;
    day.action = noAction;
    day.rhythm = w.rhythm;
    // Takes all the live events, not just today's, since it looks beyond today.
    day.ahead = DayModel::aheadOf(w.now(), w.live);
    day.notices = notices(w);
    return day;
}

void week(const Workbench& w, QSizeF size)
{
    // The width alone makes the name, so two kept sizes of equal width would overwrite each other.
    // The literal 1272 is the width of the first entry in weekSizes; change both together, or no
    // week picture is kept.
    const int width = int(size.width());
    framedWeek(weekInputs(w), w, size, QStringLiteral("-week-%1").arg(width), width == 1272);
}

void weekZoomed(const Workbench& w)
{
    WeekView::Inputs inputs = weekInputs(w);
    // Only the fold and the headline are cleared; the itinerary stays, so a trip still reaches the
    // zoomed week.
    inputs.zoom = 6;
    inputs.fold.reset();
    inputs.headline.reset();
    framedWeek(inputs, w, weekSizes.front(), QStringLiteral("-week-zoom"), false);
}

void panel(const Workbench& w, const DayModel& day)
{
    PanelView::Fields fields;
    fields.day = day;
    PanelView view(std::move(fields), Store::shared());
    render(Picture::of(view), w.folder, w.picture(QStringLiteral("-panel")), true);
}

void dayPage(const Workbench& w)
{
    // Computed once, so the page's date and the events chosen for it can't disagree.
    const Date tomorrow = w.calendar.addingDays(w.now(), 1);
    DayPage::Fields fields;
    fields.date = tomorrow;
    fields.events = timedOn(w, tomorrow);
    fields.now = w.now();
    fields.shape = shape;
    fields.action = noAction;
    fields.scrollable = false;
    DayPage view(std::move(fields), Store::shared());
    render(Picture::of(view), w.folder, w.picture(QStringLiteral("-day")), false);
}

void month(const Workbench& w)
{
    // One page is filled once and drawn at both sizes, so the tiny picture comes from a widget
    // that has already been drawn large.
    MonthPage page;
    page.setPage(w.now(), w.almanac, w.now());
    framedPage(page, w, QSizeF(1272, 737), QStringLiteral("-month"), true);
    framedPage(page, w, QSizeF(300, 200), QStringLiteral("-month-tiny"), false);
}

void year(const Workbench& w)
{
    YearPage page;
    page.setPage(w.calendar.components(w.now()).year, w.almanac, w.now());
    framedPage(page, w, QSizeF(1272, 737), QStringLiteral("-year"), false);
    framedPage(page, w, QSizeF(200, 120), QStringLiteral("-year-tiny"), false);
}

void widget(const Workbench& w)
{
    WidgetSnapshot snap;
    snap.written = w.now();
    snap.items = items(w.live, w.now(), w.rhythm);
    snap.allDay = allDayTitles(w.live);
    // The size's name keeps the three pictures apart, and only the large one is kept.
    for (const WidgetSize size : {WidgetSize::small, WidgetSize::medium, WidgetSize::large})
        face(w, snap, size, QStringLiteral("-widget-") + WidgetSizes::name(size), size == WidgetSize::large);
    WidgetSnapshot stale;
    // 18000 seconds is five hours, so the snapshot is well behind the face's current time. Its
    // items and all-day titles are left unset.
    stale.written = w.now() - 18000;
    face(w, stale, WidgetSize::medium, QStringLiteral("-widget-stale"), false);
}

void away(const Workbench& w)
{
    // Must come before the fields are filled, since `*w.away` is undefined without a trip.
    if (!w.away)
        return;
    AwayView::Fields fields;
    fields.away = *w.away;
    fields.now = w.now();
    fields.itinerary = w.itinerary;
    fields.shape = shape;
    // An infinite maximum puts no cap on the list's height, so a long trip isn't cut short in the
    // picture.
    fields.maxListHeight = std::numeric_limits<qreal>::infinity();
    AwayView view(std::move(fields));
    render(Picture::of(view), w.folder, w.picture(QStringLiteral("-away")), true);
}

void command(const Workbench& w)
{
    const CommandBar::WorkHours hours{FreeTime::workStart(), FreeTime::workEnd()};
    // Taking the first twelve requires the list to hold at least that many. All twelve pictures
    // share one name, which does no harm only because none is kept; keeping them would need a name
    // for each.
    for (const QString& text : phrases().first(12)) {
        // Made anew for each phrase, because the view takes the callbacks by move.
        CommandView::Callbacks callbacks;
        // The preview of a matched move asks the app-wide store, made on that first use.
        callbacks.blocker = [](const CalEvent& event) { return Store::shared().moveBlocker(event); };
        CommandView view({text, w.now(), w.live, std::nullopt, true, hours}, std::move(callbacks));
        render(Picture::of(view), w.folder, w.picture(QStringLiteral("-cmd")), false);
    }
}

void firstRun(const Workbench& w)
{
    FirstRunView::Fields fields;
    // Set straight to the summary step, so the view needs w.found filled beforehand and no earlier
    // step is run.
    fields.step = FirstRunView::Step::found;
    fields.now = w.now();
    fields.found = w.found;
    fields.openAtLogin = Binding<bool>::held(true);
    fields.snapshot = true;
    FirstRunView view(std::move(fields));
    render(Picture::of(view), w.folder, w.picture(QStringLiteral("-first")), false);
}

} // namespace StressPictures

} // namespace Stress
