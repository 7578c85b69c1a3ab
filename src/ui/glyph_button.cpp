/*
 * Draws a symbol over a round wash, both in white, from two states: the pressed one that
 * QAbstractButton keeps and the lit one its user sets. Clicks are tested against the same circle
 * that is painted.
 */
#include "ui/glyph_button.h"

#include "ui/shapes.h"
#include "ui/symbols.h"

#include <QPainter>

GlyphButton::GlyphButton(QString symbol, qreal points, QFont::Weight weight, int side, QWidget* parent)
    : QAbstractButton(parent)
    , symbol_(std::move(symbol))
    , points_(points)
    , weight_(weight)
    , side_(side)
{
    setCursor(Qt::ArrowCursor);
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(side_, side_);
}

void GlyphButton::setLit(bool lit)
{
    if (lit_ == lit)
        return;
    lit_ = lit;
    update();
}

QSize GlyphButton::sizeHint() const
{
    return { side_, side_ };
}

void GlyphButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = rect();
    // Pressing wins over lit: a lit button goes from 0.16 to 0.26 while held, and one at rest
    // draws no wash.
    const qreal wash = isDown() ? 0.26 : (lit_ ? 0.16 : 0.0);
    if (wash > 0)
        painter.fillPath(Shapes::circle(box), QColor::fromRgbF(1, 1, 1, float(wash)));
    const float glyph = (lit_ || isDown()) ? 1.0f : 0.78f;
    painter.fillPath(Symbols::path(symbol_, box.center(), points_, weight_), QColor::fromRgbF(1, 1, 1, glyph));
}

bool GlyphButton::hitButton(const QPoint& pos) const
{
    // The corners of the square widget lie outside the circle, so a click there misses the button.
    return Shapes::circle(QRectF(rect())).contains(QPointF(pos));
}
