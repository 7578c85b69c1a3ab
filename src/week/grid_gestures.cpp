#include "week/grid_gestures.h"

#include <QCursor>
#include <QGuiApplication>

GridGestures::GridGestures(WeekMoves& moves, QObject* parent)
    : QObject(parent)
    , moves_(moves)
{
    connect(&moves_, &WeekMoves::pendingChanged, this, &GridGestures::changed);
}

GridGestures::~GridGestures()
{
    endCursor();
}

void GridGestures::pressBlock(const WeekLayout::Item& item, WeekDrag::Kind kind, QPointF at)
{
    gesture_.pressBlock(item, kind, at);
}

void GridGestures::pressDay(const WeekLayout& layout, int day, QPointF at)
{
    gesture_.pressDay(layout, day, at);
}

void GridGestures::move(const WeekLayout& layout, QPointF at, Qt::KeyboardModifiers modifiers)
{
    const WeekGesture::Step step = gesture_.update(layout, at, modifiers);
    if (step == WeekGesture::Step::none)
        return;
    if (step == WeekGesture::Step::began)
        escape_.start([this] { cancel(); });
    if (step != WeekGesture::Step::changed)
        showCursor(gesture_.drag()->copy);
    Q_EMIT changed();
}

void GridGestures::release(const WeekLayout& layout)
{
    escape_.stop();
    const std::optional<WeekDrag> drag = gesture_.release();
    if (!drag)
        return;
    endCursor();
    Q_EMIT changed();
    moves_.finish(layout, *drag);
}

void GridGestures::doubleClickDay(const WeekLayout& layout, int day, double y)
{
    moves_.create(layout.date(day, WeekGesture::createMinute(layout, y)));
}

void GridGestures::cancel()
{
    if (!gesture_.cancel())
        return;
    escape_.stop();
    endCursor();
    Q_EMIT changed();
}

bool GridGestures::isDragged(const CalEvent& event) const
{
    const std::optional<WeekDrag> d = ghost();
    return d && d->kind != WeekDrag::Kind::create && !d->copy && d->event && d->event->id == event.id;
}

std::optional<WeekDrag> GridGestures::ghost() const
{
    return drag() ? drag() : moves_.pending();
}

void GridGestures::showCursor(bool copy)
{
    const QCursor cursor(copy ? Qt::DragCopyCursor : Qt::ClosedHandCursor);
    if (cursorSet_)
        QGuiApplication::changeOverrideCursor(cursor);
    else
        QGuiApplication::setOverrideCursor(cursor);
    cursorSet_ = true;
}

void GridGestures::endCursor()
{
    if (std::exchange(cursorSet_, false))
        QGuiApplication::restoreOverrideCursor();
}
