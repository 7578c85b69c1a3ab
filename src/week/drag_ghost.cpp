/*
 * Derives a drag's preview from the drag and the layout: start and end turn the dragged minutes
 * into dates, frame turns them into a rectangle on the grid, and paint draws the card and its two
 * text lines from these. Nothing is kept between calls, so each one reads the layout afresh. The
 * layout is held by reference and must outlive the ghost.
 */
#include "week/drag_ghost.h"

#include "core/time_text.h"
#include "ui/colors.h"
#include "ui/shapes.h"
#include "ui/text_style.h"
#include "week/week_paint.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

Date DragGhost::start() const
{
    return drag.startDate(layout);
}

Date DragGhost::end() const
{
    // Drag positions are minutes and dates count seconds: 600 to 645 ends 2700 seconds after the
    // start.
    return start() + (drag.end - drag.start) * 60;
}

QString DragGhost::title() const
{
    QString text = QStringLiteral("New event");
    if (drag.event) {
        text = (*drag.event)->title.trimmed();
        if (text.isEmpty())
            text = QStringLiteral("No title");
    }
    return drag.copy ? text + QStringLiteral(" (copy)") : text;
}

QString DragGhost::timeLine() const
{
    const QString range = TimeText::range(start(), end());
    // Moving keeps the length, so only the other kinds add it to the range.
    if (drag.kind == WeekDrag::Kind::move)
        return range;
    return range + QStringLiteral(" · ") + TimeText::minutes(int(std::round(drag.end - drag.start)));
}

QRectF DragGhost::frame() const
{
    if (layout.columns.isEmpty())
        return {};
    const auto& column = layout.columns[drag.day(layout)];
    const double top = layout.y(drag.start);
    // Leaves 1.5 points free below the card, and keeps a very short drag 18 points high.
    const double height = std::max(18.0, layout.y(drag.end) - top - 1.5);
    // Four points stay free on each side; a column of 8 or less gives width 0, and paint then
    // draws nothing.
    return { layout.axis + column.x + 4, top, std::max(0.0, column.w - 8), height };
}

void DragGhost::paint(QPainter& painter, const Palette& palette) const
{
    const QRectF r = frame();
    if (r.width() <= 0)
        return;
    const Sky::Phase phase = WeekPaint::phase(start());
    const QColor color = qColor(phase);
    const QPainterPath body = Shapes::continuousRect(r, 8);
    // The shadow: the phase colour, soft, 3 points down.
    for (int i = 4; i >= 1; --i)
        painter.fillPath(Shapes::continuousRect(r.translated(0, 3).adjusted(-i, -i, i, i), 8 + i),
                         WeekPaint::faded(color, 0.25 / 5));
    painter.fillPath(body, WeekPaint::over(qColor(palette.paper), color, palette.isNight ? 0.4 : 0.26));
    QPen outline(color, 1.5);
    // Qt counts dashes in pen widths, so dividing by 1.5 gives dashes of 4 points and gaps of 3.
    if (pending)
        outline.setDashPattern({ 4 / 1.5, 3 / 1.5 });
    painter.setPen(outline);
    painter.setBrush(Qt::NoBrush);
    // Inset by half the pen width, with the radius reduced to match, so the stroke stays inside
    // the body.
    painter.drawPath(Shapes::continuousRect(r.adjusted(0.75, 0.75, -0.75, -0.75), 7.25));
    painter.save();
    // On a short card the second text line falls below the body, and the clip cuts it off.
    painter.setClipPath(body);
    const TextStyle head = TextStyle::system(12, QFont::Medium);
    const TextStyle times = TextStyle::system(11, QFont::DemiBold).tabular();
    const QPointF top = r.topLeft() + QPointF(8, 4);
    WeekPaint::line(painter, head, qColor(palette.ink), top, r.width() - 16, title());
    WeekPaint::line(painter, times, qColor(phase.accent(palette)), top + QPointF(0, head.height() + 2), r.width() - 16,
                    timeLine());
    painter.restore();
}
