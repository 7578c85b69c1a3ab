/*
 * Places and draws the chip of an event that lies outside the hours shown. frame stacks chips
 * inwards from the top or bottom edge by their slot, and paint fills that rectangle, then sets
 * arrow, start time and title from left to right, each starting where the one before ended. The
 * remaining functions supply the texts for display, tooltip and speech.
 */
#include "week/edge_chip.h"

#include "core/time_text.h"
#include "ui/colors.h"
#include "ui/shapes.h"
#include "ui/symbols.h"
#include "ui/text_style.h"
#include "week/week_paint.h"

#include <QPainter>

#include <algorithm>

double EdgeChip::width() const
{
    return std::max(0.0, columnW - 8);
}

QRectF EdgeChip::frame() const
{
    const double step = height + 2;
    // y is the chip's centre. Slots are 20 apart, so at the top slot 0 spans 2 to 20 and slot 1
    // spans 22 to 40; at the bottom of a 600 high grid the centres are 589, then 569.
    const double y = chip.top ? chip.slot * step + 11 : gridHeight - 11 - chip.slot * step;
    return WeekPaint::centred(columnX + 4 + width() / 2, y, width(), height);
}

QString EdgeChip::titleText() const
{
    const QString trimmed = chip.event->title.trimmed();
    return trimmed.isEmpty() ? QStringLiteral("No title") : trimmed;
}

QString EdgeChip::tooltip() const
{
    return chip.event->title.trimmed() + QStringLiteral(", ") + TimeText::range(chip.event->start, chip.event->end)
        + QStringLiteral(". Outside the hours shown.");
}

QString EdgeChip::spoken() const
{
    return chip.event.spoken(false, false, std::nullopt) + QStringLiteral(", outside the hours shown");
}

void EdgeChip::paint(QPainter& painter, const Palette& palette) const
{
    const QRectF r = frame();
    // A column 8 wide or narrower leaves no room for a chip.
    if (r.width() <= 0)
        return;
    // The same factor weakens the fill, the arrow and both texts, so a faded chip dims evenly.
    const double o = faded ? 0.22 : 1;
    const QColor paper = qColor(palette.paper);
    const QColor tint = WeekPaint::over(paper, qColor(WeekPaint::phase(chip.event->start)), palette.isNight ? 0.22 : 0.12);
    painter.fillPath(Shapes::continuousRect(r, 6), WeekPaint::over(paper, tint, o));
    painter.save();
    painter.setClipRect(r);
    const QColor quiet = WeekPaint::faded(qColor(palette.quiet), o);
    double x = r.left() + 8;
    const QPainterPath arrow = Symbols::path(chip.top ? u"arrow.up" : u"arrow.down", QPointF(x + 5, r.center().y()), 10,
                                             QFont::Bold);
    painter.fillPath(arrow, quiet);
    x += arrow.boundingRect().width() + 4;
    const TextStyle time = TextStyle::system(11).tabular();
    const QString start = TimeText::brief(chip.event->start);
    const double top = r.center().y() - time.height() / 2;
    // The width passed is what remains up to 8 points before the right edge, and shrinks as x
    // advances.
    WeekPaint::line(painter, time, quiet, QPointF(x, top), r.right() - 8 - x, start);
    x += time.width(start) + 4;
    // The title needs a chip of 90, which is a column of 98.
    if (showsTitle())
        WeekPaint::line(painter, TextStyle::system(11), WeekPaint::faded(qColor(shape.color(palette.isNight)), o),
                        QPointF(x, top), r.right() - 8 - x, titleText());
    painter.restore();
}
