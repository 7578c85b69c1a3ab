/*
 * Turns a press and the pointer moves after it into a WeekDrag record. A press stores what was
 * hit, each update works out the whole drag anew from that press and the current point, and
 * release hands over the last drag and clears the state. Nothing accumulates between updates, so
 * rounding errors don't add up.
 */
#include "week/week_gesture.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

double stepOf(Qt::KeyboardModifiers modifiers)
{
    return modifiers.testFlag(Qt::ShiftModifier) ? 1 : WeekGesture::snap;
}

} // namespace

double WeekGesture::minuteAt(const WeekLayout& layout, double y)
{
    // Hour startHour sits 8 pixels down. With 48 pixels an hour from 7:00, y = 56 gives 48 / 48 *
    // 60 + 420 = 480, 8:00.
    return (y - 8) / layout.hourHeight * 60 + layout.startHour * 60;
}

double WeekGesture::createMinute(const WeekLayout& layout, double y)
{
    return std::clamp(std::floor(minuteAt(layout, y) / snap) * snap, 0.0, latestStart);
}

double WeekGesture::snapped(double minutes, double step)
{
    return std::round(minutes / step) * step;
}

void WeekGesture::pressBlock(const WeekLayout::Item& item, WeekDrag::Kind kind, QPointF at)
{
    press_ = Press{kind, item.event, item.dayKey, at};
}

void WeekGesture::pressDay(const WeekLayout& layout, int day, QPointF at)
{
    press_ = Press{WeekDrag::Kind::create, std::nullopt, layout.dayKey(day), at};
}

WeekGesture::Step WeekGesture::update(const WeekLayout& layout, QPointF at, Qt::KeyboardModifiers modifiers)
{
    // After a cancel the press may still be held, so updates do nothing until release.
    if (!press_ || cancelled_)
        return Step::none;
    const WeekDrag next = press_->kind == WeekDrag::Kind::create ? createDrag(layout, at, modifiers)
                                                                  : blockDrag(layout, at, modifiers);
    const std::optional<WeekDrag> previous = std::exchange(drag_, next);
    if (!previous)
        return Step::began;
    return previous->copy == next.copy ? Step::changed : Step::copyChanged;
}

WeekDrag WeekGesture::blockDrag(const WeekLayout& layout, QPointF at, Qt::KeyboardModifiers modifiers) const
{
    const CalEvent& event = *press_->event;
    const double step = stepOf(modifiers);
    const double dy = (at.y() - press_->at.y()) / layout.hourHeight * 60;
    WeekDrag d{press_->kind, event, press_->dayKey, 0, 0, false};
    const double s0 = layout.minute(event->start, d.day(layout));
    // Events under a quarter hour count as 15 minutes here, so e0 - shortest never falls before
    // s0.
    const double length = std::max(shortest, (event->end - event->start) / 60);
    const double e0 = s0 + length;
    d.start = s0;
    d.end = e0;
    switch (press_->kind) {
    case WeekDrag::Kind::move:
        d.copy = modifiers.testFlag(Qt::ControlModifier);
        // The day follows the pointer; s0 was counted on the event's own day and is kept as a
        // minute of the new one.
        d.dayKey = layout.dayKey(layout.dayAtX(at.x()));
        // A start already before the day's beginning may stay there; otherwise 0:00 to 23:45.
        d.start = std::max(std::min(s0, 0.0), std::min(snapped(s0 + dy, step), latestStart));
        d.end = d.start + length;
        break;
    case WeekDrag::Kind::top:
        d.start = std::min(std::max(snapped(s0 + dy, step), std::min(s0, 0.0)), e0 - shortest);
        break;
    case WeekDrag::Kind::bottom:
        // An end already past midnight may stay there, but never goes further.
        d.end = std::max(s0 + shortest, std::min(snapped(e0 + dy, step), std::max(e0, 1440.0)));
        break;
    case WeekDrag::Kind::create:
        break;
    }
    return d;
}

WeekDrag WeekGesture::createDrag(const WeekLayout& layout, QPointF at, Qt::KeyboardModifiers modifiers) const
{
    // The anchor is the start of the pressed quarter hour, with or without Shift.
    const double anchor = std::floor(minuteAt(layout, press_->at.y()) / snap) * snap;
    const double s = snapped(minuteAt(layout, at.y()), stepOf(modifiers));
    // From an anchor of 600, drawing up to 570 gives 570 to 600; drawing down to 640 without Shift
    // snaps to 645 and gives 600 to 645.
    const double start = std::max(0.0, std::min(s, anchor));
    // Drawing upward from the anchor makes the anchor the end.
    const double end = std::min(1440.0, std::max(std::max(s, anchor), start + shortest));
    return {WeekDrag::Kind::create, std::nullopt, press_->dayKey, start, end, false};
}

bool WeekGesture::cancel()
{
    if (!drag_)
        return false;
    cancelled_ = true;
    drag_.reset();
    return true;
}

std::optional<WeekDrag> WeekGesture::release()
{
    press_.reset();
    // Clears the cancel flag too, so the next press starts fresh.
    if (std::exchange(cancelled_, false))
        return std::nullopt;
    return std::exchange(drag_, std::nullopt);
}
