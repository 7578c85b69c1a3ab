// The gallery's settings pages, islands and widget faces.
#include "devmodes/gallery/gallery_screens.h"

#include "base/defaults.h"
#include "base/notice_hub.h"
#include "core/palette.h"
#include "core/titles.h"
#include "devmodes/gallery/gallery.h"
#include "devmodes/pictures/picture.h"
#include "devmodes/pictures/widget_sheet.h"
#include "platform/location/location.h"
#include "platform/updater/updater.h"
#include "reading/travel.h"
#include "settings/about_page.h"
#include "settings/calendar_connections.h"
#include "settings/calendars_page.h"
#include "settings/heads_up_page.h"
#include "settings/keys_page.h"
#include "settings/menu_bar_page.h"
#include "settings/week_settings_page.h"
#include "ui/window_palette.h"
#include "shell/island/island_aside.h"
#include "shell/island/island_view.h"
#include "shell/login_item.h"
#include "sources/google_accounts.h"
#include "sources/google_oauth.h"
#include "sources/live_store_sources.h"
#include "store/store.h"
#include "ui/colors.h"

#include <QNetworkAccessManager>

namespace GalleryScreens {

namespace {

// The day pages have a constant of the same name and value in their own source, so a change has to
// be made in both places.
constexpr qreal cardRadius = 22;

// A page inset as the settings window sets it, top-leading in the window's 479 × 460 points, on
// the palette's paper.
void settingsPage(const Gallery& g, QWidget& page, const Palette& pal, const QString& name)
{
    const QSizeF frame(479, 460);
    const QMarginsF inset(32, 24, 32, 24);
    // The page is laid out at 479 - 32 - 32 = 415 points, and the inset then brings it back to the
    // full 479.
    const int width = int(frame.width() - inset.left() - inset.right());
    // The order counts: the margins go on first, then the frame sets the window's size around page
    // and margins, and the paper fills what is left. The palette goes to the widget and to the
    // ground so that both match.
    g.write(Picture::of(page, width, windowPalette(pal))
                .inset(inset)
                .framed(frame, Qt::AlignTop | Qt::AlignLeft)
                .on(qColor(pal.paper)),
            QStringLiteral("12-settings-") + name);
}

void island(const Gallery& g, const Moment& moment, Date now, std::optional<int> driveMinutes, const QString& name)
{
    // The view gets a pointer to this object, so it is declared first and outlives the view.
    IslandAside aside;
    IslandView view(moment, now, driveMinutes, 0, 0, &aside, [] {}, [] {});
    g.write(Picture::of(view).on(Qt::black), QStringLiteral("13-island-") + name);
}

// What the store would write for a sample event; calls are labelled as one service.
WidgetSnapshot::Item widgetItem(const Gallery& g, const CalEvent& event)
{
    WidgetSnapshot::Item item = WidgetSnapshot::Item::of(event);
    // The call flag and the service hang on the conference link alone, so only q1 and q5 have
    // them. The service is the same fixed name for both, though the link of q5 belongs to another
    // one.
    item.isCall = event->conferenceURL.has_value();
    item.service = item.isCall ? std::optional(QStringLiteral("Google Meet")) : std::nullopt;
    item.place = event->location;
    // Found by id, so it depends on the numbering of the sample events. 16:35 is 25 minutes before
    // q4 starts, the same drive the leave island shows.
    if (event->id == QLatin1String("q4"))
        item.leaveBy = g.at(0, 16, 35);
    item.head = Titles::clean(event->title).head;
    item.usual = false;
    item.ground = false;
    return item;
}

void widget(const Gallery& g, const WidgetSnapshot& snap, WidgetSize size, const QString& name)
{
    WidgetFace face;
    face.snap = snap;
    // The clock is the same for fresh and stale faces; what makes one stale is only the time its
    // data was written.
    face.now = g.moment;
    face.size = size;
    face.snapshot = true;
    g.write(Snapshots::widgetFace(face).on(Qt::white).clipped(cardRadius), QStringLiteral("14-widget-") + name);
}

} // namespace

void settings(const Gallery& g)
{
    // Taken for the sample moment, so the colours don't depend on the hour of the run.
    const Palette pal = Palette::at(g.moment);
    Store& store = Store::shared();
    Defaults& defaults = Defaults::standard();
    NoticeHub& hub = NoticeHub::shared();
    // Nothing is clicked, so no sign-in starts and no access is asked.
    QNetworkAccessManager network;
    GoogleOAuth signIn{GoogleAccounts::shared(), defaults, network, [](const QUrl&) {}};
    // The last entry has to be a coroutine, so it is one that ends at once without doing anything.
    CalendarConnections connections{{store, LiveStoreSources::shared(), GoogleAccounts::shared(), signIn, defaults,
                                     []() -> QCoro::Task<> { co_return; }}};
    CalendarsPage calendars(store, connections, defaults, pal);
    settingsPage(g, calendars, pal, QStringLiteral("calendars"));
    WeekSettingsPage week(store, pal, defaults, hub);
    settingsPage(g, week, pal, QStringLiteral("week"));
    HeadsUpPage alerts({store, Travel::shared(), Location::shared(), defaults, hub}, pal);
    settingsPage(g, alerts, pal, QStringLiteral("alerts"));
    // Kept in a local declared before the page, so it lasts as long as the page does.
    const LoginItem loginItem = LoginItem::standard();
    MenuBarPage menuBar(pal, true, defaults, hub, loginItem);
    settingsPage(g, menuBar, pal, QStringLiteral("menubar"));
    KeysPage keys(pal);
    settingsPage(g, keys, pal, QStringLiteral("keys"));
    AboutPage about(store, pal, Updater::shared(), hub);
    settingsPage(g, about, pal, QStringLiteral("about"));
}

void islands(const Gallery& g)
{
    // Two minutes before q1 starts at 9:30. No drive time is given, as it is a call.
    island(g, {Moment::Kind::call, g.events.at(0), std::nullopt}, g.at(0, 9, 28), std::nullopt, QStringLiteral("call"));
    // Half an hour before q4 starts at 17:00. A drive of 25 minutes means leaving at 16:35, five
    // minutes after the time shown.
    island(g, {Moment::Kind::leave, g.events.at(3), std::nullopt}, g.at(0, 16, 30), 25, QStringLiteral("leave"));
}

void widgets(const Gallery& g)
{
    WidgetSnapshot fresh;
    fresh.written = g.moment;
    // All six events go in, tomorrow's two as well, so the faces have something beyond today.
    for (const CalEvent& event : g.events)
        fresh.items.append(widgetItem(g, event));
    // Copied before the all-day titles are set, so the stale faces have the same events but no
    // all-day titles. Moving this line below them would change those pictures.
    WidgetSnapshot stale = fresh;
    // 93600 seconds are 26 hours, so the data was written the morning before, at about 8:07.
    stale.written = g.moment - 93600;
    fresh.allDay = QStringList{QStringLiteral("Indigenous Peoples' Day"),
                               QStringLiteral("Thanksgiving Day (regional holiday)"), QStringLiteral("Nora's birthday")};
    // Each size is drawn fresh and then stale, six pictures in all, with the size's name telling
    // the pairs apart.
    for (const WidgetSize size : {WidgetSize::small, WidgetSize::medium, WidgetSize::large}) {
        widget(g, fresh, size, WidgetSizes::name(size));
        widget(g, stale, size, WidgetSizes::name(size) + QStringLiteral("-stale"));
    }
}

} // namespace GalleryScreens
