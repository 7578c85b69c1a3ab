/*
 * Paints the stored reading from back to front: the card, the heading, the chips when there is no
 * intent, the rule, then each line by its look. The line painters take their frames from `layOut`
 * and only place text and tints inside them. The field and the buttons are child widgets that draw
 * themselves on top, so the lines they belong to leave room for them. The spacing above the rule
 * has to match the sum in `resultTop`.
 */
#include "command/command_view.h"

#include "command/command_styles.h"
#include "ui/colors.h"
#include "ui/shapes.h"
#include "ui/pill_button.h"
#include "ui/text_fit.h"

#include <QLineEdit>
#include <QPainter>

#include <algorithm>

// The bar's drawing: the card, the heading, the strip of recognised parts, the rule and the
// result lines laid out by `layOut`.

namespace {

constexpr qreal inset = 32;
constexpr qreal corner = 22;
constexpr qreal boxCorner = 14;
constexpr qreal chipGap = 16;
constexpr qreal rowGap = 8;  // between a row's title and its detail
constexpr qreal boxGap = 12; // between the overlap box's text and its button

QColor tint(const Sky::Phase& phase)
{
    // At a tenth of full opacity the paper shows through, so the ink and quiet text colours still
    // work on it.
    QColor color = qColor(phase);
    color.setAlphaF(0.1);
    return color;
}

// A phrase's parts in the order they stand in the text; equal starts keep their order.
QList<Phrase::Entry> inTextOrder(QList<Phrase::Entry> parts)
{
    std::stable_sort(parts.begin(), parts.end(),
                     [](const Phrase::Entry& a, const Phrase::Entry& b) { return a.range.start < b.range.start; });
    return parts;
}

} // namespace

void CommandView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A pen 1 wide is centred on its path, so the path is pulled in by half a point to keep the
    // whole stroke inside the widget.
    const QPainterPath card = Shapes::continuousRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), corner);
    painter.fillPath(card, qColor(pal_.paper));
    painter.setPen(QPen(qColor(pal_.hair), 1));
    painter.drawPath(card);

    const TextStyle kicker = TextStyle::kicker();
    painter.setPen(qColor(pal_.quiet));
    // Text is placed by its baseline, so here and below the ascent is added to the top where the
    // text should begin.
    kicker.draw(painter, {inset, inset + kicker.ascent()}, heading());
    const qreal fieldTop = inset + kicker.height() + 8;
    // The rectangle depends only on the fixed width and the text styles, so later paints set the
    // same geometry again and nothing moves.
    field_->setGeometry(int(inset), int(fieldTop), int(width() - 2 * inset), int(CommandStyles::field().height()));
    if (!intent_)
        paintChips(painter, fieldTop + CommandStyles::field().height() + 8);
    // `resultTop` counts the 1-point rule and a gap of 16 beneath it, so the rule's top is 17
    // above the results. Changing `ruleGap` means changing this number too.
    const qreal rule = resultTop() - 17;
    painter.fillRect(QRectF(inset, rule, width() - 2 * inset, 1), qColor(pal_.hair));
    for (const Line& line : lines_)
        paintLine(painter, line);
}

void CommandView::paintChips(QPainter& painter, qreal top) const
{
    const TextStyle chip = CommandStyles::chip();
    const TextStyle kicker = TextStyle::kicker();
    const QColor color = qColor(phase_);
    qreal x = inset;
    for (const Phrase::Entry& entry : inTextOrder(understood_.parts)) {
        // Cut from the raw text, so the chip shows the words as typed. The ranges must therefore
        // be offsets into `raw`.
        const QString typed = understood_.raw.mid(entry.range.start, entry.range.length());
        const qreal width = chip.width(typed);
        painter.setPen(qColor(pal_.ink));
        chip.draw(painter, {x, top + chip.ascent()}, typed);
        painter.fillRect(QRectF(x, top + chip.height(), width, 2), color);
        painter.setPen(color);
        kicker.draw(painter, {x, top + chip.height() + 4 + kicker.ascent()}, Phrase::rawValue(entry.part));
        // Moves on by the wider of the typed text and the label under it, so neither runs into the
        // next chip. Text 30 wide over a label 42 wide puts the next chip 42 + 16 = 58 further on.
        x += std::max(width, kicker.width(Phrase::rawValue(entry.part))) + chipGap;
    }
}

void CommandView::paintLine(QPainter& painter, const Line& line) const
{
    const QRectF frame = line.frame;
    // A default `QColor` is invalid, which is how a line says it has no colour of its own. Detail
    // lines fall back to the quiet colour instead.
    const QColor ink = line.color.isValid() ? line.color : qColor(pal_.ink);
    const TextStyle detail = CommandStyles::detail();
    switch (line.look) {
    case Line::Look::fact:
        paintFact(painter, line);
        return;
    case Line::Look::card:
        paintCard(painter, line);
        return;
    case Line::Look::pieces:
        paintPieces(painter, line);
        return;
    case Line::Look::row:
    case Line::Look::box: {
        if (line.hot || line.look == Line::Look::box)
            painter.fillPath(Shapes::continuousRect(frame, boxCorner), tint(phase_));
        const TextStyle title = line.look == Line::Look::box ? CommandStyles::chip() : CommandStyles::row();
        // Centres the text's height on the frame: with a centre at 100, an ascent of 15 and a
        // height of 20, the baseline is 100 + 15 - 10 = 105.
        const qreal baseline = frame.center().y() + title.ascent() - title.height() / 2;
        // The title gives way to what stands at the row's end: the detail, or the box's button.
        const qreal detailWidth = detail.width(line.detail);
        // In a frame ending at 628, a detail 100 wide leaves the title room up to 628 - 16 - 100 -
        // 8 = 504.
        qreal end = frame.right() - 16 - detailWidth - (detailWidth > 0 ? rowGap : 0);
        // The button is a child of this view, so its geometry and the line's frame share
        // coordinates.
        if (line.look == Line::Look::box && moveTo_->isVisible())
            end = std::min(end, moveTo_->geometry().left() - boxGap);
        painter.setPen(ink);
        title.draw(painter, {frame.left() + 16, baseline},
                   TextFit::elided(line.title, title, std::max<qreal>(0, end - frame.left() - 16), Qt::ElideRight));
        painter.setPen(qColor(pal_.quiet));
        detail.draw(painter, {frame.right() - 16 - detailWidth, baseline}, line.detail);
        return;
    }
    // Only the hint at the right is drawn here. The title is the label of the button that
    // `placeButtons` puts at the left.
    case Line::Look::add:
    case Line::Look::confirm:
        painter.setPen(qColor(pal_.quiet));
        detail.draw(painter, {frame.right() - detail.width(line.detail), frame.center().y() + detail.ascent() / 2},
                    line.detail);
        return;
    case Line::Look::heading:
        painter.setPen(ink);
        CommandStyles::row().draw(painter, {frame.left(), frame.bottom() - 8}, line.title);
        return;
    case Line::Look::change:
        painter.setPen(ink);
        TextStyle::system(13).draw(painter, {frame.left(), frame.bottom() - 5}, line.title);
        return;
    case Line::Look::detail:
        painter.setPen(line.color.isValid() ? line.color : qColor(pal_.quiet));
        detail.draw(painter, {frame.left(), frame.bottom() - 5}, line.title);
        return;
    }
}

void CommandView::paintFact(QPainter& painter, const Line& line) const
{
    const TextStyle kicker = TextStyle::kicker();
    const TextStyle value = CommandStyles::fact();
    const TextStyle detail = CommandStyles::detail();
    // A long text is cut at its column rather than running into the next fact.
    const qreal width = line.frame.width();
    qreal y = line.frame.top() + kicker.ascent();
    painter.setPen(qColor(phase_));
    kicker.draw(painter, {line.frame.left(), y}, TextFit::elided(line.title, kicker, width, Qt::ElideRight));
    // Height less ascent steps from the baseline to the bottom of the text; 4 points and the next
    // ascent then lead to the next baseline. The same step is repeated for the note.
    y += kicker.height() - kicker.ascent() + 4 + value.ascent();
    painter.setPen(qColor(pal_.ink));
    value.draw(painter, {line.frame.left(), y}, TextFit::elided(line.detail, value, width, Qt::ElideRight));
    y += value.height() - value.ascent() + 4 + detail.ascent();
    painter.setPen(qColor(pal_.quiet));
    detail.draw(painter, {line.frame.left(), y}, TextFit::elided(line.note, detail, width, Qt::ElideRight));
}

// The answer of a search: its title line over its status, on the phase's tint.
void CommandView::paintCard(QPainter& painter, const Line& line) const
{
    const TextStyle title = CommandStyles::row();
    const TextStyle status = CommandStyles::detail().tabular();
    const qreal width = line.frame.width() - 2 * 16;
    painter.fillPath(Shapes::continuousRect(line.frame, boxCorner), tint(phase_));
    // The frame's 64 points must hold this 12, the title, a gap of 2 and the status, so larger
    // styles need a taller card in `lineHeight`.
    const qreal top = line.frame.top() + 12;
    painter.setPen(qColor(pal_.ink));
    title.draw(painter, {line.frame.left() + 16, top + title.ascent()},
               TextFit::elided(line.title, title, width, Qt::ElideRight));
    painter.setPen(qColor(pal_.quiet));
    status.draw(painter, {line.frame.left() + 16, top + title.height() + 2 + status.ascent()},
                TextFit::elided(line.detail, status, width, Qt::ElideRight));
}

// Runs of text on one baseline, left to right; a trailing run sits at the right edge, and the
// last run before it gives up its end to the room left.
void CommandView::paintPieces(QPainter& painter, const Line& line) const
{
    // Clickable rows are indented by 16, the card's own padding, so a search's further matches
    // line up with the text of its answer.
    const qreal side = line.action ? 16 : 0;
    qreal ascent = 0;
    qreal height = 0;
    for (const Piece& piece : line.pieces) {
        ascent = std::max(ascent, piece.style.ascent());
        height = std::max(height, piece.style.height());
    }
    // The tallest run is centred in the frame, and the largest ascent gives one baseline for all
    // runs, so different sizes stand level.
    const qreal baseline = line.frame.top() + (line.frame.height() - height) / 2 + ascent;
    // Trailing runs are drawn first because they settle how far the others may reach. They go from
    // the right edge inwards, the first in the list outermost. With the edge at 612, a run 22 wide
    // with a gap of 12 starts at 590 and leaves room up to 578.
    qreal right = line.frame.right() - side;
    for (const Piece& piece : line.pieces) {
        if (!piece.trailing)
            continue;
        right -= piece.style.width(piece.text);
        painter.setPen(piece.color);
        piece.style.draw(painter, {right, baseline}, piece.text);
        right -= piece.gap;
    }
    qreal x = line.frame.left() + side;
    for (const Piece& piece : line.pieces) {
        if (piece.trailing)
            continue;
        x += piece.gap;
        const QString text = TextFit::elided(piece.text, piece.style, std::max<qreal>(0, right - x), Qt::ElideRight);
        painter.setPen(piece.color);
        piece.style.draw(painter, {x, baseline}, text);
        // A column keeps its width when the text is shorter: a text 90 wide in a column of 150
        // still moves `x` on by 150, and the next run adds its own gap.
        x += std::max(piece.column, piece.style.width(text));
    }
}
