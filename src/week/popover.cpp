/*
 * A frameless popup that sets a content widget in a paper card, with an arrow pointing at an
 * anchor rectangle. The edge decides on which side the arrow's strip lies, and sizing, placing and
 * painting all go by it. refit fits the window around the content; showAt places it, works out the
 * arrow's tip and shows it. When the content changes size while the popover is open, the event
 * filter runs refit, which places it again by the anchor kept from the last showAt.
 */
#include "week/popover.h"

#include "ui/colors.h"
#include "ui/drawn_shape.h"
#include "ui/shapes.h"
#include "week/week_paint.h"

#include <QCloseEvent>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace {
constexpr int radius = 12;
constexpr int gap = 2; // between the cell and the arrow's tip
} // namespace

Popover::Popover(QWidget* content, Edge edge, const Palette& palette, QWidget* parent)
    : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint)
    , content_(content)
    , edge_(edge)
    , palette_(palette)
{
    setAttribute(Qt::WA_TranslucentBackground);
    // Closing deletes the popover and, as its child, the content, so it has to be created with
    // new.
    setAttribute(Qt::WA_DeleteOnClose);
    new DrawnShape(*this);
    content->setParent(this);
    content->installEventFilter(this);
    refit();
}

QRectF Popover::card() const
{
    QRectF r = rect();
    // A leading popover stands to the left of its anchor, so the arrow's strip is cut from its
    // right side; trailing mirrors that, and bottom hangs below with the strip on top.
    if (edge_ == Edge::leading)
        return r.adjusted(0, 0, -arrow, 0);
    if (edge_ == Edge::trailing)
        return r.adjusted(arrow, 0, 0, 0);
    return r.adjusted(0, arrow, 0, 0);
}

void Popover::refit()
{
    if (!content_)
        return;
    const QSize inner = content_->sizeHint().expandedTo(content_->minimumSize());
    const bool sideways = edge_ != Edge::bottom;
    resize(inner + QSize(sideways ? arrow : 0, sideways ? 0 : arrow));
    // This can send the content a Resize, which brings the event filter back here; once the size
    // hint has settled, the next pass changes nothing and the loop ends.
    content_->setGeometry(card().toRect());
    if (isVisible())
        showAt(anchor_);
}

void Popover::showAt(const QRect& anchor)
{
    anchor_ = anchor;
    QPoint at;
    switch (edge_) {
    case Edge::leading: at = QPoint(anchor.left() - width() - gap, anchor.center().y() - height() / 2); break;
    // QRect::right() is the last pixel inside: an anchor at 100, 50 wide, has 149, so the popover
    // starts at 149 + 1 + 2 = 152.
    case Edge::trailing: at = QPoint(anchor.right() + 1 + gap, anchor.center().y() - height() / 2); break;
    case Edge::bottom: at = QPoint(anchor.center().x() - width() / 2, anchor.bottom() + 1 + gap); break;
    }
    if (const QScreen* screen = QGuiApplication::screenAt(anchor.center())) {
        const QRect room = screen->availableGeometry();
        // std::clamp needs its bounds in order, so a popover taller than the screen gets the top
        // as both bounds and starts there.
        at.setY(std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() - height())));
    }
    move(at);
    // A card held inside the screen still points at the middle of its cell, as far as its
    // corners leave room.
    const qreal reach = radius + arrow;
    // Measured from the popover's own top. The inner max keeps the bounds in order for a card too
    // short for both corners; with the bottom edge there is no tip value, and painting uses the
    // card's centre.
    tip_ = edge_ == Edge::bottom ? std::optional<qreal>()
                                 : std::clamp(qreal(anchor.center().y() - at.y()), reach, std::max(reach, height() - reach));
    update();
    show();
}

bool Popover::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == content_ && (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Resize))
        refit();
    return QWidget::eventFilter(watched, event);
}

void Popover::closeEvent(QCloseEvent* event)
{
    // Taken out before it is called, so a second close, even from inside the callback, finds a
    // function that does nothing.
    if (auto done = std::exchange(closed, [] {}))
        done();
    QWidget::closeEvent(event);
}

void Popover::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF c = card();
    QPainterPath shape = Shapes::continuousRect(c, radius);
    // The arrow's base reaches one pixel into the card, so the two unite into one outline and the
    // stroke draws no line between them.
    QPainterPath tip;
    const QPointF m(c.center().x(), tip_.value_or(c.center().y()));
    if (edge_ == Edge::leading)
        tip.addPolygon(QPolygonF({ QPointF(c.right() - 1, m.y() - arrow), QPointF(width(), m.y()), QPointF(c.right() - 1, m.y() + arrow) }));
    else if (edge_ == Edge::trailing)
        tip.addPolygon(QPolygonF({ QPointF(c.left() + 1, m.y() - arrow), QPointF(0, m.y()), QPointF(c.left() + 1, m.y() + arrow) }));
    else
        tip.addPolygon(QPolygonF({ QPointF(m.x() - arrow, c.top() + 1), QPointF(m.x(), 0), QPointF(m.x() + arrow, c.top() + 1) }));
    shape = shape.united(tip);
    painter.fillPath(shape, qColor(palette_.paper));
    painter.setPen(QPen(WeekPaint::faded(qColor(palette_.ink), 0.14), 1));
    painter.drawPath(shape);
}
