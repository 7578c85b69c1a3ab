/*
 * Ties the program's windows together, so that a request from one surface can open or change
 * another. It makes the Settings and welcome windows when they are first wanted, while the panel,
 * the command window, the island and the status item are passed in and only referred to. The week
 * window gets its callbacks from here, and its actions run through the same perform as the
 * panel's. In screenshot mode Settings is shown unseen, and shoot hands a set of functions over
 * these windows to a ShootRun.
 */
#include "app/live_surfaces.h"

#include "app/live_panel.h"
#include "base/defaults.h"
#include "command/command_alerts.h"
#include "command/command_window.h"
#include "command/move_telling_guests.h"
#include "core/prefs.h"
#include "devmodes/pictures/shoot_run.h"
#include "platform/location/location.h"
#include "reading/itinerary.h"
#include "reading/rhythm.h"
#include "reading/travel.h"
#include "settings/settings_window.h"
#include "settings/welcome_window.h"
#include "shell/activation_policy.h"
#include "shell/island/island_controller.h"
#include "shell/shoot.h"
#include "shell/status/status_controller.h"
#include "store/store.h"

// The week window gets functions in place of values, so each answer is found at the time of
// asking. Settings may be unmade or hidden then, and both cases give null.
LiveSurfaces::LiveSurfaces(StatusController& status, IslandController& island, LivePanel& panel,
                           CommandWindow& command, CommandAlerts& alerts, Store& store, Travel& travel,
                           Defaults& defaults, NoticeHub& hub, Updater& updater, CalendarConnections& connections)
    : status_(status), island_(island), panel_(panel), command_(command), alerts_(alerts), store_(store),
      travel_(travel), defaults_(defaults), hub_(hub), updater_(updater), connections_(connections),
      week_(store, travel, defaults,
            {.callbacks = [this] { return weekCallbacks(); },
             .shownSettings = [this]() -> QWidget* { return settings_ && settings_->isVisible() ? settings_.get() : nullptr; },
             .screenshot = [] { return Shoot::folder.has_value(); }})
{
}

WeekWindow::Callbacks LiveSurfaces::weekCallbacks()
{
    WeekWindow::Callbacks c;
    c.bar.glyphHidden = [this] { return !status_.isShowing(); };
    // One press serves both ways: it closes an open panel and opens a closed one.
    c.bar.onPanel = [this] { panelShown() ? hidePanel() : showPanel(); };
    c.bar.onShare = [this] { return panel_.copyFreeTime(); };
    c.bar.onNew = [this] { command_.showCommand(); };
    c.bar.onSettings = [this] { showSettings(); };
    // Shares the panel's method, so an action does the same from the week as from the panel, the
    // closing redraw included.
    c.page.onAct = [this](const CalEvent& event, const NextAction& action) { panel_.perform(action, event); };
    c.page.onCreate = [this](Date start, std::optional<Date> end) { command_.showCommand(start, end, QString()); };
    c.page.onKey = [this] {
        // Stored before the window is shown, so that Settings has the page to open at.
        defaults_.setValue(QStringLiteral("settingsPage"), QStringLiteral("calendars"));
        showSettings();
    };
    c.page.onTrip = [this](Date day) { showAway(day); };
    c.page.move = [this](CalEvent event, Date start, Date end, std::optional<bool> future) {
        return moveTellingGuests(store_, alerts_, std::move(event), start, end, std::nullopt, future);
    };
    c.page.askSeries = [this](const CalEvent& event) { return alerts_.series(event, false); };
    return c;
}

void LiveSurfaces::weekBack()
{
    // Without a model the step does nothing; the four methods that follow keep the same rule.
    if (WeekModel* model = week_.model())
        model->back();
}

void LiveSurfaces::weekForward()
{
    if (WeekModel* model = week_.model())
        model->forward();
}

void LiveSurfaces::weekToday()
{
    if (WeekModel* model = week_.model())
        model->goToday();
}

void LiveSurfaces::weekZoom(int by)
{
    if (WeekModel* model = week_.model())
        model->zoomBy(by);
}

void LiveSurfaces::weekMode(int mode)
{
    const QList<WeekMode>& modes = WeekModes::all();
    // The number is a place in the list of modes, counted from 0. A negative one, or one equal to
    // the list's size or above, is ignored, so at() is never asked for a missing entry.
    if (WeekModel* model = week_.model(); model && mode >= 0 && mode < modes.size())
        model->setMode(modes.at(mode));
}

// Defined here, where the window types are complete, as the unique pointers need in order to
// delete what they own.
LiveSurfaces::~LiveSurfaces() = default;

void LiveSurfaces::showCommand()
{
    command_.showCommand();
}

// When no trip is found for the day, or for no day at all, a beep is the whole answer.
void LiveSurfaces::showAway(std::optional<Date> day)
{
    if (const std::optional<Away> trip = AwayWindow::tripFor(store_, day))
        away_.showAway(*trip);
    else
        alerts_.beep();
}

bool LiveSurfaces::panelShown() const
{
    return panel_.window().isShown();
}

void LiveSurfaces::showPanel()
{
    panel_.window().showPanel();
}

void LiveSurfaces::hidePanel()
{
    panel_.window().hidePanel();
}

void LiveSurfaces::styleCard()
{
    panel_.window().styleCard();
}

// The window is built at the first call and then kept, so closing it does not discard it and a
// later call shows the same one.
void LiveSurfaces::showSettings()
{
    if (!settings_) {
        settings_ = std::make_unique<SettingsWindow>(SettingsView::Parts {
            store_, travel_, Location::shared(), defaults_, hub_, updater_, loginItem_, connections_,
            [this] { return !status_.isShowing(); }});
        // The task-bar setting takes effect when Settings closes.
        settings_->onClose = [this] {
            const ActivationPolicy wanted =
                Prefs::showInDock(defaults_) ? ActivationPolicy::regular : ActivationPolicy::accessory;
            // Compared first, so closing Settings with this choice unchanged leaves the policy
            // alone.
            if (Activation::policy() != wanted)
                Activation::setPolicy(wanted);
        };
    }
    if (Shoot::folder)
        settings_->presentUnseen();
    else
        settings_->present();
}

void LiveSurfaces::shoot()
{
    ShootRun::Windows windows;
    windows.showWeek = [this] { showWeek(true); };
    windows.week = [this]() -> QWidget* { return week_.window(); };
    windows.showPanel = [this] { showPanel(); };
    windows.panel = [this]() -> QWidget* { return panel_.window().panel(); };
    windows.commandOpen = [this] { return command_.panel() != nullptr; };
    windows.closeCommand = [this] { command_.close(); };
    // Dropping the old window forces showSettings to build a new one. The pointer returned is
    // still owned by settings_, so it ends with the next reopening and must not be deleted by the
    // run.
    windows.reopenSettings = [this]() -> QWidget* {
        settings_.reset();
        showSettings();
        return settings_.get();
    };
    shootRun_ = std::make_unique<ShootRun>(std::move(windows), defaults_);
    shootRun_->start();
}

void LiveSurfaces::showWelcome()
{
    if (!welcome_) {
        // Read now and carried by value into the close handler, which sets the same mark: read
        // after that, it would no longer tell a first run.
        const bool firstRun = !Prefs::launchedBefore(defaults_);
        // The close function looks up welcome_ when it is called, by which time the new window has
        // been stored there.
        welcome_ = std::make_unique<WelcomeWindow>(
            LiveFirstRun::Parts {store_, connections_, loginItem_, [this] { welcome_->close(); }});
        // Releasing the pointer leaves welcome_ null at once, so the next showWelcome builds a new
        // window. The delayed deletion also keeps this handler and its firstRun alive for the test
        // that follows.
        welcome_->onClose = [this, firstRun] {
            Prefs::setLaunchedBefore(defaults_);
            // The window is still in its close handler: it goes on a later turn.
            welcome_.release()->deleteLater();
            if (firstRun)
                showWeek(true);
        };
    }
    welcome_->present();
}

// Restyles Settings as well as the welcome window, each only if it has been made; a window made
// later is not touched here.
void LiveSurfaces::styleWelcome()
{
    if (settings_)
        settings_->restyle();
    if (welcome_)
        welcome_->restyle();
}

void LiveSurfaces::updateStatus()
{
    const Rhythm& rhythm = store_.rhythm();
    StatusController::State state;
    // The store's clock is read once, so the day's events and the tool tip speak of the same
    // moment.
    state.now = store_.now();
    state.joined = store_.joined();
    // A pointer and not a copy: the state must not be read after the rhythm it points to is gone.
    state.rhythm = &rhythm;
    state.today = store_.day(state.now);
    state.menuWords = Prefs::menuWords(defaults_);
    // Captures the travel estimator itself rather than this object, so the function relies on that
    // alone when it is called.
    state.leaveBy = [&travel = travel_](const CalEvent& event) { return travel.leaveBy(event); };
    state.toolTip = StatusController::toolTip(state.now, store_.visible(), rhythm, &store_.itinerary());
    status_.update(state);
}

void LiveSurfaces::checkMoment()
{
    island_.checkMoment();
}

QMenu& LiveSurfaces::statusMenu()
{
    return status_.menu();
}

void LiveSurfaces::hideIsland()
{
    island_.hideIsland();
}
