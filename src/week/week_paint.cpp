/*
 * Helpers that cells paint with: colours are mixed into opaque ones ahead of drawing, and text is
 * cut or wrapped to a width before it is placed. The text functions take the top of a line and add
 * the style's ascent to reach the baseline. Nothing is kept between calls except the table of
 * phases, which lives as long as the process.
 */
#include "week/week_paint.h"

#include "ui/text_fit.h"
#include "ui/text_style.h"

#include <QHash>
#include <QPainter>

#include <cmath>

#include <algorithm>

namespace WeekPaint {

// The phases of recent moments, by minute and place: a week's cells ask for the same few
// quarter hours on every paint, and each answer reads the zone and the sun again. The zone is
// not part of the key; a change of the computer's zone shows from the next start. Painting
// happens on the main thread only.
Sky::Phase phase(Date moment)
{
    static QHash<QString, Sky::Phase> recent;
    // With no known place the key takes 1000, 1000, outside the range of real latitudes and
    // longitudes, so these answers never mix with a real place's.
    const Sky::Coordinate place = Sky::coordinate().value_or(Sky::Coordinate { 1000, 1000 });
    const QString key = QStringLiteral("%1|%2,%3")
                            .arg(qint64(std::floor(moment.secondsSinceReference() / 60)))
                            .arg(place.latitude)
                            .arg(place.longitude);
    if (const auto hit = recent.constFind(key); hit != recent.cend())
        return *hit;
    // Checked before the insert, so the table holds at most 4097 entries and is then emptied
    // whole.
    if (recent.size() > 4096)
        recent.clear();
    const Sky::Phase found = Sky::phase(Sky::minuteOfDay(moment), Sky::sunTimes(moment));
    recent.insert(key, found);
    return found;
}

QColor faded(QColor color, double opacity)
{
    // Multiplies the alpha already there: a colour at 0.5 faded by 0.5 ends at 0.25.
    color.setAlphaF(float(std::clamp(color.alphaF() * opacity, 0.0, 1.0)));
    return color;
}

QColor over(QColor under, QColor color, double opacity)
{
    // The colour's own alpha counts too: alpha 0.5 at opacity 0.5 gives 0.25, so each channel is
    // three quarters `under`.
    const double a = std::clamp(opacity * color.alphaF(), 0.0, 1.0);
    return QColor::fromRgbF(float(under.redF() * (1 - a) + color.redF() * a),
                            float(under.greenF() * (1 - a) + color.greenF() * a),
                            float(under.blueF() * (1 - a) + color.blueF() * a));
}

qreal scaleOf(const QPainter& painter)
{
    const QTransform t = painter.deviceTransform();
    // The length of the transformed x unit vector, which a rotation leaves unchanged.
    return std::hypot(t.m11(), t.m12());
}

void fillTall(QPainter& painter, const QRectF& rect, QColor color)
{
    // At a scale of 2 a band is 32 points high, which is 64 device rows.
    const double band = 64 / scaleOf(painter);
    for (double top = rect.top(); top < rect.bottom(); top += band)
        painter.fillRect(QRectF(rect.left(), top, rect.width(), std::min(band, rect.bottom() - top)), color);
}

QRectF centred(double cx, double cy, double w, double h)
{
    return { cx - w / 2, cy - h / 2, w, h };
}

void line(QPainter& painter, const TextStyle& style, QColor color, QPointF top, double width, const QString& text)
{
    if (width <= 0 || text.isEmpty())
        return;
    painter.setPen(color);
    style.draw(painter, top + QPointF(0, style.ascent()), TextFit::elided(text, style, width, Qt::ElideRight));
}

void lineRight(QPainter& painter, const TextStyle& style, QColor color, double right, double top, double width,
               const QString& text)
{
    // Cut first, so that the width measured is that of the text drawn.
    const QString shown = TextFit::elided(text, style, width, Qt::ElideRight);
    painter.setPen(color);
    style.draw(painter, QPointF(right - style.width(shown), top + style.ascent()), shown);
}

double lines(QPainter& painter, const TextStyle& style, QColor color, QPointF top, double width, int lines,
             const QString& text)
{
    if (width <= 0 || text.isEmpty())
        return 0;
    painter.setPen(color);
    const QStringList wrapped = TextFit::wrapped(text, style, width, std::max(1, lines));
    double y = top.y();
    for (const QString& piece : wrapped) {
        style.draw(painter, QPointF(top.x(), y + style.ascent()), piece);
        y += style.height();
    }
    // Counts the lines drawn, not the limit: two lines of height 16 give 32.
    return y - top.y();
}

} // namespace WeekPaint
