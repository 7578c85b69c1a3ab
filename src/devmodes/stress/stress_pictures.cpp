#include "devmodes/stress/stress_pictures.h"

#include "command/command_view.h"
#include "core/titles.h"
#include "devmodes/pictures/picture.h"
#include "devmodes/pictures/snapshots.h"
#include "devmodes/pictures/widget_sheet.h"
#include "devmodes/stress/stress.h"
#include "devmodes/stress/stress_workbench.h"
#include "panel/day_page.h"
#include "panel/panel_view.h"
#include "reading/free_time.h"
#include "store/store.h"

#include <algorithm>

namespace Stress {

namespace {

NextAction noAction(const CalEvent&)
{
    return {};
}

// The timed live events that start on the day of `day`, in list order.
QList<CalEvent> timedOn(const Workbench& w, Date day)
{
    QList<CalEvent> on;
    for (const CalEvent& event : w.live) {
        if (!event.isAllDay && w.calendar.isSameDay(event.start, day))
            on.append(event);
    }
    return on;
}

QList<PanelNotice> notices(const Workbench& w)
{
    QList<PanelNotice> list;
    if (w.away)
        list.append({w.away->id(), PanelNotice::Kind::trip, QStringLiteral("Trip on Friday"), w.away->summary(),
                     QStringLiteral("Review"), std::nullopt});
    list.append({QStringLiteral("c"), PanelNotice::Kind::cancelled, QStringLiteral("Cancelled"),
                 QStringLiteral("Something long, ").repeated(8), std::nullopt, std::nullopt});
    return list;
}

std::optional<QStringList> allDayTitles(const QList<CalEvent>& events)
{
    QStringList titles;
    for (const CalEvent& event : events) {
        if (event.isAllDay)
            titles.append(event.title);
    }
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

} // namespace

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
    const Date end = calendar.addingDays(calendar.startOfDay(now), 7);
    QList<WidgetSnapshot::Item> kept;
    for (const CalEvent& event : events) {
        if (event.isAllDay || event.end <= now - 3600 || event.start >= end)
            continue;
        WidgetSnapshot::Item item = WidgetSnapshot::Item::of(event);
        // The mode's items never offer a call.
        item.service.reset();
        item.isCall = false;
        item.shape = shape(event).rawValue();
        item.head = Titles::clean(event.title).head;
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
    std::stable_sort(day.today.begin(), day.today.end(),
                     [](const CalEvent& a, const CalEvent& b) { return a.start < b.start; });
    const QList<CalEvent> tomorrow = timedOn(w, w.calendar.addingDays(w.now(), 1));
    const auto first = std::min_element(tomorrow.cbegin(), tomorrow.cend(),
                                        [](const CalEvent& a, const CalEvent& b) { return a.start < b.start; });
    if (first != tomorrow.cend())
        day.tomorrowFirst = *first;
    day.shape = shape;
    day.action = noAction;
    day.rhythm = w.rhythm;
    day.ahead = DayModel::aheadOf(w.now(), w.live);
    day.notices = notices(w);
    return day;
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

void widget(const Workbench& w)
{
    WidgetSnapshot snap;
    snap.written = w.now();
    snap.items = items(w.live, w.now(), w.rhythm);
    snap.allDay = allDayTitles(w.live);
    for (const WidgetSize size : {WidgetSize::small, WidgetSize::medium, WidgetSize::large})
        face(w, snap, size, QStringLiteral("-widget-") + WidgetSizes::name(size), size == WidgetSize::large);
    WidgetSnapshot stale;
    stale.written = w.now() - 18000;
    face(w, stale, WidgetSize::medium, QStringLiteral("-widget-stale"), false);
}

void command(const Workbench& w)
{
    const CommandBar::WorkHours hours{FreeTime::workStart(), FreeTime::workEnd()};
    for (const QString& text : phrases().first(12)) {
        CommandView::Callbacks callbacks;
        // The preview of a matched move asks the app-wide store, made on that first use.
        callbacks.blocker = [](const CalEvent& event) { return Store::shared().moveBlocker(event); };
        CommandView view({text, w.now(), w.live, std::nullopt, true, hours}, std::move(callbacks));
        render(Picture::of(view), w.folder, w.picture(QStringLiteral("-cmd")), false);
    }
}

} // namespace StressPictures

} // namespace Stress
