#include "panel/scroll_intake.h"

#include <QPointingDevice>
#include <QWheelEvent>

ScrollIntake::ScrollIntake(Track track, QObject* parent, Describe describe)
    : QObject(parent)
    , track_(std::move(track))
    , describe_(std::move(describe))
{
    pause_.setSingleShot(true);
    pause_.setInterval(pauseMs);
    connect(&pause_, &QTimer::timeout, this, &ScrollIntake::end);
}

PointerDevice ScrollIntake::device(const QPointingDevice* device)
{
    const qint64 id = device ? device->systemId() : -1;
    const auto known = devices_.constFind(id);
    if (known != devices_.cend())
        return *known;
    return *devices_.insert(id, describe_(device));
}

bool ScrollIntake::take(const QWheelEvent& event, bool inside)
{
    const PointerDevice from = device(event.pointingDevice());
    if (!from.touchpad)
        return notch(event, inside);
    // A step that arrives after the pause ends the last gesture even when the timer has not
    // had its turn yet.
    if (active_ && event.timestamp() > lastStamp_ + pauseMs)
        end();
    // The steps follow the fingers whichever way the device scrolls: traditional scrolling
    // moves opposite to them.
    const qreal toFingers = (from.natural || event.inverted() ? 1 : -1) * from.increment / 120;
    SlideHost::Scroll step;
    step.began = !active_;
    step.inside = inside;
    step.dx = event.angleDelta().x() * toFingers;
    step.dy = event.angleDelta().y() * toFingers;
    active_ = true;
    lastInside_ = inside;
    lastStamp_ = event.timestamp();
    pause_.start();
    return track_(step);
}

// A mouse scrolls sideways with its tilting wheel, or with its wheel while Shift is held. Qt
// counts a notch as 120 and gives a step to the right (or down) a negative angle: that is the
// way to the next page. A wheel that reports finer steps turns a page once they add up to a notch.
bool ScrollIntake::notch(const QWheelEvent& event, bool inside)
{
    const QPoint angle = event.angleDelta();
    const int sideways = angle.x() != 0 ? angle.x() : (event.modifiers() & Qt::ShiftModifier ? angle.y() : 0);
    if (sideways == 0)
        return false;
    if ((notchRest_ > 0) != (-sideways > 0))
        notchRest_ = 0;
    notchRest_ -= sideways;
    const int whole = notchRest_ / notchAngle;
    notchRest_ -= whole * notchAngle;
    if (whole == 0)
        return inside;
    SlideHost::Scroll step;
    step.inside = inside;
    step.notches = whole;
    return track_(step);
}

void ScrollIntake::end()
{
    if (!active_)
        return;
    pause_.stop();
    active_ = false;
    SlideHost::Scroll step;
    step.ended = true;
    step.inside = lastInside_;
    track_(step);
}
