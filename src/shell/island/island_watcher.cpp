/*
 * Turns pointer motion into the island's state. Motion, the first event-loop turn after the start
 * and later measurements lead to `follow`, which shifts the pointer into panel coordinates, has
 * `hover` test it against the frames held by the aside state, and writes the answer back to that
 * state and to the panel's mouse handling.
 */
#include "shell/island/island_watcher.h"

#include "platform/x11/pointer_motion.h"
#include "shell/island/island_aside.h"
#include "ui/floating_panel.h"

#include <QCursor>
#include <QTimer>

namespace {

// How near the pointer must come: a little at rest, generously once aside so the strip does
// not flicker back; and around each button.
constexpr qreal nearAtRest = 4;
constexpr qreal nearAside = 28;
constexpr qreal nearButton = 2;

bool near(const QRectF& frame, qreal margin, QPointF point)
{
    // An empty frame means no such button; without this test the margin would grow it into a small
    // live square.
    return !frame.isEmpty() && frame.adjusted(-margin, -margin, margin, margin).contains(point);
}

} // namespace

IslandWatcher::IslandWatcher(FloatingPanel* panel, IslandAside* aside, QObject* parent)
    : QObject(parent)
    , pointer([] { return QCursor::pos(); })
    , panel_(panel)
    , aside_(aside)
{
}

IslandWatcher::~IslandWatcher()
{
    stop();
}

void IslandWatcher::start()
{
    motion_ = std::make_unique<PointerMotion>([this] { follow(true); });
    // A pointer already resting where the island appears is followed without waiting for it
    // to move.
    QTimer::singleShot(0, this, [this] { follow(true); });
    if (!aside_)
        return;
    aside_->onMeasure = [watcher = QPointer(this)] {
        if (!watcher)
            return;
        if (watcher->placed_)
            watcher->follow(true);
        watcher->placed_ = true;
    };
}

void IslandWatcher::stop()
{
    motion_.reset();
    if (aside_)
        aside_->onMeasure = nullptr;
}

IslandWatcher::Hover IslandWatcher::hover(QPointF pointer, QSizeF panelSize, const IslandAside& aside)
{
    const QSizeF size = aside.islandSize.isEmpty() ? panelSize : aside.islandSize;
    const QRectF island((panelSize.width() - size.width()) / 2, 0, size.width(), size.height());
    // The margin depends on the state before this move: a pointer 10 below the card does not push
    // it aside, but keeps it aside once it is.
    const qreal margin = aside.isAside() ? nearAside : nearAtRest;
    Hover hover;
    hover.over = near(island, margin, pointer) || (aside.isAside() && near(aside.strip, nearAside, pointer));
    hover.overRemove = near(aside.remove, nearButton, pointer);
    hover.overAction = near(aside.act, nearButton, pointer);
    return hover;
}

void IslandWatcher::follow(bool animated)
{
    if (!panel_ || !panel_->isVisible() || !aside_)
        return;
    const QRectF frame = panel_->geometry();
    // Screen to panel coordinates: a pointer at x 530 over a panel whose left edge is 500 gives
    // 30.
    const QPointF local = QPointF(pointer()) - frame.topLeft();
    const Hover now = hover(local, frame.size(), *aside_);
    aside_->set(now.over, animated);
    aside_->setOver(now.overRemove, now.overAction);
    panel_->setIgnoresMouseEvents(!now.overRemove && !now.overAction);
}
