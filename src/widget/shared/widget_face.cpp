/*
 * Lays the widget out as marks and links, then paints them. body() reads the snapshot through a
 * fresh WidgetDay and hands it to the layout for the size, which stacks its pieces downwards: each
 * helper draws from a given top left and returns its height, and the caller adds that to y.
 * Positions are in points from the content area's corner; paintTile() adds the background and the
 * padding around it, and picture() does the same into an image. Apart from the rounded grounds,
 * nothing is kept between calls, so each paint lays the face out again.
 */
#include "widget/shared/widget_face.h"

#include "base/day_calendar.h"
#include "base/formats.h"
#include "core/time_text.h"
#include "ui/colors.h"
#include "ui/shapes.h"
#include "ui/text_fit.h"
#include "widget/shared/widget_links.h"
#include "widget/shared/widget_timeline.h"

#include <QPainter>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <tuple>

namespace {

constexpr qreal headerHeight = 16;
constexpr double staleAfter = 10800; // three hours without a new snapshot
constexpr qreal mediumColumn = 176;
constexpr qreal spacing = 12;

// The sun times are those of the date itself, so an event takes its colour from its own start and
// not from the present moment.
Sky::Phase phaseAt(Date date)
{
    return Sky::phase(Sky::minuteOfDay(date), Sky::sunTimes(date));
}

QString headOf(const WidgetSnapshot::Item& item)
{
    return item.head.value_or(item.title);
}

// The service wins over the place. A place is cut at its first comma, so "Room 4, Main Building"
// gives "Room 4"; empty pieces are skipped, so ", Main Building" gives "Main Building".
QString placeWord(const WidgetSnapshot::Item& item)
{
    if (item.service)
        return *item.service;
    const QStringList pieces = item.place.value_or(QString()).split(QLatin1Char(','), Qt::SkipEmptyParts);
    return pieces.isEmpty() ? QString() : pieces.first().trimmed();
}

// Both capsuleSize() and capsule() take their words from here and their font from capsuleStyle(),
// so the pill is measured for the very text it shows.
QString capsuleWords(const WidgetDay::Action& action)
{
    if (action.kind == WidgetDay::Action::Kind::join)
        return QStringLiteral("Join");
    return action.late ? QStringLiteral("Leave now") : QStringLiteral("Leave by ") + TimeText::full(action.by);
}

TextStyle capsuleStyle()
{
    return TextStyle::system(12, QFont::DemiBold);
}

// The rounded tile's ground at a device scale, made once: its curved outline costs more to fill
// on every paint than its picture costs to copy, and a tile has few sizes and two looks.
QImage roundedGround(QSizeF tile, const QColor& color, qreal scale)
{
    struct Made {
        QSizeF tile;
        QRgb color;
        qreal scale;
        QImage picture;
    };
    // The list lives as long as the program and gains one entry for each new mix of size, colour
    // and scale. Anything else that comes to affect the picture, such as the corner radius, must
    // join the comparison below, or an old picture would be returned.
    static QList<Made> made;
    for (const Made& known : made) {
        if (known.tile == tile && known.color == color.rgba() && known.scale == scale)
            return known.picture;
    }
    QImage picture((tile * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    // The ratio must be set before the painter opens, so that the path can be given in points: at
    // scale 2, a tile 100 points wide fills 200 pixels.
    picture.setDevicePixelRatio(scale);
    // A new image holds undefined pixels, and those outside the rounded corners are never painted.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(Shapes::continuousRect(QRectF(QPointF(), tile), 22), color);
    // Painting ends before the picture is copied into the list, so that both share the finished
    // pixels; a copy of an image still being painted would duplicate them.
    painter.end();
    made.append({tile, color.rgba(), scale, picture});
    return picture;
}

} // namespace

qreal lineHeight(const TextStyle& style)
{
    // This needs a font sized in pixels, since pixelSize() is -1 for one sized in points. A size
    // of 13 gives 15.6.
    return style.font().pixelSize() * 1.2;
}

qreal centredBaseline(const TextStyle& style, qreal top, qreal height)
{
    const qreal descent = style.height() - style.ascent();
    // This is half the spare height plus the ascent, written as one fraction. With an ascent of 10
    // and a descent of 3 in a box 16 tall, the baseline lies 11.5 below the top, leaving 1.5 free
    // above and below.
    return top + (height + style.ascent() - descent) / 2;
}

// Used for the header's dot and rule; the clock and a pressing countdown are text and take
// accent() instead.
QColor WidgetFace::tone(Date date) const
{
    const Sky::Phase phase = phaseAt(date);
    return dark ? qColor(phase.accent(true)) : qColor(phase);
}

QColor WidgetFace::accent(Date date) const
{
    return qColor(phaseAt(date).accent(palette()));
}

WidgetDrawing WidgetFace::body() const
{
    WidgetDrawing drawing;
    // The layouts rely on this check: large() reads the snapshot directly without testing it
    // again.
    if (!snap) {
        empty(drawing);
        return drawing;
    }
    const WidgetDay day(*snap, now);
    switch (size) {
    case Size::small: small(drawing, day); break;
    case Size::medium: medium(drawing, day); break;
    case Size::large: large(drawing, day); break;
    }
    return drawing;
}

void WidgetFace::paint(QPainter& painter) const
{
    body().paint(painter);
}

void WidgetFace::paintTile(QPainter& painter, bool rounded) const
{
    const QRectF tile(QPointF(), WidgetSizes::frame(size));
    const QColor background = qColor(WidgetEntryView::background(dark));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (!rounded)
        painter.fillRect(tile, background);
    else if (painter.transform().type() <= QTransform::TxTranslate)
        painter.drawImage(tile.topLeft(), roundedGround(tile.size(), background, painter.device()->devicePixelRatioF()));
    else
        painter.fillPath(Shapes::continuousRect(tile, 22), background); // a picture would blur when scaled
    // The shift comes after the background, which has to cover the padding too.
    painter.translate(WidgetSizes::padding, WidgetSizes::padding);
    paint(painter);
    painter.restore();
}

QImage WidgetFace::picture(qreal scale) const
{
    QImage image((WidgetSizes::frame(size) * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paintTile(painter, true);
    return image;
}

void WidgetFace::empty(WidgetDrawing& drawing) const
{
    header(drawing);
    const TextStyle lead = TextStyle::system(13);
    const TextStyle hint = TextStyle::system(11);
    const qreal width = content().width();
    const QStringList hints = TextFit::wrapped(QStringLiteral("Open Kelvoy to load your calendar."), hint, width, 2);
    // The hint may wrap to one line or two, so the height counts the lines it really has. The 2 is
    // the same gap that follows the title below, and the two must change together.
    const qreal block = lineHeight(lead) + 2 + hints.size() * lineHeight(hint);
    // The two lines sit in the middle of the space below the header, as two equal spacers put them.
    const qreal top = headerHeight + (content().height() - headerHeight - block) / 2;
    const QColor quiet = qColor(palette().quiet);
    qreal y = top + line(drawing, QStringLiteral("empty.title"), lead, quiet, {0, top}, width,
                         QStringLiteral("No events yet")) + 2;
    for (const QString& shown : hints)
        y += line(drawing, QStringLiteral("empty.hint"), hint, quiet, {0, y}, width, shown);
}

void WidgetFace::small(WidgetDrawing& drawing, const WidgetDay& day) const
{
    const qreal width = content().width();
    qreal y = header(drawing) + 8;
    y += gapLine(drawing, day, {0, y}, width, false, false);
    const auto action = day.action();
    if (day.focus) {
        // A second title line only where it leaves room for the details and the pill.
        const TextStyle titleStyle = TextStyle::serif(15);
        // The space needed under the title: the details line with its gap of 2 and, with a button,
        // 4 + 28 = 32 points for the pill. The 28 must match the full pill's height in
        // capsuleSize().
        const qreal below = 2 + lineHeight(TextStyle::system(11)) + (action ? 4 + 28 : 0);
        const int lines = y + 2 + 2 * lineHeight(titleStyle) + below <= content().height() ? 2 : 1;
        // The title returns the height of the lines it used, so a short one that was allowed two
        // lines leaves no hole above the details.
        y += 2 + title(drawing, *day.focus, 15, lines, {0, y + 2}, width);
        y += 2 + meta(drawing, *day.focus, day, {0, y + 2}, width);
    }
    if (!day.focus || !action)
        return;
    const QSizeF pill = capsuleSize(*action, true, width);
    // The pill rests on the bottom edge unless the text reaches too low, and then it follows 4
    // points below. In a content area 120 tall, text ending at 80 puts it at 92, while text ending
    // at 100 puts it at 104.
    capsule(drawing, *action, *day.focus, {{0, std::max(content().height() - pill.height(), y + 4)}, pill});
}

void WidgetFace::medium(WidgetDrawing& drawing, const WidgetDay& day) const
{
    const qreal top = header(drawing) + 8;
    // An item in during adds a line to this column, so the countdown is set smaller to make room
    // for it.
    qreal y = top + gapLine(drawing, day, {0, top}, mediumColumn, false, day.during.has_value());
    if (day.focus) {
        y += 2 + title(drawing, *day.focus, 15, 1, {0, y + 2}, mediumColumn);
        y += 2 + meta(drawing, *day.focus, day, {0, y + 2}, mediumColumn);
    }
    if (day.during)
        y += 2 + duringLine(drawing, *day.during, {0, y + 2}, mediumColumn);
    const auto action = day.action();
    if (day.focus && action) {
        const QSizeF pill = capsuleSize(*action, false, mediumColumn);
        capsule(drawing, *action, *day.focus, {{0, std::max(content().height() - pill.height(), y + 4)}, pill});
    }
    // The divider stands at 176 + 12 = 188 and the rows start at 188 + 1 + 12 = 201, level with
    // the countdown; they get whatever width is left.
    const qreal divider = mediumColumn + spacing;
    QPainterPath rule;
    rule.addRect(QRectF(divider, top, 1, content().height() - top));
    drawing.addShape(QStringLiteral("divider"), rule, qColor(palette().hair));
    const qreal rowsLeft = divider + 1 + spacing;
    rows(drawing, day, 4, 22, false, {rowsLeft, top}, content().width() - rowsLeft);
}

void WidgetFace::large(WidgetDrawing& drawing, const WidgetDay& day) const
{
    const qreal width = content().width();
    qreal y = header(drawing);
    if (snap->allDay && !snap->allDay->isEmpty())
        y += 4 + line(drawing, QStringLiteral("allDay"), TextStyle::system(11), qColor(palette().quiet), {0, y + 4},
                      width, allDayLine(*snap->allDay));
    y += 8 + gapLine(drawing, day, {0, y + 8}, width, true, false);
    if (day.focus) {
        const auto action = day.action();
        // Without an action this size is invalid and its height is -1, so the maximum taken below
        // is simply the text's height.
        const QSizeF pill = action ? capsuleSize(*action, false, width) : QSizeF();
        // The text gives up the pill's width and a space, so that a long title is cut short before
        // it runs under the pill.
        const qreal column = action ? width - pill.width() - spacing : width;
        const qreal top = y + 2;
        qreal height = title(drawing, *day.focus, 17, 1, {0, top}, column);
        height += 2 + meta(drawing, *day.focus, day, {0, top + height + 2}, column);
        // The pill is centred on the title and details together, so it can be placed only after
        // both have returned their heights.
        if (action)
            capsule(drawing, *action, *day.focus, {{width - pill.width(), top + (height - pill.height()) / 2}, pill});
        y = top + std::max(height, pill.height());
    }
    if (day.during)
        y += 2 + duringLine(drawing, *day.during, {0, y + 2}, width);
    rows(drawing, day, 11, 20, true, {0, y + 12}, width);
}

qreal WidgetFace::header(WidgetDrawing& drawing) const
{
    const qreal width = content().width();
    const QColor quiet = qColor(palette().quiet);
    // The header is filled from both ends: the dot and the words from the left, the clock against
    // the right edge, and the rule across what remains between them.
    drawing.addShape(QStringLiteral("header.dot"), Shapes::circle({0, 5, 6, 6}), tone(now));

    const TextStyle clock = TextStyle::system(11, QFont::DemiBold).tabular();
    const QString time = TimeText::brief(now);
    const qreal timeLeft = width - clock.width(time);
    drawing.addText(QStringLiteral("header.time"), clock, accent(now), {timeLeft, centredBaseline(clock, 0, headerHeight)},
                    time);

    qreal x = 10;
    // The 14 is 4 before the rule, 6 for its least width and 4 before the clock. Words that fill
    // the room exactly therefore still leave a rule of 6 points.
    const qreal room = timeLeft - 14 - x; // the rule's least width and its spaces give way last
    // An old snapshot replaces the weekday and the date with its own time. Without a snapshot
    // there is nothing to be stale, and the empty face shows the date as usual.
    const bool stale = snap && now - snap->written > staleAfter;
    if (stale) {
        const TextStyle style = TextStyle::system(11);
        const QString words = (size == Size::small ? QStringLiteral("as of ") : QStringLiteral("Last checked "))
            + written(snap->written, now);
        const QString shown = TextFit::elided(words, style, room, Qt::ElideRight);
        drawing.addText(QStringLiteral("header.stale"), style, quiet, {x, centredBaseline(style, 0, headerHeight)}, shown);
        x += style.width(shown);
    } else {
        const TextStyle weekday = TextStyle::serif(13);
        const QString name = Formats::current().formatSkeleton(now, size == Size::small ? QStringLiteral("EEE")
                                                                                        : QStringLiteral("EEEE"));
        drawing.addText(QStringLiteral("header.weekday"), weekday, qColor(palette().ink),
                        {x, centredBaseline(weekday, 0, headerHeight)}, name);
        x += weekday.width(name);
        if (size != Size::small) {
            const TextStyle style = TextStyle::system(11);
            const QString date = Formats::current().formatSkeleton(now, QStringLiteral("MMMd"));
            drawing.addText(QStringLiteral("header.date"), style, quiet, {x + 4, centredBaseline(style, 0, headerHeight)},
                            date);
            x += 4 + style.width(date);
        }
    }
    QPainterPath rule;
    // Half the header's height less half the rule's puts it from 7.5 to 8.5. The maximum keeps the
    // width from going negative when the words come close to the clock.
    rule.addRect(QRectF(x + 4, headerHeight / 2 - 0.5, std::max(6.0, timeLeft - 4 - (x + 4)), 1));
    drawing.addShape(QStringLiteral("header.rule"), rule, tone(now));
    return headerHeight;
}

qreal WidgetFace::gapLine(WidgetDrawing& drawing, const WidgetDay& day, QPointF at, qreal width, bool big,
                          bool compact) const
{
    const WidgetDay::Gap gap = day.gap();
    const int points = big ? 36 : compact ? 22 : 26;
    // The line may shrink to 80% of its type sizes to fit its width.
    const auto natural = [&](qreal scale) {
        // Sizes are rounded to whole numbers: at a scale of 0.9, 26 becomes 23 and 12 becomes 11.
        const auto sized = [&](int base) { return int(std::lround(base * scale)); };
        return std::tuple{TextStyle::serif(sized(points), QFont::ExtraLight).tabular(), TextStyle::system(sized(12)),
                          TextStyle::system(sized(11))};
    };
    const auto widthAt = [&](qreal scale) {
        const auto [n, u, s] = natural(scale);
        // The spaces of 4 do not shrink with the type. They must match the steps of x below, or
        // the measured width would differ from the drawn one.
        return n.width(gap.number) + (gap.unit.isEmpty() ? 0 : 4 + u.width(gap.unit)) + 4 + s.width(gap.sub);
    };
    const qreal full = widthAt(1);
    const auto [number, unit, sub] = natural(full > width ? std::max(0.8, width / full) : 1.0);
    // All three parts share the number's baseline, so the small words stand on the same line as
    // the large figure.
    const qreal baseline = centredBaseline(number, at.y(), lineHeight(number));
    const QColor ink = qColor(palette().ink);
    // The colour of a pressing countdown follows the time of the event it counts to, not the time
    // now.
    const Date phaseDate = day.focus ? day.focus->start : now;
    drawing.addText(QStringLiteral("gap.number"), number, gap.urgent ? accent(phaseDate) : ink, {at.x(), baseline},
                    gap.number);
    qreal x = at.x() + number.width(gap.number) + 4;
    if (!gap.unit.isEmpty()) {
        drawing.addText(QStringLiteral("gap.unit"), unit, ink, {x, baseline}, gap.unit);
        x += unit.width(gap.unit) + 4;
    }
    // The room is what the figure and the unit left over, which can be less than nothing; it is
    // held at 0 before the words are cut.
    drawing.addText(QStringLiteral("gap.sub"), sub, qColor(palette().quiet), {x, baseline},
                    TextFit::elided(gap.sub, sub, std::max(0.0, at.x() + width - x), Qt::ElideRight));
    return lineHeight(number);
}

qreal WidgetFace::title(WidgetDrawing& drawing, const Item& item, int points, int lines, QPointF at, qreal width) const
{
    const TextStyle style = TextStyle::serif(points);
    const QStringList shown = TextFit::wrapped(headOf(item), style, width, lines);
    qreal y = at.y();
    for (const QString& text : shown)
        y += line(drawing, QStringLiteral("title"), style, qColor(palette().ink), {at.x(), y}, width, text);
    // If wrapping yields no lines, the title still takes one line's height, so the details below
    // keep their place.
    return std::max(y - at.y(), lineHeight(style));
}

qreal WidgetFace::meta(WidgetDrawing& drawing, const Item& item, const WidgetDay& day, QPointF at, qreal width) const
{
    QString text = TimeText::range(item.start, item.end);
    // This asks about the day's focus and not about the item passed in, so the day's name is right
    // only when the item is the focus, as it is in the three layouts.
    if (day.focusOnLaterDay())
        text = day.dayName(item.start) + QStringLiteral(", ") + text;
    const QString place = placeWord(item);
    if (!place.isEmpty())
        text += QStringLiteral(" · ") + place;
    return line(drawing, QStringLiteral("meta"), TextStyle::system(11).tabular(), qColor(palette().quiet), at, width, text);
}

qreal WidgetFace::duringLine(WidgetDrawing& drawing, const Item& item, QPointF at, qreal width) const
{
    // Both values are filled in by one call, so a title that itself contains "%2" is shown as
    // written and does not swallow the time.
    const QString text = QStringLiteral("Now: %1 until %2").arg(headOf(item), TimeText::full(item.end));
    return line(drawing, QStringLiteral("during"), TextStyle::system(11), qColor(palette().quiet), at, width, text);
}

qreal WidgetFace::line(WidgetDrawing& drawing, const QString& name, const TextStyle& style, const QColor& color,
                       QPointF at, qreal width, const QString& text) const
{
    drawing.addText(name, style, color, {at.x(), centredBaseline(style, at.y(), lineHeight(style))},
                    TextFit::elided(text, style, width, Qt::ElideRight));
    // The height is the same for any text, even an empty one, so cutting words never moves what
    // lies below.
    return lineHeight(style);
}

QString WidgetFace::written(Date date, Date now)
{
    if (DayCalendar::current().isSameDay(date, now))
        return TimeText::full(date);
    return Formats::current().formatSkeleton(date, QStringLiteral("EEE")) + QLatin1Char(' ') + TimeText::full(date);
}

QString WidgetFace::allDayLine(const QStringList& titles)
{
    // Five titles give the first two and "+3 more"; one or two are shown without a count, and an
    // empty list gives an empty text.
    QString text = titles.mid(0, 2).join(QStringLiteral(" · "));
    if (titles.size() > 2)
        text += QStringLiteral(" · +%1 more").arg(titles.size() - 2);
    return text;
}

QSizeF WidgetFace::capsuleSize(const WidgetDay::Action& action, bool full, qreal width) const
{
    if (full)
        return {width, 28};
    // The width is rounded up because capsule() takes the same 24 off again: words 57.3 wide give
    // 58 + 24 = 82, which leaves 58 for them. Without the rounding, a tiny error could cut the
    // words short.
    return {std::ceil(capsuleStyle().width(capsuleWords(action))) + 24, 24};
}

void WidgetFace::capsule(WidgetDrawing& drawing, const WidgetDay::Action& action, const Item& item, QRectF area) const
{
    const Sky::Phase phase = phaseAt(item.start);
    const QColor ink = qColor(palette().ink);
    // Either flag is enough. The pill then uses the ink alone, faint inside with a strong edge,
    // since it cannot count on the phase's colour to stand out.
    const bool monochrome = tinted || !fullColor;
    const QPainterPath pill = Shapes::capsule(area);
    if (monochrome) {
        QColor fill = ink;
        fill.setAlphaF(0.22f);
        QColor border = ink;
        border.setAlphaF(0.85f);
        drawing.addShape(QStringLiteral("capsule"), pill, fill, border);
    } else {
        drawing.addShape(QStringLiteral("capsule"), pill, qColor(phase));
    }
    const TextStyle style = capsuleStyle();
    const QString words = TextFit::elided(capsuleWords(action), style, area.width() - 24, Qt::ElideRight);
    const QPointF baseline(area.center().x() - style.width(words) / 2, centredBaseline(style, area.top(), area.height()));
    drawing.addText(QStringLiteral("capsule.words"), style, monochrome ? ink : inkOn(phase), baseline, words);
    link(drawing, area, WidgetLinks::forAction(action, item.id));
}

void WidgetFace::link(WidgetDrawing& drawing, const QRectF& area, const QString& url) const
{
    // In picture mode no link is recorded, and a URL that strict parsing rejects is dropped while
    // its text stays drawn. Areas are measured from the content's corner, so a point on the tile
    // needs the padding taken off before linkAt() can find it.
    if (!snapshot && QUrl(url, QUrl::StrictMode).isValid())
        drawing.links.append({area, url});
}
