/*
 * Draws the list of rows beside or below the focus. The row plan decides what to list; the drawing
 * then walks down from a starting point, and each kind of row puts down its text before the
 * position moves on. Event rows are handed to a second method that also makes the whole row a tap
 * target. The height used goes back to the caller, so it must match the steps taken on the way
 * down.
 */
#include "widget/shared/widget_face.h"

#include "core/time_text.h"
#include "ui/colors.h"
#include "ui/text_fit.h"
#include "widget/shared/widget_links.h"

namespace {

// Free-time and "more" texts start where the event titles do: past the time column and its space.
constexpr qreal titleInset = 40;
// 8 points less than titleInset, which leaves the space between a time and its title.
constexpr qreal timeColumn = 32;

} // namespace

// Returns the height used. With a pitch of 20, an event, a free row and another event take 20 + 18
// + 20 = 58.
qreal WidgetFace::rows(WidgetDrawing& drawing, const WidgetDay& day, int slots, qreal pitch, bool free, QPointF at,
                       qreal width) const
{
    const QList<Row> planned = plan(day, slots, free);
    const QColor quiet = qColor(palette().quiet);
    qreal y = at.y();
    // Other sizes, or a day without a focus, skip the message; the loop then has nothing to do and
    // the height is 0.
    if (planned.isEmpty() && day.focus && size == Size::medium) {
        const TextStyle style = TextStyle::system(11);
        drawing.addText(QStringLiteral("row.none"), style, quiet, {at.x(), centredBaseline(style, y, pitch)},
                        QStringLiteral("No more events"));
        return pitch;
    }
    for (const Row& row : planned) {
        switch (row.kind) {
        case Row::Kind::event:
            eventRow(drawing, row.item, pitch, {at.x(), y}, width);
            break;
        case Row::Kind::free: {
            const TextStyle style = TextStyle::system(12).italic();
            const QString text = TimeText::minutes(row.minutes) + QStringLiteral(" free");
            drawing.addText(QStringLiteral("row.free"), style, accent(now),
                            {at.x() + titleInset, centredBaseline(style, y, pitch - 2)},
                            TextFit::elided(text, style, width - titleInset, Qt::ElideRight));
            // A free row is 2 points lower than the others, so it moves y itself and skips the
            // shared step below the switch; leaving with a break would add a full pitch on top.
            y += pitch - 2;
            continue;
        }
        case Row::Kind::turnover: {
            // The heading sits on the row's bottom edge, under its rule in the large face.
            const TextStyle style = TextStyle::system(11, QFont::Medium);
            // Height less ascent is the part below the baseline: with a pitch of 20, a height of
            // 14 and an ascent of 11, the baseline lies at y + 17 and the text ends at y + 20.
            const qreal baseline = y + pitch - (style.height() - style.ascent());
            if (size == Size::large) {
                QPainterPath rule;
                // One point high, with its lower edge 4 points above the top of the heading.
                rule.addRect(QRectF(at.x(), baseline - style.ascent() - 4 - 1, width, 1));
                drawing.addShape(QStringLiteral("row.rule"), rule, qColor(palette().hair));
            }
            drawing.addText(QStringLiteral("row.turnover"), style, quiet, {at.x(), baseline}, row.label);
            break;
        }
        case Row::Kind::more: {
            const TextStyle style = TextStyle::system(11);
            drawing.addText(QStringLiteral("row.more"), style, quiet,
                            {at.x() + titleInset, centredBaseline(style, y, pitch)},
                            QStringLiteral("and %1 more").arg(row.count));
            break;
        }
        }
        y += pitch;
    }
    return y - at.y();
}

void WidgetFace::eventRow(WidgetDrawing& drawing, const Item& item, qreal pitch, QPointF at, qreal width) const
{
    // Negative once the event has started, which still counts as near and gives the larger size.
    const double minutesAway = (item.start - now) / 60;
    // True just for a stored false. An absent value is neither usual nor unusual: it gets the ink
    // colour and a size chosen by distance.
    const bool unusual = item.usual == std::optional<bool>(false);
    const TextStyle titleStyle = unusual ? TextStyle::system(12, QFont::Medium)
                                         : TextStyle::system(minutesAway < 120 ? 12 : 11);
    const QColor titleColor = item.usual.value_or(false) ? qColor(palette().quiet) : qColor(palette().ink);
    const TextStyle timeStyle = TextStyle::system(11).tabular();
    // Both texts share the baseline of the taller one, centred in the row.
    const qreal baseline = centredBaseline(titleStyle, at.y(), pitch);
    const QString time = TimeText::brief(item.start);
    drawing.addText(QStringLiteral("row.time"), timeStyle, qColor(palette().quiet), {at.x(), baseline},
                    TextFit::elided(time, timeStyle, timeColumn, Qt::ElideRight));
    drawing.addText(QStringLiteral("row.title"), titleStyle, titleColor, {at.x() + titleInset, baseline},
                    TextFit::elided(item.head.value_or(item.title), titleStyle, width - titleInset, Qt::ElideRight));
    link(drawing, QRectF(at, QSizeF(width, pitch)), WidgetLinks::week(item.id));
}
