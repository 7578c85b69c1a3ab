/*
 * Draws a line in transition by laying out both texts from their right ends and matching
 * characters by distance from that end. Unchanged characters are drawn once, in the first loop;
 * the second loop draws just the old ones that are leaving.
 */
#include "week/rolling_text.h"

#include "ui/text_fit.h"
#include "ui/text_style.h"
#include "week/week_paint.h"

#include <QPainter>

#include <cmath>

namespace {

// The x of each character of a right-aligned line.
QList<qreal> starts(const TextStyle& style, const QString& text, double right)
{
    QList<qreal> xs;
    // Measures the whole tail from i: with characters 7 wide and `right` 100, "105" starts at 79,
    // 86 and 93.
    for (qsizetype i = 0; i < text.size(); ++i)
        xs.append(right - style.width(text.mid(i)));
    return xs;
}

// Whether character i of `a` stands in `b` as well: the same character at the same place.
bool standsIn(const QString& a, const QList<qreal>& ax, qsizetype i, const QString& b, const QList<qreal>& bx)
{
    // Indices align from the right: from "9:59" to "10:00", the new colon at 2 meets the old one
    // at 1, while the leading "1" gets -1 and has no partner.
    const qsizetype j = i + (b.size() - a.size());
    return j >= 0 && j < b.size() && b[j] == a[i] && std::abs(bx[j] - ax[i]) < 0.5;
}

} // namespace

void RollingText::drawRight(QPainter& painter, const TextStyle& style, QColor color, double right, double top,
                            double width) const
{
    if (progress >= 1 || from == to) {
        WeekPaint::lineRight(painter, style, color, right, top, width, to);
        return;
    }
    const QString old = TextFit::elided(from, style, width, Qt::ElideRight);
    const QString now = TextFit::elided(to, style, width, Qt::ElideRight);
    const QList<qreal> oldX = starts(style, old, right);
    const QList<qreal> nowX = starts(style, now, right);
    const double h = style.height();
    painter.save();
    painter.setClipRect(QRectF(right - width, top, width, h), Qt::IntersectClip);
    painter.setPen(color);
    // setOpacity replaces the painter's opacity, so the caller's is multiplied in again below.
    const qreal base = painter.opacity();
    for (qsizetype i = 0; i < now.size(); ++i) {
        const bool still = standsIn(now, nowX, i, old, oldX);
        painter.setOpacity(base * (still ? 1 : progress));
        // At progress 0.25 a newcomer stands 0.75 of a line low.
        style.draw(painter, QPointF(nowX[i], top + style.ascent() + (still ? 0 : h * (1 - progress))), now.mid(i, 1));
    }
    for (qsizetype i = 0; i < old.size(); ++i) {
        if (standsIn(old, oldX, i, now, nowX))
            continue;
        painter.setOpacity(base * (1 - progress));
        style.draw(painter, QPointF(oldX[i], top + style.ascent() - h * progress), old.mid(i, 1));
    }
    painter.restore();
}
