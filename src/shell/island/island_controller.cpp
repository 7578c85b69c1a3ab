/*
 * Keeps at most one island on screen and builds, refits or removes it as the due moment changes.
 * checkMoment() compares the due moment with moment_: a new one goes to showIsland(), the same one
 * to refitIsland(), none to hideIsland(). showIsland() wires a panel, its hosting view, the island
 * view, the shared IslandAside and a watcher together. The view's buttons call back into go() and
 * later(), which record the moment as put off and hide the island.
 */
#include "shell/island/island_controller.h"

#include "base/defaults.h"
#include "shell/island/island_aside.h"
#include "shell/island/island_hosting_view.h"
#include "shell/island/island_view.h"
#include "shell/island/island_watcher.h"
#include "ui/floating_panel.h"

#include <QPropertyAnimation>

#include <cmath>

namespace {

constexpr int fadeInMs = 300;
constexpr qreal refitTolerance = 0.5;

} // namespace

IslandController::IslandController(Services& services, QObject* parent)
    : QObject(parent)
    , services_(services)
{
}

IslandController::~IslandController()
{
    // The panel is created without a parent, so it must be released by hand.
    hideIsland();
}

QString IslandController::doneKey(const Moment& moment)
{
    return moment.kind == Moment::Kind::warn ? Alerts::warnId(moment.event->id) : moment.event->id;
}

bool IslandController::same(const Moment& a, const Moment& b)
{
    return a.kind == b.kind && a.event->id == b.event->id;
}

void IslandController::checkMoment()
{
    const Date now = services_.now();
    const Rhythm rhythm = services_.rhythm();
    const auto trip = [&](const CalEvent& event) { return services_.trip(event, now); };
    const std::optional<Moment> due
        = Alerts::due(now, services_.events(now), rhythm, services_.putOff(), services_.joined(), trip, services_.defaults());
    // moment_ stays set after a button hides the island, so the same moment found due again only
    // reaches refitIsland(), which returns when there is no panel.
    if ((!due && !moment_) || (due && moment_ && same(*due, *moment_))) {
        refitIsland();
        return;
    }
    moment_ = due;
    if (due)
        showIsland(*due);
    else
        hideIsland();
}

void IslandController::showIsland(const Moment& moment)
{
    hideIsland();
    const std::optional<ScreenInfo> screen = FloatingPanel::screenUnderMouse();
    qreal notchInset = 0;
    qreal notchWidth = 0;
    if (screen && screen->topInset > 0 && screen->leftArea() && screen->rightArea()) {
        notchInset = screen->topInset;
        // With the left area ending at 600 and the right one starting at 800, the housing is 200
        // wide.
        notchWidth = screen->rightArea()->left() - screen->leftArea()->right();
    }
    auto* aside = new IslandAside(services_.reduceMotion(), this);
    // The panel is deleted some time after hideIsland() returns, so its buttons' callbacks can
    // outlive the controller and check self first.
    const QPointer<IslandController> self(this);
    auto* view = new IslandView(
        moment, services_.now(), std::nullopt, notchInset, notchWidth, aside,
        [self, moment] {
            if (self)
                self->go(moment);
        },
        [self, moment] {
            if (self)
                self->later(moment);
        });
    // The estimate can lengthen the subtitle, so it is set before the fitting size is read.
    view->setEstimate(services_.estimateMinutes(moment.event));
    auto* host = new IslandHostingView(view);
    const QSize size = host->fittingSize();

    auto* panel = new FloatingPanel(QSizeF(size), false);
    panel->setHasShadow(false);
    // Stepping aside changes the island's outline within the same window.
    connect(aside, &IslandAside::progressChanged, panel, &FloatingPanel::reshape);
    host->setParent(panel);
    host->setGeometry(panel->rect());
    panel->hangFromTop(screen);
    panel->setWindowOpacity(0);
    panel->orderFrontRegardless();
    auto* fade = new QPropertyAnimation(panel, "windowOpacity", panel);
    fade->setEndValue(1.0);
    fade->setDuration(fadeInMs);
    fade->start(QAbstractAnimation::DeleteWhenStopped);

    island_ = panel;
    islandHost_ = host;
    islandAside_ = aside;
    auto* watcher = new IslandWatcher(panel, aside, this);
    // hideIsland() deletes the watcher at once but the panel later, so a pointer move in between
    // may find no watcher.
    host->onPointerMove = [watcher = QPointer(watcher)] {
        if (watcher)
            watcher->follow(true);
    };
    // onMeasure was still unset while the view's constructor measured, so the frames have to be
    // announced again below.
    watcher->start();
    // The view measured itself when it was made: that first measurement places the island.
    aside->measured();
    watcher->follow(false);
    islandWatcher_ = watcher;
    if (services_.chime())
        services_.playChime();
}

IslandView* IslandController::view() const
{
    return islandHost_ ? qobject_cast<IslandView*>(islandHost_->view()) : nullptr;
}

void IslandController::refitIsland()
{
    IslandView* shown = view();
    if (!island_ || !shown)
        return;
    shown->setNow(services_.now());
    shown->setEstimate(services_.estimateMinutes(shown->moment().event));
    const QSize size = islandHost_->fittingSize();
    // Sizes are whole pixels, so staying within the 0.5 tolerance means being equal: 400 against
    // 401 differs by 1 and resizes.
    if (std::abs(size.width() - island_->width()) <= refitTolerance && std::abs(size.height() - island_->height()) <= refitTolerance)
        return;
    island_->resize(size);
    islandHost_->setGeometry(island_->rect());
    island_->hangFromTop(island_->screen() ? std::optional(ScreenInfo::of(*island_->screen())) : std::nullopt);
    if (islandWatcher_)
        islandWatcher_->follow(true);
}

void IslandController::hideIsland()
{
    // The watcher was given the aside, so it goes first. The panel waits for the event loop
    // because hiding can start from a click on one of its own buttons, which must survive their
    // handler.
    delete islandWatcher_;
    delete islandAside_;
    if (island_) {
        island_->hide();
        island_->deleteLater();
    }
    island_ = nullptr;
    islandHost_ = nullptr;
}

void IslandController::go(const Moment& moment)
{
    if (moment.kind == Moment::Kind::call) {
        services_.join(moment.event);
    } else if (IslandView::offersDirections(moment)) {
        services_.openDirections(*Travel::place(moment.event), Travel::Mode::current(services_.defaults()));
    }
    // Recorded before the refresh, whose checkMoment() would otherwise still see the moment as not
    // put off.
    services_.putOffInsert(doneKey(moment));
    hideIsland();
    services_.refreshSurfaces();
}

void IslandController::later(const Moment& moment)
{
    services_.putOffInsert(doneKey(moment));
    hideIsland();
}
