#include "app/wiring.h"

#include "app/live_calendar.h"
#include "app/live_island.h"
#include "app/live_panel.h"
#include "app/live_surfaces.h"
#include "app/live_system.h"
#include "base/defaults.h"
#include "base/folders.h"
#include "base/notice_hub.h"
#include "base/log.h"
#include "command/command_alerts.h"
#include "command/command_window.h"
#include "core/palette.h"
#include "platform/desktop/desktop_opener.h"
#include "platform/calendarstore/occurrence_cache.h"
#include "platform/desktop/desktop_style.h"
#include "platform/statusitem/status_item_factory.h"
#include "platform/updater/updater.h"
#include "reading/free_time.h"
#include "reading/travel.h"
#include "settings/calendar_connections.h"
#include "shell/island/island_controller.h"
#include "shell/main_menu.h"
#include "shell/shoot.h"
#include "shell/status/status_controller.h"
#include "shell/update_prompt.h"
#include "sources/google_accounts.h"
#include "sources/google_oauth.h"
#include "sources/live_store_sources.h"
#include "store/store.h"
#include "ui/font_warmup.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>

namespace {

Updater& updater()
{
    Updater::setSharedLog(Log::write);
    Updater& shared = Updater::shared();
    shared.controller().show = UpdatePrompt::show;
    return shared;
}

// Members are made in the order they are declared. The delegate comes before the parts that
// call back into it and only keeps references to the surfaces made after it; it uses them
// from launch on, when everything here is made.
struct Root {
    Defaults& defaults = Defaults::standard();
    Store& store = Store::shared();
    Travel& travel = Travel::shared();
    // The desktop's calendars as the store reads them, so a folder made by the access request
    // is the one the store watches.
    LiveCalendar calendar{store, travel, LiveStoreSources::shared(), defaults};
    LiveSystem system;
    AppDelegate delegate{{defaults, NoticeHub::shared(), updater(), calendar, system, surfaces,
                          QCoreApplication::arguments(), QCoreApplication::applicationVersion()}};
    LiveIsland islandServices{store, travel, defaults, delegate};
    IslandController island{islandServices};
    StatusController status{[this] { delegate.togglePanel(); },
                            [this](const CalEvent& event) { delegate.onJoin(event); },
                            &StatusItemFactory::make};
    LivePanel panel{delegate, status, store, travel, defaults};
    MessageBoxAlerts alerts;
    CommandWindow command{store, alerts,
                          {.openEvent = [this](const CalEvent& event) { surfaces.week().showDay(event->start); },
                           .copyFreeTime = [this] { panel.copyFreeTime(); },
                           .refresh = [this] { delegate.surfaceRefresh(); },
                           .hours = [] { return CommandBar::WorkHours{FreeTime::workStart(), FreeTime::workEnd()}; },
                           .unseen = [] { return Shoot::folder.has_value(); }}};
    // Signs accounts in through the user's browser, for the settings and welcome windows.
    QNetworkAccessManager network;
    GoogleOAuth signIn{GoogleAccounts::shared(), defaults, network,
                       [](const QUrl& link) { DesktopOpener::openLink(link); }};
    CalendarConnections connections{{store, LiveStoreSources::shared(), GoogleAccounts::shared(), signIn, defaults,
                                     [this] { return delegate.requestCalendarAccess(); }}};
    LiveSurfaces surfaces{status, island, panel, command, alerts, store, travel, defaults, NoticeHub::shared(),
                          updater(), connections};
};

// The "system" night look follows the desktop's dark style, and a change of that style redraws
// every surface as a change of the setting does.
void followDesktopStyle(AppDelegate& delegate)
{
    const DesktopStyle& style = DesktopStyle::shared();
    Palette::setSystemIsDark([&style] { return style.prefersDark(); });
    QObject::connect(&style, &DesktopStyle::changed, &delegate, &AppDelegate::surfaceRefresh);
}

} // namespace

AppDelegate& Wiring::delegate()
{
    static Root* root = [] {
        // Begun before the store, which at a start with thousands of events waits for the
        // events cache, so the fonts are read meanwhile: begun after it, while that start's
        // reads keep the worker threads busy, the reading still holds the font database's lock
        // when the week window measures its first text.
        FontWarmup::start();
        auto* made = new Root;
        followDesktopStyle(made->delegate);
        // No desktop bar holds the application's menus: the week window shows them.
        made->surfaces.week().menus = [made](QMenuBar& bar) {
            if (const MainMenu* menu = made->delegate.menu())
                menu->attach(bar);
        };
        return made;
    }();
    return root->delegate;
}

void Wiring::readAhead()
{
    // Beside the events cache: a start then parses only the calendar files that changed.
    OccurrenceCache::shared().keepOnDisk(Folders::appSupport() + QStringLiteral("/calendars.cache"));
    OccurrenceCache::shared().readDiskAhead();
    Store::readFilesAhead();
}
