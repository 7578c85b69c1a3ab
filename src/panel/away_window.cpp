/*
 * Puts a trip's review into a floating panel of its own and brings the card's clicks back here.
 * tripFor picks the trip, showAway closes an open review before it builds the next, and hideAway
 * is the way out that the card's callbacks and the focus watcher share. panel_ reads null once the
 * panel is gone, and the callbacks check a QPointer to this object before they use it.
 */
#include "panel/away_window.h"

#include "panel/live_away.h"
#include "store/store.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Where the review's top edge hangs, as a share of the screen's usable height.
constexpr qreal hangShare = 0.18;

void place(FloatingPanel& panel, const std::optional<ScreenInfo>& screen)
{
    if (!screen)
        return;
    // On a usable area of 1440 by 900 at the origin, a panel 560 wide lands at x = 720 - 280 = 440
    // and y = 0.18 * 900 = 162.
    const QRectF area = screen->available;
    panel.move(int(area.center().x() - panel.width() / 2.0), int(area.top() + hangShare * area.height()));
}

} // namespace

AwayWindow::AwayWindow(Store& store, std::function<void(const CalEvent&)> openEvent, QObject* parent)
    : QObject(parent)
    , store_(store)
    , openEvent_(std::move(openEvent))
{
}

// The card reads the store this window was given: it goes now, while the store still exists.
AwayWindow::~AwayWindow()
{
    delete panel_.data();
}

std::optional<Away> AwayWindow::tripFor(const Store& store, std::optional<Date> day)
{
    if (day) {
        const Date now = store.now();
        const QList<CalEvent> events = store.visibleEverywhere();
        if (std::optional<Away> around = Away::trip(*day, now, events, store.itinerary(), store.rhythm()))
            return around;
    }
    return store.away();
}

qreal AwayWindow::maxListHeight(const std::optional<ScreenInfo>& screen)
{
    // A usable height of 1000 gives 800 - 230 = 570; one of 450 gives 130, which the floor lifts
    // to 160.
    const qreal height = screen ? 0.8 * screen->available.height() - 230 : 410;
    return std::max<qreal>(160, height);
}

LiveAway* AwayWindow::view() const
{
    return panel_ ? panel_->findChild<LiveAway*>() : nullptr;
}

void AwayWindow::showAway(const Away& away)
{
    hideAway();
    const std::optional<ScreenInfo> screen = FloatingPanel::screenUnderMouse();
    auto* panel = new FloatingPanel(QSizeF(560, 400), true);
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->setLevel(level);
    QPointer<AwayWindow> self(this);
    LiveAway::Fields fields;
    fields.away = away;
    fields.onOpen = [self](const CalEvent& event) {
        if (!self)
            return;
        self->hideAway();
        self->openEvent_(event);
    };
    fields.onDone = [self, away] {
        if (self)
            self->done(away);
    };
    fields.onClose = [self] {
        if (self)
            self->hideAway();
    };
    fields.maxListHeight = maxListHeight(screen);
    // The panel takes the card's size, growing and shrinking with it.
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(new LiveAway(store_, std::move(fields), panel));
    panel->adjustSize();
    place(*panel, screen);
    panel_ = panel;
    panel->show();
    panel->raise();
    panel->activateWindow();
    // The filter goes on last, so a deactivation delivered while the panel is being set up cannot
    // close it.
    panel->installEventFilter(this);
}

void AwayWindow::hideAway()
{
    if (!panel_)
        return;
    // The filter comes off first, or the deactivation that closing brings would queue another
    // hide.
    panel_->removeEventFilter(this);
    panel_->close();
    panel_ = nullptr;
}

void AwayWindow::done(const Away& away)
{
    for (const QString& id : away.ids())
        store_.markDismissed(id);
    hideAway();
}

// Losing the keyboard to an alert of the card keeps the review; that alert is modal.
bool AwayWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The check waits for the event loop's next turn, so an alert that took the focus has had time
    // to become the modal widget. The timer is tied to this object and dies with it.
    if (watched == panel_ && event->type() == QEvent::WindowDeactivate)
        QTimer::singleShot(0, this, [this] {
            if (!QApplication::activeModalWidget())
                hideAway();
        });
    return QObject::eventFilter(watched, event);
}
