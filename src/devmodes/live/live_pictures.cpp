// "--render-live": the user's own calendar as the store holds it from its cache, never refreshed:
// the week at several sizes and moments, the week with the lens locked on one calendar shape,
// the week window's content, the today panel, tomorrow's page, settings and the widget faces.
#include "base/day_calendar.h"
#include "base/defaults.h"
#include "base/notice_hub.h"
#include "core/lens.h"
#include "devmodes/live/live_inputs.h"
#include "devmodes/live/live_modes.h"
#include "devmodes/live/paper_stack.h"
#include "devmodes/pictures/picture.h"
#include "devmodes/pictures/snapshots.h"
#include "devmodes/pictures/week_pictures.h"
#include "devmodes/pictures/widget_sheet.h"
#include "panel/day_page.h"
#include "panel/panel_view.h"
#include "platform/location/location.h"
#include "platform/updater/updater.h"
#include "reading/travel.h"
#include "settings/calendar_connections.h"
#include "settings/settings_view.h"
#include "shell/login_item.h"
#include "sources/google_accounts.h"
#include "sources/google_oauth.h"
#include "sources/live_store_sources.h"
#include "store/store.h"
#include "week/live_week_bar.h"
#include "week/live_week_columns.h"
#include "week/week_model.h"
#include "week/week_view.h"

#include <QNetworkAccessManager>

#include <algorithm>
#include <array>
#include <map>

namespace {

// Used for the night and the locked week; the plain weeks go through the list below, which begins
// with the same size.
constexpr QSizeF weekSize(1240, 800);
constexpr std::array<QSizeF, 3> weekSizes{QSizeF(1240, 800), QSizeF(760, 520), QSizeF(1440, 900)};

// The clock is read once, so all pictures share a moment even if drawing takes long. The order of
// the members matters: the week's start is worked out from that moment, and the week's events from
// the store and that start.
struct Live {
    Store& store;
    QDir folder;
    Date start = Date::now();
    Date weekStart = WeekModel::weekStart(start);
    QList<CalEvent> week = store.week(weekStart).value_or(QList<CalEvent>());
};

void writeWeek(const Live& live, Date now, QSizeF size, const QString& name)
{
    // The week shown stays the run's own whatever moment is passed; `now` moves just the time
    // within it.
    Snapshots::writeWeek(LiveInputs::week(live.store, live.weekStart, now), size, live.folder, name);
}

// The week's calendars by shape, the shape with the most events first (ties in shape order).
std::vector<std::pair<CalendarShape, std::map<QString, int>>> calendarGroups(const Live& live)
{
    // Counts events by shape and, within a shape, by calendar name. Keying on the raw value puts
    // the shapes in ascending order, which the sort below relies on for ties.
    std::map<int, std::map<QString, int>> byShape;
    for (const CalEvent& event : live.week)
        ++byShape[live.store.shape(event->calendarID).rawValue()][event->calendarName];
    std::vector<std::pair<CalendarShape, std::map<QString, int>>> groups;
    // The raw values came from real shapes a few lines above, so turning them back yields a shape.
    for (const auto& [raw, calendars] : byShape)
        groups.emplace_back(*CalendarShape::fromRaw(raw), calendars);
    const auto total = [](const auto& group) {
        int sum = 0;
        for (const auto& [name, count] : group.second)
            sum += count;
        return sum;
    };
    // The sort must be stable to keep tied shapes in raw order: shapes 0, 1 and 2 with 3, 5 and 3
    // events come out as 1, 0, 2.
    std::stable_sort(groups.begin(), groups.end(), [&](const auto& a, const auto& b) { return total(a) > total(b); });
    return groups;
}

// The lens is locked on the largest group only while its picture is drawn.
void writeLocked(const Live& live)
{
    const auto groups = calendarGroups(live);
    // An empty week or a single shape leaves nothing to set apart, so no picture is written.
    if (groups.size() < 2)
        return;
    const auto& [shape, calendars] = groups.front();
    QStringList names;
    for (const auto& [name, count] : calendars)
        names.append(name);
    // The lens is shared by the whole process. Without the second toggle after the drawing, the
    // lock would still be on for the pictures that follow.
    Lens::shared().toggle(shape, names);
    writeWeek(live, live.start, weekSize, QStringLiteral("live-week-locked"));
    Lens::shared().toggle(shape, {});
}

void writeWindow(const Live& live)
{
    // Declared before the widget, so the model outlives the bar and columns that are built on it.
    WeekModel model(Defaults::standard());
    QWidget view;
    auto* bar = new LiveWeekBar(live.store, model, {});
    bar->setFixedHeight(40);
    stackOnPaper(view, bar, new LiveWeekColumns(live.store, Travel::shared(), model, 0, {}), live.start);
    Snapshots::write(Picture::of(view, QSizeF(1272, 777)), live.folder, QStringLiteral("live-window"));
}

void writePanel(const Live& live)
{
    // The routine and what lies ahead are left at their defaults, so this panel shows the day
    // without them; the answered events are passed along.
    PanelView::Fields fields;
    fields.day.now = live.start;
    fields.day.today = live.store.day(live.store.now());
    fields.day.tomorrowFirst = live.store.tomorrowFirst();
    fields.day.shape = LiveInputs::shape(live.store);
    fields.day.action = LiveInputs::action(live.store);
    fields.day.answered = live.store.answered();
    PanelView view(std::move(fields), live.store);
    Snapshots::write(Picture::of(view).onBackdrop(24), live.folder, QStringLiteral("live-panel"));
}

void writeTomorrow(const Live& live)
{
    DayPage::Fields fields;
    // The page's date moves on a day while `now` stays at the run's moment, so the page is seen
    // from today.
    fields.date = DayCalendar::current().addingDays(live.start, 1);
    fields.events = live.store.day(fields.date);
    fields.now = live.start;
    fields.shape = LiveInputs::shape(live.store);
    fields.action = LiveInputs::action(live.store);
    fields.scrollable = false;
    DayPage page(std::move(fields), live.store);
    // The order counts: the white ground is clipped to round corners first and then set on the
    // backdrop. Clipping last would round the backdrop and leave the page square.
    Snapshots::write(Picture::of(page).on(Qt::white).clipped(22).onBackdrop(24), live.folder,
                     QStringLiteral("live-panel-tomorrow"));
}

void writeSettings(const Live& live)
{
    // The objects are declared in the order they depend on one another, network, sign-in,
    // connections, with the view last, so that it is destroyed before what it was given.
    NoticeHub hub;
    const LoginItem loginItem = LoginItem::standard();
    // The Calendars page shows the user's own calendars; nothing in a picture signs in or asks.
    QNetworkAccessManager network;
    // The last argument receives a web address and does nothing with it, so drawing the page
    // cannot open a browser.
    GoogleOAuth signIn(GoogleAccounts::shared(), Defaults::standard(), network, [](const QUrl&) {});
    CalendarConnections connections({live.store, LiveStoreSources::shared(), GoogleAccounts::shared(), signIn,
                                     Defaults::standard(), []() -> QCoro::Task<> { co_return; }});
    SettingsView view({live.store, Travel::shared(), Location::shared(), Defaults::standard(), hub, Updater::shared(),
                       loginItem, connections});
    Snapshots::write(Picture::of(view), live.folder, QStringLiteral("live-settings"));
}

void writeWidgets(const Live& live)
{
    WidgetSnapshot snapshot;
    snapshot.written = live.start;
    snapshot.items = live.store.widgetItems(live.start);
    // The snapshot keeps all-day events apart from its items, as bare titles in the store's order.
    QStringList allDay;
    for (const CalEvent& event : live.store.allDay(live.start))
        allDay.append(event->title);
    snapshot.allDay = allDay;
    Snapshots::write(Snapshots::widgetBoard({{QStringLiteral("Now"), snapshot, live.start}}), live.folder,
                     QStringLiteral("live-widgets"));
}

} // namespace

namespace Snapshots {

void renderLive(const QString& path)
{
    const Live live{Store::shared(), folder(path)};
    say(QStringLiteral("live: %1 cached events, %2 this week, %3 calendars")
            .arg(live.store.events().size())
            .arg(live.week.size())
            .arg(live.store.calendars().size()));
    // The hour is set on today's date, so the night picture comes out the same whether the run is
    // in the morning or the evening.
    writeWeek(live, DayCalendar::current().settingTime(live.start, 21, 40), weekSize, QStringLiteral("live-week-night"));
    writeLocked(live);
    writeWindow(live);
    // The size becomes part of the name, as in "live-week-760x520", so the three pictures do not
    // overwrite one another.
    for (const QSizeF size : weekSizes)
        writeWeek(live, live.start, size, QStringLiteral("live-week-%1x%2").arg(size.width()).arg(size.height()));
    writePanel(live);
    writeTomorrow(live);
    writeSettings(live);
    writeWidgets(live);
    say(QStringLiteral("Rendered live to ") + live.folder.absolutePath());
}

} // namespace Snapshots
