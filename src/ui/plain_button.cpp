/*
 * Measures and paints a row of texts and glyphs from left to right. sizeHint and paintEvent both
 * take widths from partWidth and spacing from partGap, so the row fills exactly the width it asked
 * for, before rounding up.
 */
#include "ui/plain_button.h"

#include "ui/symbols.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr qreal partGap = 4;

} // namespace

PlainButton::PlainButton(QList<Part> parts, QWidget* parent)
    : QAbstractButton(parent)
    , parts_(std::move(parts))
{
    setCursor(Qt::ArrowCursor);
    setAttribute(Qt::WA_TranslucentBackground);
    // The list is already in place; this call derives the button's text from it.
    setParts(parts_);
}

void PlainButton::setParts(QList<Part> parts)
{
    parts_ = std::move(parts);
    QStringList words;
    for (const Part& part : parts_) {
        if (!part.symbol)
            words.append(part.text);
    }
    // The joined words are not painted here; they give the button a text that assistive tools can
    // read, without the glyph names.
    setText(words.join(QLatin1Char(' ')));
    updateGeometry();
    update();
}

qreal PlainButton::partWidth(const Part& part)
{
    return part.symbol ? part.style.font().pixelSize() : part.style.width(part.text);
}

QSize PlainButton::sizeHint() const
{
    qreal width = 0;
    qreal height = 0;
    for (const Part& part : parts_) {
        width += partWidth(part);
        height = std::max(height, part.style.height());
    }
    // Three parts have two gaps, 8 points in all; the lower bound keeps an empty list at 0 instead
    // of -4.
    width += partGap * qreal(std::max<qsizetype>(0, parts_.size() - 1));
    return { int(std::ceil(width)), int(std::ceil(height)) };
}

void PlainButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal middle = height() / 2.0;
    qreal x = 0;
    for (const Part& part : parts_) {
        const qreal w = partWidth(part);
        if (part.symbol) {
            const auto weight = QFont::Weight(part.style.font().weight());
            painter.fillPath(Symbols::path(part.text, QPointF(x + w / 2, middle), w, weight), part.color);
        } else {
            painter.setPen(part.color);
            // Each text is centred by its own height, so parts of different sizes share a middle
            // line, not a baseline.
            part.style.draw(painter, QPointF(x, middle - part.style.height() / 2 + part.style.ascent()), part.text);
        }
        x += w + partGap;
    }
}
