/*
 * Turns one event and the size of its box into text lines, dots and at most one action control,
 * and paints them. The size first picks a form, then arrange() places everything relative to the
 * block's top left corner. paint(), buttonRect() and lineBoxes() call arrange() afresh, so what is
 * drawn and what can be clicked come from the same figures, and a changed field counts at the next
 * call. Colours are worked out apart from the layout, mainly by fill(), border() and opacity().
 */
#include "week/week_block.h"

#include "core/time_text.h"
#include "reading/horizon.h"
#include "core/join_engine.h"
#include "reading/travel.h"
#include "ui/action_button.h"
#include "ui/colors.h"
#include "ui/shapes.h"
#include "ui/text_fit.h"
#include "week/week_paint.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr double bareWidth = 34;
constexpr double rowHeight = 26;
constexpr double compactHeight = 42;
constexpr double narrow = 92;
constexpr double pillWidth = 110;
constexpr double countdownWidth = 210;
constexpr double buttonHeight = 84;
constexpr double buttonWidth = 120;
constexpr double radius = 8;
constexpr int smallestTitle = 9;
constexpr double outlineRoom = 2; // text keeps clear of the frame's bottom edge and its outline

// Whole minutes from now to the start, rounded up.
int minutesUntil(Date start, Date now)
{
    // Dates differ in seconds: 90 seconds ahead gives 2, the very start gives 0, and a start that
    // has passed gives 0 or less.
    return int(std::ceil((start - now) / 60));
}

TextStyle small()
{
    return TextStyle::system(11);
}

TextStyle pillStyle()
{
    return TextStyle::system(11, QFont::DemiBold);
}

TextStyle buttonStyle()
{
    return TextStyle::system(13, QFont::DemiBold);
}

// How many whole lines of the style fit between `top` and `bottom`.
int wholeLines(const TextStyle& style, double top, double bottom)
{
    // The small addend keeps a room of exactly n lines from losing one to floating-point rounding.
    // A `bottom` above `top` gives 0.
    return std::max(0, int(std::floor((bottom - top) / style.height() + 1e-6)));
}

// The style at its own size, else the largest smaller one whose line fits `room`; none when not
// even the smallest fits.
std::optional<TextStyle> fittingLine(const TextStyle& preferred, double room)
{
    // Keeps the weight and goes down one pixel a round, so a 15-pixel title in room for a 12-pixel
    // line ends at 12 or less.
    for (int points = preferred.font().pixelSize(); points >= smallestTitle; --points) {
        const TextStyle style = TextStyle::system(points, QFont::Weight(preferred.font().weight()));
        if (style.height() <= room)
            return style;
    }
    return std::nullopt;
}

QSizeF pillSize(const NextAction& action)
{
    return { pillStyle().width(action.label()) + 16, pillStyle().height() + 4 };
}

QSizeF buttonSize(const NextAction& action)
{
    return { buttonStyle().width(action.label()) + 32, buttonStyle().height() + 12 };
}

} // namespace

// What the block's content holds and where, worked out once for painting and for clicks.
struct WeekBlock::Arranged {
    enum class Ink { title, quietTitle, quiet, plain };
    struct Text {
        TextStyle style;
        Ink ink;
        QPointF top;
        QStringList lines; // already broken and cut to the room they have
    };
    QList<Text> texts;
    QList<QPointF> dots; // centres of the people and note lines' dots
    std::optional<QRectF> pill;
    std::optional<QRectF> button;
};

WeekBlock::Form WeekBlock::form() const
{
    // Width is tested first: a block under 34 wide stays bare however tall it is. Otherwise 25
    // high is a row, 26 to just under 42 compact, and 42 or more full.
    if (width < bareWidth)
        return Form::bare;
    if (height < rowHeight)
        return Form::row;
    return height < compactHeight ? Form::compact : Form::full;
}

double WeekBlock::fill(bool night) const
{
    const bool past = kind == WeekLayout::Kind::past;
    const bool today = kind == WeekLayout::Kind::today;
    double base = 0;
    // A usual event gets 0.85 of the plain strength in each case: 0.085 of 0.1, 0.068 of 0.08,
    // 0.102 of 0.12, 0.136 of 0.16. Being next lifts that reduction, but past and ended are tested
    // first, so an ended block never reaches 0.2.
    if (past)
        base = usual && !isNext ? 0.085 : 0.1;
    else if (ended())
        base = usual && !isNext ? 0.068 : 0.08;
    else if (isNext)
        base = 0.2;
    else if (usual)
        base = today ? 0.136 : 0.102;
    else
        base = today ? 0.16 : 0.12;
    // Hover or open adds the same step by day and night, after the night factor: a usual block of
    // today at night is 0.136 × 1.7 = 0.231, and 0.281 under the pointer.
    return base * (night ? 1.7 : 1) + (hover || open ? 0.05 : 0);
}

std::optional<WeekBlock::Outline> WeekBlock::border(const Palette& palette) const
{
    const QColor phase = qColor(WeekPaint::phase(event->start));
    const bool past = kind == WeekLayout::Kind::past;
    // The first match wins, so an open past block has the strong phase outline and not the faint
    // past one, and a past block does not react to hover.
    if (isNext || open)
        return Outline { phase, 1.5 };
    if (past)
        return Outline { WeekPaint::faded(qColor(palette.ink), 0.06), 1 };
    if (hover)
        return Outline { WeekPaint::faded(phase, 0.35), 1 };
    if (clean && !ended())
        return Outline { WeekPaint::faded(qColor(palette.ink), palette.isNight ? 0.12 : 0.07), 1 };
    return std::nullopt;
}

TextStyle WeekBlock::titleFont() const
{
    // With a cleaned title the kind of day plays no part in the size; without one, days other than
    // today get smaller type.
    if (clean) {
        if (isNext)
            return TextStyle::system(15, QFont::DemiBold);
        return TextStyle::system(13, usual ? QFont::Normal : QFont::Medium);
    }
    switch (kind) {
    case WeekLayout::Kind::tomorrow:
    case WeekLayout::Kind::later: return TextStyle::system(12);
    case WeekLayout::Kind::past: return TextStyle::system(11);
    case WeekLayout::Kind::today: break;
    }
    if (ended())
        return TextStyle::system(12);
    return TextStyle::system(isNext ? 15 : 13, QFont::Medium);
}

QString WeekBlock::titleText() const
{
    if (clean)
        return clean->head;
    const QString trimmed = event->title.trimmed();
    return trimmed.isEmpty() ? QStringLiteral("No title") : trimmed;
}

QString WeekBlock::countdown() const
{
    // Half a minute before the start still counts as 1; "now" begins at the start itself and stays
    // for an event under way.
    const int m = minutesUntil(event->start, now);
    return m < 1 ? QStringLiteral("now") : QStringLiteral("in ") + TimeText::minutes(m);
}

bool WeekBlock::owesButton() const
{
    // The next event qualifies whatever its action is, so callers must still check that there is
    // something to press: hasPill() for the pill, the None test for the button.
    if (isNext)
        return true;
    if (ended())
        return false;
    // An answer is owed at any time until the event ends, a join only once the event has started.
    return action.is<NextAction::Answer>() || (action.is<NextAction::Join>() && event->start <= now);
}

bool WeekBlock::showPill() const
{
    return owesButton() && width >= pillWidth;
}

bool WeekBlock::showsTime() const
{
    // Without a cleaned title, and for the next event, the time shows in every case. Otherwise
    // usual and ended events go without it.
    if (!clean || isNext)
        return true;
    return !usual && !ended();
}

QString WeekBlock::timeLine() const
{
    if (width < narrow)
        return TimeText::brief(event->start, zone);
    const QString r = TimeText::range(event->start, event->end, zone);
    // From 210 wide the countdown stands beside the title, so this range of widths is where the
    // time line carries it instead. The minimum of 1 avoids "in 0" once the event has started.
    if (width >= 120 && width < countdownWidth && isNext)
        return r + QStringLiteral(" · in ") + TimeText::minutes(std::max(1, minutesUntil(event->start, now)));
    if (kind != WeekLayout::Kind::today && kind != WeekLayout::Kind::tomorrow)
        return r;
    // A call's service comes before a place; a link that is no call falls through to the place.
    if (const auto link = JoinEngine::link(event); link && link->isCall)
        return r + QStringLiteral(" · ") + link->service;
    if (const auto place = Travel::place(event))
        return r + QStringLiteral(" · ") + *place;
    return r;
}

QStringList WeekBlock::extraLines() const
{
    QStringList lines;
    const QList<CalEvent::Person> others = event.others();
    if (!others.isEmpty()) {
        QStringList names;
        for (int i = 0; i < std::min<qsizetype>(3, others.size()); ++i)
            names.append(others[i].first());
        QString with = QStringLiteral("With ") + names.join(QStringLiteral(", "));
        // Three names at most are spelled out: five others give three names "and 2 more", exactly
        // three give no addition.
        if (others.size() >= 4)
            with += QStringLiteral(" and %1 more").arg(others.size() - 3);
        lines.append(with);
    }
    if (const auto note = Horizon::firstLine(event->notes)) {
        const QString lower = note->toLower();
        // Compared in lower case against both the cleaned and the raw title, so a note that merely
        // opens with the title again is left out.
        const bool repeatsTitle = lower.startsWith(Titles::clean(event->title).head.toLower())
            || lower.startsWith(event->title.toLower());
        if (!repeatsTitle)
            lines.append(*note);
    }
    return lines;
}

int WeekBlock::titleLines() const
{
    // Narrow blocks break titles often, so they get more lines: 100 high gives int(6.25) - 1 = 5,
    // and never fewer than 2.
    if (width < narrow)
        return std::max(2, int(height / 16) - 1);
    if (!clean || usual)
        return height > 60 ? 2 : 1;
    // At 60 high this is int(42 / 19) = 2, at 100 it is int(82 / 19) = 4, the most allowed.
    // arrange() lowers the count further if the lines do not fit.
    return std::clamp(int((height - 18) / 19), 1, 4);
}

double WeekBlock::opacity() const
{
    if (dimmed)
        return 0.35;
    return faded ? 0.22 : 1;
}

bool WeekBlock::showsActionButton() const
{
    return form() == Form::full && owesButton() && height >= buttonHeight && width >= buttonWidth
        && !action.is<NextAction::None>();
}

bool WeekBlock::hasPill(const NextAction& action)
{
    return action.is<NextAction::Join>() || action.is<NextAction::Leave>() || action.is<NextAction::Answer>();
}

QString WeekBlock::spoken() const
{
    return event.spoken(usual, isNext, zone);
}

std::optional<QRectF> WeekBlock::buttonRect() const
{
    // Relative to the block's corner, so a click must be moved into the block's coordinates first.
    // arrange() never sets both: in the full form the pill needs a height under 84 and the button
    // at least 84.
    const Arranged a = arrange();
    return a.pill ? a.pill : a.button;
}

QList<QRectF> WeekBlock::lineBoxes() const
{
    QList<QRectF> boxes;
    for (const Arranged::Text& t : arrange().texts) {
        // Steps down by the line height just as paint() does; dots, pill and button are not among
        // the boxes.
        double y = t.top.y();
        for (const QString& piece : t.lines) {
            boxes.append(QRectF(t.top.x(), y, t.style.width(piece), t.style.height()));
            y += t.style.height();
        }
    }
    return boxes;
}

WeekBlock::Arranged WeekBlock::arrange() const
{
    Arranged a;
    const Form f = form();
    if (f == Form::bare)
        return a;
    const double px = width < narrow ? 4 : 8;
    const double py = f == Form::row ? 1 : 4;
    const double left = px;
    const double right = width - px;
    const bool quietTitle = quiet();
    // Every line shows whole or not at all: a title too tall for its block takes a smaller size.
    const double bottom = f == Form::row ? height : height - outlineRoom;
    // A row has no padding to lose and may use its whole height. A taller block of 60 has 60 - 2 -
    // 4 = 54 for its text.
    const double firstTop = f == Form::row ? 0 : py;
    const auto fitting = fittingLine(quietTitle ? TextStyle::system(11) : titleFont(), bottom - firstTop);
    // With no text there is no pill or button either, and the block is drawn as a plain coloured
    // shape.
    if (!fitting)
        return a;
    const TextStyle title = *fitting;
    const Arranged::Ink titleInk = quietTitle ? Arranged::Ink::quietTitle : Arranged::Ink::title;
    const bool today = kind == WeekLayout::Kind::today;
    const bool pill = hasPill(action) && showPill() && (f != Form::full || height < buttonHeight);
    const QSizeF pillBox = pillSize(action);
    const bool counts = isNext && width >= countdownWidth;
    const double countWidth = counts ? small().width(countdown()) : 0;

    // The first row: the title with its countdown, and the pill at the trailing end.
    double x = left;
    const double rowTop = f == Form::row ? (height - title.height()) / 2 : py;
    // Only a row puts the start before the title, since it has no line below for the time; x moves
    // on so that the title begins after it.
    if (f == Form::row && today && !ended() && width >= 150 && small().height() <= height) {
        const QString start = TimeText::brief(event->start, zone);
        const TextStyle digits = small().tabular();
        a.texts.append({ digits, Arranged::Ink::quiet, QPointF(x, (height - digits.height()) / 2), { start } });
        x += digits.width(start) + 4;
    }
    // For 220 wide with a 60-wide countdown and no pill: 212 - 8 - 0 - 64 = 140. The pill and the
    // countdown are reserved first and the title takes what is left.
    double titleRoom = right - x - (pill ? pillBox.width() + 4 : 0) - (counts ? countWidth + 4 : 0);
    int lines = 1;
    if (f == Form::compact)
        lines = width < narrow ? 2 : 1;
    else if (f == Form::full)
        lines = titleLines();
    // The fitted style guarantees one line, so the cap never goes below that.
    lines = std::min(lines, std::max(1, wholeLines(title, rowTop, bottom)));
    const QStringList wrapped = TextFit::wrapped(titleText(), title, std::max(0.0, titleRoom), lines);
    double titleWidth = 0;
    for (const QString& piece : wrapped)
        titleWidth = std::max(titleWidth, title.width(piece));
    a.texts.append({ title, titleInk, QPointF(x, rowTop), wrapped });
    // Follows the widest title line, 4 points on, and is lowered by the difference of the ascents
    // so that it shares the first line's baseline.
    if (counts)
        a.texts.append({ small().tabular(), Arranged::Ink::quiet,
                         QPointF(x + std::min(titleWidth, titleRoom) + 4, rowTop + title.ascent() - small().ascent()),
                         { countdown() } });
    if (pill) {
        const double top = f == Form::row ? (height - pillBox.height()) / 2 : rowTop;
        a.pill = QRectF(QPointF(right - pillBox.width(), top), pillBox);
    }
    if (f == Form::row)
        return a;

    const double spacing = f == Form::compact ? 1 : 2;
    // An empty title still takes up one line, so what follows cannot slide up into the first row.
    double y = rowTop + std::max(1, int(wrapped.size())) * title.height() + spacing;
    // Adds up to `count` lines at y and moves y below them, so the order of the calls is the order
    // on the block. Text without room for a single line leaves y alone, and the next call may
    // still find room.
    auto add = [&](const TextStyle& style, Arranged::Ink ink, const QString& text, int count) {
        count = std::min(count, wholeLines(style, y, bottom));
        if (count == 0)
            return;
        const QStringList broken = TextFit::wrapped(text, style, right - left, count);
        a.texts.append({ style, ink, QPointF(left, y), broken });
        // Advances by the lines really used, which may be fewer than allowed.
        y += broken.size() * style.height() + spacing;
    };
    if (f == Form::compact) {
        if (height >= 34 && width >= narrow && showsTime())
            add(small().tabular(), Arranged::Ink::quiet, timeLine(), 1);
        return a;
    }
    if (clean && clean->tail && !usual && height >= 58)
        add(small(), Arranged::Ink::quiet, *clean->tail, width < narrow ? 2 : 1);
    // A narrow block gives its height to the title and shows the time only when taller than 90.
    if ((width >= narrow || height > 90) && showsTime())
        add(small().tabular(), Arranged::Ink::quiet, timeLine(), 1);
    if (today && !ended() && height > 66 && (!clean || !usual)) {
        for (const QString& extra : extraLines()) {
            // Stops at the first line that does not fit, so the people come before the note and
            // nothing is cut in half.
            if (y + 2 + small().height() > bottom)
                break;
            y += 2;
            // The centre of a dot of radius 2: its left side touches the text edge and its lowest
            // point lies 2 above the baseline. The text starts 12 in, clear of it.
            a.dots.append(QPointF(left + 2, y + small().ascent() - 2 - 2));
            a.texts.append({ small(), Arranged::Ink::plain, QPointF(left + 12, y),
                             { TextFit::elided(extra, small(), right - left - 12, Qt::ElideRight) } });
            y += small().height() + spacing;
        }
    }
    // y stands below the last line here, so this has to come last; a button that would cross the
    // bottom is left out, not squeezed.
    if (showsActionButton() && y + 4 + buttonSize(action).height() <= bottom)
        a.button = QRectF(QPointF(left, y + 4), buttonSize(action));
    return a;
}

void WeekBlock::paint(QPainter& painter, QPointF topLeft, const Palette& palette) const
{
    const Sky::Phase phase = WeekPaint::phase(event->start);
    const QColor phaseColor = qColor(phase);
    const QColor paper = qColor(palette.paper);
    const double o = opacity();
    // A negative width counts as zero, so the shape cannot turn inside out.
    const QRectF frame(topLeft, QSizeF(std::max(0.0, width), height));
    const QPainterPath body = Shapes::continuousRect(frame, radius);
    // Tint over the block's own paper, and the block over the grid's paper: one opaque colour.
    const QColor tint = WeekPaint::over(paper, WeekPaint::over(paper, phaseColor, fill(palette.isNight)), o);
    painter.fillPath(body, tint);
    if (const auto outline = border(palette)) {
        // A pen is centred on its path, so the path moves in by half the width to keep the outline
        // inside the frame: 1.5 wide means 0.75 in, with radius 7.25.
        const double w = outline->width;
        painter.setPen(QPen(WeekPaint::over(tint, outline->color, o), w));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(Shapes::continuousRect(frame.adjusted(w / 2, w / 2, -w / 2, -w / 2), radius - w / 2));
    }
    const Arranged a = arrange();
    // Nothing is lost by leaving early: arrange() adds the title before any pill or button.
    if (a.texts.isEmpty())
        return;
    painter.save();
    // The text keeps inside the padding, so the frame's rectangle clips it as well as its shape.
    painter.setClipRect(frame);
    const bool pastOrEnded = ended() || kind == WeekLayout::Kind::past;
    const QColor titleInk = WeekPaint::faded(qColor(shape.color(palette.isNight)), pastOrEnded ? 0.75 : 1);
    for (const Arranged::Text& t : a.texts) {
        QColor color = WeekPaint::faded(qColor(palette.ink), 0.85);
        if (t.ink == Arranged::Ink::title)
            color = titleInk;
        else if (t.ink == Arranged::Ink::quietTitle)
            color = WeekPaint::faded(qColor(palette.quiet), 0.8);
        else if (t.ink == Arranged::Ink::quiet)
            color = qColor(palette.quiet);
        painter.setPen(WeekPaint::faded(color, o));
        double y = topLeft.y() + t.top.y() + t.style.ascent();
        for (const QString& piece : t.lines) {
            t.style.draw(painter, QPointF(topLeft.x() + t.top.x(), y), piece);
            y += t.style.height();
        }
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(WeekPaint::faded(phaseColor, o));
    for (const QPointF& dot : a.dots)
        painter.drawEllipse(topLeft + dot, 2, 2);
    painter.restore();
    // Draws the pill or the button, after the restore and so outside the frame's clip. A hot
    // action gets a filled capsule with ink chosen for the phase colour, any other an outline
    // `line` wide with `clearInk`.
    const auto drawCapsule = [&](const QRectF& box, const TextStyle& style, double line, QColor clearInk) {
        const QRectF r = box.translated(topLeft);
        const bool hot = ActionButton::isHot(action);
        const QPainterPath capsule = Shapes::capsule(r);
        if (hot)
            painter.fillPath(capsule, WeekPaint::faded(phaseColor, o));
        else {
            painter.setPen(QPen(WeekPaint::faded(phaseColor, o), line));
            painter.setBrush(Qt::NoBrush);
            painter.drawPath(Shapes::capsule(r.adjusted(line / 2, line / 2, -line / 2, -line / 2)));
        }
        const QColor ink = hot ? inkOn(phase) : clearInk;
        painter.setPen(WeekPaint::faded(ink, o));
        const QString label = action.label();
        // Centres the line box, then adds the ascent, because text is drawn from its baseline.
        style.draw(painter, QPointF(r.center().x() - style.width(label) / 2, r.center().y() - style.height() / 2 + style.ascent()),
                   label);
    };
    if (a.pill)
        drawCapsule(*a.pill, pillStyle(), 1.2, qColor(phase.accent(palette)));
    if (a.button)
        drawCapsule(*a.button, buttonStyle(), 1.5, ActionButton::outlinedInk(phase, palette));
}
