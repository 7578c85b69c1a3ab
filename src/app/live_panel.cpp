/*
 * Builds the today panel's window and carries out what is pressed in it. The window is given a
 * function that makes a set of callbacks, and these lead to the store, the delegate, the clipboard
 * or the private methods for notices. An event's main action goes through perform, which ends with
 * a redraw of the surfaces. Answers to invitations run as a task of their own, and a failed one is
 * written to the log.
 */
#include "app/live_panel.h"

#include "base/defaults.h"
#include "base/log.h"
#include "platform/desktop/desktop_opener.h"
#include "reading/free_time.h"
#include "reading/travel.h"
#include "shell/app_delegate.h"
#include "shell/shoot.h"
#include "shell/status/status_controller.h"
#include "store/store.h"
#include "ui/font_warmup.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>

namespace {

// The answer's message is not shown here; a hand-off to the desktop is no failure.
QCoro::Task<> answer(Store& store, CalEvent event, QString response)
{
    // The event and the response are the task's own copies, since the caller's may be gone before
    // the store replies. The store is held by reference and must outlive the wait.
    const Store::AnswerResult result = co_await store.answer(std::move(event), std::move(response));
    if (result.kind == Store::AnswerResult::Kind::failed)
        Log::write(QStringLiteral("Answer failed: ") + result.message);
}

// The functions keep a reference to the status controller, so it must outlive the panel that holds
// them. The third one ignores its argument and does nothing.
TodayPanel::Tray trayOf(StatusController& status)
{
    return {[&status] { return status.buttonFrame(); }, [&status] { return status.isShowing(); }, [](bool) {}};
}

} // namespace

// window_ is declared last, so the references that actions() relies on are set before the window
// can ask for a set of callbacks.
LivePanel::LivePanel(AppDelegate& delegate, StatusController& status, Store& store, Travel& travel, Defaults& defaults)
    : delegate_(delegate)
    , store_(store)
    , defaults_(defaults)
    // Screenshot mode pictures the store as it was read at start: opening starts no refresh.
    , window_(store, travel, trayOf(status), [this] { return actions(); }, !Shoot::folder.has_value())
{
    // The first opening should not wait for fontconfig and the first text layouts: the fonts are
    // read on a worker thread now, and today's page is painted once unseen when the calendars
    // have first been read.
    FontWarmup::start();
    window_.warmAfterFirstRead();
}

// The callbacks hold this object's address, so a set must not be used after the panel is gone.
PanelActions LivePanel::actions()
{
    PanelActions a;
    a.join = [this](const CalEvent& event) { store_.join(event); };
    a.act = [this](const CalEvent& event, const NextAction& action) { perform(action, event); };
    // The task is not awaited: it starts at once and runs on after the callback returns, with
    // failures seen only in the log.
    a.answer = [this](const CalEvent& event, const QString& response) { answer(store_, event, response); };
    a.openWeek = [this] {
        window_.hidePanel();
        delegate_.showWeek(true);
    };
    a.openCommand = [this] {
        window_.hidePanel();
        delegate_.showCommand();
    };
    a.openSettings = [this] {
        window_.hidePanel();
        delegate_.showSettings();
    };
    a.shareFree = [this] { copyFreeTime(); };
    a.allowCalendarFolder = [this] { delegate_.requestCalendarAccess(); };
    // Copies the function just set, so it has to stay below openSettings; above it, the copy would
    // be empty.
    a.connectGoogle = a.openSettings;
    a.quit = [] { QCoreApplication::quit(); };
    a.notice = [this](const PanelNotice& n) { notice(n); };
    a.dismiss = [this](const PanelNotice& n) { dismiss(n); };
    return a;
}

void LivePanel::notice(const PanelNotice& notice)
{
    // The panel closes for every kind of notice, before the choice of what to open.
    window_.hidePanel();
    switch (notice.kind) {
    case PanelNotice::Kind::trip:
        delegate_.showAway(std::nullopt);
        break;
    case PanelNotice::Kind::moved:
    case PanelNotice::Kind::cancelled: {
        store_.markDismissed(notice.id);
        const QList<Change>& changes = store_.changes();
        if (std::any_of(changes.begin(), changes.end(), [&notice](const Change& c) { return c.id() == notice.id; }))
            delegate_.showWeek(true);
        break;
    }
    case PanelNotice::Kind::account:
        // The page is stored first, so that it is already chosen when Settings opens.
        defaults_.setValue(QStringLiteral("settingsPage"), QStringLiteral("calendars"));
        delegate_.showSettings();
        break;
    }
}

// A trip's notice stands for several ids, and all of them are marked, or part of the trip would
// still count as not dismissed. If the store no longer has a trip, the notice's own id is marked,
// as for the other kinds.
void LivePanel::dismiss(const PanelNotice& notice)
{
    const std::optional<Away> away = store_.away();
    if (notice.kind == PanelNotice::Kind::trip && away) {
        for (const QString& id : away->ids())
            store_.markDismissed(id);
        return;
    }
    store_.markDismissed(notice.id);
}

// The kinds are tried one by one, and joining is the one that also closes the panel. The redraw at
// the end runs whichever branch was taken, even when none fits.
void LivePanel::perform(const NextAction& action, const CalEvent& event)
{
    // Read at each press, so a change of travel mode in the settings counts from the next one.
    const Travel::Mode mode = Travel::Mode::current(defaults_);
    if (action.is<NextAction::Join>()) {
        store_.join(event);
        window_.hidePanel();
    } else if (const auto* leave = action.as<NextAction::Leave>()) {
        Travel::openDirections(leave->place, mode);
    } else if (const auto* directions = action.as<NextAction::Directions>()) {
        Travel::openDirections(directions->place, mode);
    } else if (const auto* callIn = action.as<NextAction::CallIn>()) {
        DesktopOpener::openLink(callIn->url);
    } else if (const auto* open = action.as<NextAction::Open>()) {
        DesktopOpener::openLink(open->url);
    } else if (action.is<NextAction::Answer>()) {
        delegate_.showWeek(true);
    }
    delegate_.surfaceRefresh();
}

int LivePanel::copyFreeTime()
{
    const QString text = FreeTime::shareText(store_.visible(), store_.now(), std::nullopt, &store_.itinerary());
    const QStringList lines = text.split(QLatin1Char('\n'));
    // The ranges are counted from the text itself, as the lines that begin with three spaces: a
    // heading with two such lines under it gives 2. A change to that indent in the shared text
    // would change this count.
    const int count = int(std::count_if(lines.begin(), lines.end(), [](const QString& line) { return line.startsWith(QStringLiteral("   ")); }));
    QGuiApplication::clipboard()->clear();
    QGuiApplication::clipboard()->setText(text);
    return count;
}
