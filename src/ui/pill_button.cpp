/*
 * Sizes and paints a capsule button from one set of stored values. The setters only store what
 * they are given and ask for a new layout, a repaint or both; paintEvent then combines those
 * values with the pressed, enabled and focus state kept by QAbstractButton. A non-empty symbol_
 * takes precedence over the text both in idealSize and in paintLabel, and the two have to keep
 * agreeing, or the content would no longer match the room measured for it.
 */
#include "ui/pill_button.h"

#include "ui/shapes.h"
#include "ui/symbols.h"

#include <QPainter>

#include <cmath>

namespace {

constexpr qreal disabledOpacity = 0.4;

} // namespace

PillButton::PillButton(TextStyle style, QMarginsF padding, QWidget* parent)
    : QAbstractButton(parent)
    , style_(std::move(style))
    , padding_(padding)
{
    // A widget with no cursor of its own shows its parent's, so the arrow is set explicitly.
    setCursor(Qt::ArrowCursor);
    setAttribute(Qt::WA_TranslucentBackground);
}

void PillButton::setLabel(const QString& text)
{
    // Clearing the name first matters, since a glyph left here would be measured and painted
    // instead of the text.
    symbol_.clear();
    setText(text);
    updateGeometry();
}

void PillButton::setSymbol(const QString& name)
{
    symbol_ = name;
    setText(QString());
    updateGeometry();
    // setText does nothing when the text is already empty, so swapping one glyph for another needs
    // its own repaint.
    update();
}

void PillButton::setTextStyle(TextStyle style, QMarginsF padding)
{
    style_ = std::move(style);
    padding_ = padding;
    updateGeometry();
    update();
}

void PillButton::setBorder(QColor color, qreal width)
{
    border_ = color;
    borderWidth_ = width;
    update();
}

void PillButton::setPressLook(PressLook look)
{
    pressLook_ = look;
    update();
}

void PillButton::setColors(QColor fill, QColor ink)
{
    fill_ = fill;
    ink_ = ink;
    update();
}

void PillButton::setLit(bool lit)
{
    // Repeated calls with the same state cost no repaint.
    if (lit_ == lit)
        return;
    lit_ = lit;
    update();
}

QSizeF PillButton::idealSize() const
{
    // A glyph takes a square of the text's size, as a symbol does inside a line of text.
    const qreal labelWidth = symbol_.isEmpty() ? std::ceil(style_.width(text())) : style_.font().pixelSize();
    // The height comes from the text style even for a glyph, so text and symbol buttons of one
    // style are equally tall. With a 13-pixel font and 10 points of padding on both sides, a glyph
    // button is 33 points wide.
    return { labelWidth + padding_.left() + padding_.right(),
             std::ceil(style_.height()) + padding_.top() + padding_.bottom() };
}

QSize PillButton::sizeHint() const
{
    const QSizeF size = idealSize();
    return { int(std::ceil(size.width())), int(std::ceil(size.height())) };
}

void PillButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool pressed = isDown();
    // A button that cannot act fades, as the desktop's own disabled controls do.
    painter.setOpacity((isEnabled() ? 1.0 : disabledOpacity) * (pressed && pressLook_ == PressLook::dimAll ? 0.7 : 1.0));
    const QRectF box = rect();
    const QPainterPath shape = Shapes::capsule(box);
    QColor fill = fill_;
    // The press scales the fill's own alpha, so a half-clear fill goes from 0.5 to 0.4 and a clear
    // one stays clear.
    fill.setAlphaF(fill_.alphaF() * (pressed && pressLook_ == PressLook::dimFill ? 0.8f : 1.0f));
    painter.fillPath(shape, fill);
    if (lit_ && !pressed)
        painter.fillPath(shape, QColor(255, 255, 255, 51));
    if (borderWidth_ > 0 && border_.alpha() > 0) {
        const qreal half = borderWidth_ / 2;
        painter.strokePath(Shapes::capsule(box.adjusted(half, half, -half, -half)), QPen(border_, borderWidth_));
    }
    paintLabel(painter, box.marginsRemoved(padding_));
    if (showsFocus())
        painter.strokePath(Shapes::capsule(box.adjusted(1, 1, -1, -1)), QPen(palette().color(QPalette::Highlight), 2));
}

// The ring shows once the keyboard has moved the focus, so a click leaves no ring behind.
bool PillButton::showsFocus() const
{
    return hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange);
}

void PillButton::paintLabel(QPainter& painter, const QRectF& inner) const
{
    if (!symbol_.isEmpty()) {
        const auto points = qreal(style_.font().pixelSize());
        painter.fillPath(Symbols::path(symbol_, inner.center(), points, QFont::Weight(style_.font().weight())), ink_);
        return;
    }
    painter.setPen(ink_);
    const qreal x = inner.left() + (inner.width() - style_.width(text())) / 2;
    const qreal baseline = inner.top() + (inner.height() - style_.height()) / 2 + style_.ascent();
    style_.draw(painter, QPointF(x, baseline), text());
}

bool PillButton::hitButton(const QPoint& pos) const
{
    // This tests the same shape that paintEvent fills, so a press in a corner outside the curve
    // does not push the button.
    return Shapes::capsule(QRectF(rect())).contains(QPointF(pos));
}
