/*
 * Draws one routine band: a tint mixed into the paper colour, then an italic title clipped to the
 * band. The tint and ink weaken once the event has ended or while the ground is faded.
 */
#include "week/week_ground.h"

#include "core/titles.h"
#include "ui/colors.h"
#include "ui/text_style.h"
#include "week/week_paint.h"

#include <QPainter>

#include <algorithm>

namespace {
constexpr double labelWidth = 34; // narrower grounds show only their tint
}

double WeekGround::tint(bool night) const
{
    const double base = night ? 0.1 : 0.06;
    const double boost = hover || open ? (night ? 0.05 : 0.03) : 0;
    // The hover boost is added after the ended dimming, so it stays at full strength: by day an
    // ended band goes from 0.042 to 0.072.
    return base * (ended() ? 0.7 : 1) + boost;
}

bool WeekGround::showsLabel() const
{
    return ground.labelY.has_value() && width >= labelWidth;
}

QString WeekGround::spoken() const
{
    return ground.event.spoken(true, false, std::nullopt);
}

void WeekGround::paint(QPainter& painter, QPointF topLeft, const Palette& palette) const
{
    const QColor paper = qColor(palette.paper);
    const double o = faded ? 0.22 : 1;
    const QRectF frame(topLeft, QSizeF(std::max(0.0, width), ground.h + 1.5));
    painter.fillRect(frame, WeekPaint::over(paper, qColor(WeekPaint::phase(ground.event->start)), tint(palette.isNight) * o));
    if (!showsLabel())
        return;
    painter.save();
    painter.setClipRect(frame);
    const TextStyle style = TextStyle::system(12).italic();
    const QColor ink = WeekPaint::faded(qColor(palette.quiet), (ended() ? 0.6 : 0.95) * o);
    // labelY shares ground.y's origin, so subtracting ground.y makes it relative to the band.
    WeekPaint::line(painter, style, ink, QPointF(frame.left() + 12, frame.top() + *ground.labelY - ground.y + 4),
                    frame.width() - 24, Titles::clean(ground.event->title).head);
    painter.restore();
}
