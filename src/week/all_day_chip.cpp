/*
 * Draws one piece of an all-day event and supplies its texts. paint() builds a single outline,
 * fills it with the sky's colour laid over the paper, and clips the title to that same outline.
 * Hover and opacity change only the colours, so the chip keeps its shape and place.
 */
#include "week/all_day_chip.h"

#include "base/day_calendar.h"
#include "ui/colors.h"
#include "ui/text_style.h"
#include "week/week_paint.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr double radius = 6;

// A rectangle whose left and right corners are rounded or square each.
QPainterPath sided(const QRectF& r, bool squareLeft, bool squareRight)
{
    // The radius is capped at half the height so the corners of one side cannot overlap: a chip 8
    // high gets 4, not 6. At 0 the curve below shrinks to a point and leaves a square corner.
    const double left = squareLeft ? 0 : std::min(radius, r.height() / 2);
    const double right = squareRight ? 0 : std::min(radius, r.height() / 2);
    QPainterPath path;
    path.moveTo(r.left() + left, r.top());
    path.lineTo(r.right() - right, r.top());
    path.quadTo(r.right(), r.top(), r.right(), r.top() + right);
    path.lineTo(r.right(), r.bottom() - right);
    path.quadTo(r.right(), r.bottom(), r.right() - right, r.bottom());
    path.lineTo(r.left() + left, r.bottom());
    path.quadTo(r.left(), r.bottom(), r.left(), r.bottom() - left);
    path.lineTo(r.left(), r.top() + left);
    path.quadTo(r.left(), r.top(), r.left() + left, r.top());
    path.closeSubpath();
    return path;
}

} // namespace

Date AllDayChip::tintMoment() const
{
    return DayCalendar::current().settingTime(event->start, 9, 0);
}

QString AllDayChip::titleText() const
{
    // A title of blanks alone counts as missing.
    const QString trimmed = event->title.trimmed();
    return trimmed.isEmpty() ? QStringLiteral("No title") : trimmed;
}

QString AllDayChip::tooltip() const
{
    return event->title.trimmed() + QStringLiteral(" · ") + event->calendarName;
}

QString AllDayChip::spoken() const
{
    return event.spoken(false, false, std::nullopt);
}

void AllDayChip::paint(QPainter& painter, const QRectF& frame, const Palette& palette) const
{
    if (frame.width() <= 0)
        return;
    const QPainterPath body = sided(frame, before, after);
    const QColor paper = qColor(palette.paper);
    // Opacity scales the tint's strength: a hovered chip by day at 0.5 gets (0.12 + 0.05) * 0.5 =
    // 0.085.
    painter.fillPath(body, WeekPaint::over(paper, qColor(WeekPaint::phase(tintMoment())), tint(palette.isNight) * opacity));
    // Keeps the clip from reaching whatever the caller paints next.
    painter.save();
    painter.setClipPath(body);
    const TextStyle style = TextStyle::system(11, QFont::Medium);
    WeekPaint::line(painter, style, WeekPaint::faded(qColor(shape.color(palette.isNight)), opacity),
                    QPointF(frame.left() + 8, frame.center().y() - style.height() / 2), frame.width() - 16, titleText());
    painter.restore();
}
