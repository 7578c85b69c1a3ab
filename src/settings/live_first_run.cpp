/*
 * Feeds a `FirstRunView` with snapshots of the store, the folder connection and the login item.
 * Store signals and the view's own callbacks change state, then call `redrawSoon()`, which gathers
 * them into one `redraw()` that hands the view a fresh `fields()`. Building the fields also
 * updates `connected_`, which `next()` reads later to pick the step. The referenced services must
 * outlive the widget.
 */
#include "settings/live_first_run.h"

#include "platform/desktop/desktop_opener.h"
#include "settings/calendar_connections.h"
#include "store/store.h"

#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

// `fields()` runs inside this initialiser list, so `view_` has to stay the last member declared:
// members are initialised in declaration order, and the step, login and Google state must be set
// before they are read.
LiveFirstRun::LiveFirstRun(Parts parts, QWidget* parent)
    : QWidget(parent), parts_(std::move(parts)), loginStatus_(parts_.loginItem.status()),
      login_(loginStatus_ == LoginItem::Status::enabled), view_(new FirstRunView(fields(), this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
    // The braced list compiles only while these signals share one type, so one with other
    // arguments needs its own connect.
    for (auto changed : {&Store::nowChanged, &Store::eventsChanged, &Store::calendarsChanged,
                         &Store::googleAccountsChanged, &Store::systemAccessChanged, &Store::hasReadChanged,
                         &Store::hiddenChanged, &Store::chosenShapesChanged})
        connect(&parts_.store, changed, this, &LiveFirstRun::redrawSoon);
}

int LiveFirstRun::shownCalendars(const QList<CalInfo>& calendars, const QSet<QString>& hidden)
{
    // Of three calendars, one noise and one hidden, this counts 1; a calendar that is both is
    // still left out just once.
    return int(std::count_if(calendars.begin(), calendars.end(),
                             [&hidden](const CalInfo& c) { return !c.isNoise() && !hidden.contains(c.id); }));
}

// Changes come in bursts, and some from the view's own buttons: draw once, on a later turn.
void LiveFirstRun::redrawSoon()
{
    // The first call of a burst sets the flag and starts the timer; later ones find it set and
    // return. Two signals in one turn thus give one redraw.
    if (std::exchange(redrawPending_, true))
        return;
    QTimer::singleShot(0, this, [this] {
        // Cleared before drawing, so a change that arrives during `redraw()` schedules another one
        // instead of being lost.
        redrawPending_ = false;
        redraw();
    });
}

void LiveFirstRun::redraw()
{
    view_->setFields(fields());
}

FirstRunView::Fields LiveFirstRun::fields()
{
    const Store& store = parts_.store;
    using Access = StoreSources::SystemAccess;
    // Kept as a member because `next()` decides by it: the button acts on what was last drawn, not
    // on a newer store state.
    connected_ = store.systemAccess() || !store.googleAccounts().isEmpty();
    const CalendarConnections::Folder folder = parts_.connections.folder();
    FirstRunView::Fields fields;
    fields.step = step_;
    fields.now = store.now();
    // The summary is gathered only on its own step and once the store has read; otherwise `found`
    // keeps its default.
    if (connected_ && store.hasRead() && step_ == FirstRunView::Step::found)
        fields.found = FirstRunFound::read(store.visible(), shownCalendars(store.calendars(), store.hidden()),
                                           store.itinerary(), store.rhythm(), store.now(),
                                           [&store](const CalEvent& e) { return store.shape(e->calendarID); });
    fields.systemAllowed = store.systemAccess();
    fields.systemDenied = folder.access == Access::restricted || folder.access == Access::denied;
    fields.folderExplanation = CalendarConnections::explanation(folder);
    fields.googleCount = int(store.googleAccounts().size());
    fields.googleBusy = googleBusy_;
    fields.googleProblem = googleProblem_;
    fields.loginNeedsApproval = loginStatus_ == LoginItem::Status::requiresApproval;
    fields.onAllow = [&connections = parts_.connections] { connections.allow(); };
    fields.onGoogle = [this] { google(); };
    fields.onNext = [this] { next(); };
    fields.onDone = parts_.onDone;
    fields.onShowFolder = [&connections = parts_.connections] { connections.showFolder(); };
    fields.onShowAutostart = [&item = parts_.loginItem] { DesktopOpener::openFolder(item.folder()); };
    // The getter reads `login_` when called, so it gives the current state even between redraws.
    fields.openAtLogin = {[this] { return login_; }, [this](const bool& on) { setLogin(on); }};
    return fields;
}

void LiveFirstRun::google()
{
    // One sign-in at a time: a second press while the first is awaited does nothing.
    if (googleBusy_)
        return;
    googleBusy_ = true;
    googleProblem_.reset();
    redrawSoon();
    // The lambda captures nothing because the closure is gone after this statement while the
    // coroutine may still be suspended; parameters live in the coroutine's frame. The `QPointer`
    // turns null if the widget is destroyed meanwhile.
    [](QPointer<LiveFirstRun> self, CalendarConnections& connections) -> QCoro::Task<> {
        const CalendarConnections::SignIn result = co_await connections.signIn();
        if (!self)
            co_return;
        self->googleProblem_ = result.problem;
        self->googleBusy_ = false;
        self->redrawSoon();
    }(this, parts_.connections);
}

void LiveFirstRun::next()
{
    // From `welcome` with a connection this goes straight to `found`; without one, and from any
    // other step, it goes to `find`.
    const bool summary = step_ == FirstRunView::Step::welcome && connected_;
    step_ = summary ? FirstRunView::Step::found : FirstRunView::Step::find;
    redrawSoon();
}

// A failed change is not reported: the box shows the state the entry is really in.
void LiveFirstRun::setLogin(bool on)
{
    if (on)
        parts_.loginItem.registerItem();
    else
        parts_.loginItem.unregisterItem();
    // Read back rather than taken from `on`: if switching on ends in `requiresApproval`, the box
    // stays unticked and the approval notice is set.
    loginStatus_ = parts_.loginItem.status();
    login_ = loginStatus_ == LoginItem::Status::enabled;
    redrawSoon();
}
