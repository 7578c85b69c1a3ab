/*
 * Paints a day's sky bands as a clipped strip, with an optional marker over it. Band widths and
 * marker place are worked out from the width at each painting, so a resize leaves nothing stale.
 * The moment they rest on is set once, at construction.
 */
#include "ui/day_ribbon.h"

#include "core/ink.h"
#include "core/sky.h"
#include "ui/colors.h"
#include "ui/shapes.h"

#include <QPainter>

#include <algorithm>

namespace {

constexpr int ribbonHeight = 10;
constexpr qreal stripHeight = 6;
constexpr qreal bandGap = 1;
constexpr qreal markerWidth = 3;
constexpr qreal minutesPerDay = 1440;

} // namespace

DayRibbon::DayRibbon(Date now, bool marker, QWidget* parent)
    : QWidget(parent)
    , now_(now)
    , marker_(marker)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedHeight(ribbonHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize DayRibbon::sizeHint() const
{
    return { 320, ribbonHeight };
}

qreal DayRibbon::markerX(qreal width) const
{
    // Minute 720 at a width of 320 gives 160 - 1.5 = 158.5. At minute 0 the left edge is -1.5, so
    // half the marker falls outside the widget.
    return width * Sky::minuteOfDay(now_) / minutesPerDay - markerWidth / 2;
}

QList<qreal> DayRibbon::bandWidths(qreal width) const
{
    QList<qreal> widths;
    // A band of 180 minutes at a width of 320 gets 40 - 1 = 39; one narrower than its gap is held
    // at 0 rather than going negative.
    for (const Sky::Band& band : Sky::bands(now_))
        widths.append(std::max(0.0, (band.end - band.start) / minutesPerDay * width - bandGap));
    return widths;
}

void DayRibbon::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal w = width();
    const qreal top = (ribbonHeight - stripHeight) / 2;
    painter.save();
    // The clip leaves out the gap after the last band, so the right end is rounded where the
    // colour stops.
    painter.setClipPath(Shapes::capsule(QRectF(0, top, w - bandGap, stripHeight)));
    const QList<Sky::Band> bands = Sky::bands(now_);
    const QList<qreal> widths = bandWidths(w);
    qreal x = 0;
    for (qsizetype i = 0; i < bands.size(); ++i) {
        painter.fillRect(QRectF(x, top, widths[i], stripHeight), qColor(bands[i].phase));
        x += widths[i] + bandGap;
    }
    // Lifts the clip, which would cut the taller marker to the strip's height.
    painter.restore();
    if (!marker_)
        return;
    const QRectF marker(markerX(w), 0, markerWidth, ribbonHeight);
    painter.fillPath(Shapes::capsule(marker), Qt::white);
    // Drawn half a point in, so the one-point stroke stays within the marker's edge.
    painter.strokePath(Shapes::capsule(marker.adjusted(0.5, 0.5, -0.5, -0.5)), QPen(qColor(Ink::ink.withAlpha(0.85)), 1));
}
