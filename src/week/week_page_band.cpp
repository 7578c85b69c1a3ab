// The day headers and the all-day band of the week page.
#include "week/week_page.h"

#include "base/day_calendar.h"
#include "base/formats.h"
#include "reading/itinerary.h"
#include "ui/colors.h"
#include "ui/shapes.h"
#include "ui/text_style.h"
#include "week/all_day_chip.h"
#include "week/band_blend.h"
#include "week/clock_margin.h"
#include "week/day_slide.h"
#include "week/sliding.h"
#include "week/week_grid.h"
#include "week/week_paint.h"

#include <QPainter>
#include <QRegion>
#include <QScrollArea>

#include <cmath>

namespace {

// Turns the page's layout into two pixmaps, one for the day headers and one for the all-day band,
// and composes the whole page from them in paintEvent. The pictures are drawn without the fold
// column's width or the slide's shift; both are added when they are put on screen, so a moving
// slide needs no new text drawing. The target methods repeat the same geometry with both offsets
// added, in page coordinates, for clicks, tooltips and assistive technology. A change to a column
// inset or a row position must therefore be made in the painting and in the targets together.
constexpr double rowStep = 24;
constexpr double chipHeight = 20;
constexpr double cornerX = 28; // the corner words' centre, left of the first column
const QColor tripColor = QColor(63, 59, 209);

// Pictures have no slide, so they get the resting offset and the geometry below needs no separate
// case for them.
const DayOffset& offsetOf(const WeekPage::Inputs& in)
{
    return in.slide ? in.slide->offset() : DayOffset::still();
}

// The row of a band element: the centre's y in the band.
double rowY(int row)
{
    // Rows are 24 apart and chips 20 high, which leaves 4 between them: row 0 is centred at 14 and
    // covers 4 to 24, row 1 is centred at 38 and covers 28 to 48.
    return rowStep * row + 14;
}

// Today is tested first, so it keeps its full weekday even on the first of a month. Any other
// first of the month also names the month, which marks where a new one begins within the week.
QString headerText(Date day, WeekLayout::Kind kind)
{
    using Fields = Formats::DayFields;
    if (kind == WeekLayout::Kind::today)
        return Formats::current().day(day, Fields::fullWeekdayDay);
    const bool first = DayCalendar::current().components(day).day == 1;
    return Formats::current().day(day, first ? Fields::weekdayMonthDay : Fields::weekdayDay);
}

// Makes `pixmap` a picture of the size filled with paper, keeping its memory where it can.
void strip(QPixmap& pixmap, const QSizeF& size, qreal dpr, QColor paper)
{
    // The height is at least 1 because the band can be 0 high, and a pixmap without pixels is null
    // and cannot be painted on. Rounding up keeps a fractional last pixel: 28 points at a ratio of
    // 1.25 give 35 pixels, 28.5 give 36.
    const QSize pixels(int(std::ceil(size.width() * dpr)), int(std::ceil(std::max(1.0, size.height()) * dpr)));
    if (pixmap.size() != pixels || pixmap.devicePixelRatio() != dpr) {
        pixmap = QPixmap(pixels);
        pixmap.setDevicePixelRatio(dpr);
    }
    // A new pixmap starts with undefined content and a kept one still holds the last picture, so
    // both are filled before anything is drawn.
    pixmap.fill(paper);
}

} // namespace

void WeekPage::renderStrips()
{
    // Keeps the ratio the strips were last drawn at, which paintEvent may have set from its
    // painter. A null pixmap would report 1, so the first call asks the widget instead.
    renderStrips(headerStrip_.isNull() ? devicePixelRatioF() : headerStrip_.devicePixelRatio());
}

void WeekPage::renderStrips(qreal dpr)
{
    const WeekLayout& l = *layout_;
    const Palette pal = look();
    // While days slide the strip can be wider than the page; at other times the page's width is
    // the lower bound.
    const double w = std::max(l.stripWidth, l.width);
    strip(headerStrip_, QSizeF(w, headerHeight), dpr, qColor(pal.paper));
    {
        QPainter painter(&headerStrip_);
        painter.setRenderHint(QPainter::Antialiasing);
        paintHeaderStrip(painter, pal);
    }
    strip(bandStrip_, QSizeF(w, l.bandHeight()), dpr, qColor(pal.paper));
    QPainter painter(&bandStrip_);
    painter.setRenderHint(QPainter::Antialiasing);
    paintBandStrip(painter, pal);
}

void WeekPage::paintHeaderStrip(QPainter& painter, const Palette& pal) const
{
    const WeekLayout& l = *layout_;
    const Sky::Phase phase = WeekPaint::phase(inputs_.now);
    const QColor accent = qColor(phase.accent(pal));
    for (int i = 0; i < l.days.size(); ++i) {
        const auto& c = l.columns[i];
        const Date day = l.days[i];
        const WeekLayout::Kind kind = WeekLayout::kind(day, l.now);
        // The text starts 12 inside its column and ends at the column's edge: a column 100 wide
        // leaves 88. Today's dot and its gap take 9 of those, so its text gets 79.
        const double width = std::max(0.0, c.w - 12);
        const double x = l.axis + c.x + 12;
        if (kind == WeekLayout::Kind::today) {
            const TextStyle style = TextStyle::system(13, QFont::DemiBold).tabular();
            painter.setPen(Qt::NoPen);
            painter.setBrush(accent);
            painter.drawEllipse(QPointF(x + 2.5, 14), 2.5, 2.5);
            WeekPaint::line(painter, style, accent, QPointF(x + 9, 14 - style.height() / 2), width - 9,
                            headerText(day, kind));
            continue;
        }
        const int weekday = DayCalendar::current().weekday(day);
        // Weekend and past days share the quiet ink, while the weight depends on the kind alone. A
        // Saturday that is tomorrow is thus drawn in medium weight but quiet.
        const bool weekend = weekday == 1 || weekday == 7;
        const TextStyle style = TextStyle::system(13, kind == WeekLayout::Kind::tomorrow ? QFont::Medium : QFont::Normal)
                                    .tabular();
        const QColor ink = kind == WeekLayout::Kind::past || weekend ? qColor(pal.quiet) : qColor(pal.ink);
        WeekPaint::line(painter, style, ink, QPointF(x, 14 - style.height() / 2), width, headerText(day, kind));
    }
}

void WeekPage::paintBandStrip(QPainter& painter, const Palette& pal) const
{
    const WeekLayout& l = *layout_;
    // Trips share row 0, so when there are any, every bar moves down by one. A bar in row 1 is
    // then centred at 62 instead of 38. bandTargets uses the same shift.
    const int t = l.trips.isEmpty() ? 0 : 1;
    const QColor paper = qColor(pal.paper);
    const auto span = [&l](int first, int last) {
        const double left = l.axis + l.columns[first].x + 4;
        const double right = l.axis + l.columns[last].x + l.columns[last].w - 4;
        return std::pair(left, right);
    };
    for (const WeekLayout::Trip& trip : l.trips) {
        const auto [left, right] = span(trip.first, trip.last);
        const QRectF r = WeekPaint::centred((left + right) / 2, rowY(0), std::max(0.0, right - left), chipHeight);
        painter.fillPath(Shapes::continuousRect(r, 6), WeekPaint::over(paper, tripColor, pal.isNight ? 0.2 : 0.085));
        QString text = trip.place.name;
        // The sign is written by hand and the hours come from the absolute value, so a negative
        // difference gets a true minus sign rather than a hyphen. A difference of 0 reads as plus.
        if (trip.arriving)
            text += QStringLiteral(" ") + (trip.minutes >= 0 ? QStringLiteral("+") : QStringLiteral("−"))
                + Itinerary::hours(std::abs(trip.minutes)) + QStringLiteral("h");
        const TextStyle style = TextStyle::system(12).italic();
        WeekPaint::line(painter, style, qColor(pal.quiet), QPointF(r.left() + 8, r.center().y() - style.height() / 2),
                        r.width() - 16, text);
    }
    const auto focus = this->focus();
    for (const WeekLayout::Bar& bar : l.bars) {
        // Rows past the shown count get no chip here and no target in bandTargets, so a hidden bar
        // cannot be clicked.
        if (bar.row >= l.bandRows)
            continue;
        const auto [left, right] = span(bar.first, bar.last);
        const CalendarShape shape = inputs_.shape(bar.event);
        AllDayChip chip { bar.event, bar.before, bar.after, shape, inputs_.now, {} };
        // The bar's identity is also its target's id, which is how the hovered cell finds its
        // chip. The hover look is part of the picture, so it changes only when the strips are
        // rendered again.
        chip.hover = hoverCell_ == bar.identity();
        chip.opacity = focus && *focus != shape ? 0.22 : 1;
        chip.paint(painter, WeekPaint::centred((left + right) / 2, rowY(bar.row + t), std::max(0.0, right - left), chipHeight),
                   pal);
    }
    const TextStyle word = TextStyle::system(11);
    for (const auto& [day, count] : l.overflow) {
        const auto& c = l.columns[day];
        // The count takes the band's second bar row, centred at 38, or at 62 below a trip row. It
        // is filled with paper first, so nothing drawn earlier in that place shows through.
        const QRectF r = WeekPaint::centred(l.axis + c.x + c.w / 2, rowY(1 + t), std::max(0.0, c.w - 8), chipHeight);
        painter.fillPath(Shapes::continuousRect(r, 6), paper);
        painter.setPen(QPen(WeekPaint::over(paper, qColor(pal.ink), 0.1), 1));
        painter.setBrush(Qt::NoBrush);
        // Moving the path in by half a point keeps the one-point stroke inside the rectangle; the
        // radius shrinks by the same half to stay parallel to the fill.
        painter.drawPath(Shapes::continuousRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 5.5));
        const QString text = QStringLiteral("+%1").arg(count);
        painter.setPen(qColor(pal.quiet));
        word.draw(painter, QPointF(r.center().x() - word.width(text) / 2, r.center().y() - word.height() / 2 + word.ascent()),
                  text);
    }
}

QList<WeekPage::Target> WeekPage::headerTargets() const
{
    const WeekLayout& l = *layout_;
    const Sliding s { offsetOf(inputs_), inputs_.slide != nullptr, l.lead, l.width, l.axis };
    QList<Target> targets;
    for (int i = 0; i < l.days.size(); ++i) {
        const auto& c = l.columns[i];
        Target t;
        t.id = QStringLiteral("day%1").arg(l.dayKey(i));
        // The shift makes the header's rectangle follow its day during a slide. The clock corner's
        // targets below get only the fold's width, because the hour margin stays where it is.
        t.rect = QRectF(foldWidth_ + s.shift() + l.axis + c.x, 0, c.w, headerHeight);
        t.label = headerText(l.days[i], WeekLayout::kind(l.days[i], l.now));
        t.role = QAccessible::ColumnHeader;
        targets.append(t);
    }
    const ClockCorner corner { l, look(), clockFocus_.dayKey() };
    targets.append({ QStringLiteral("zone"), corner.mainRect().translated(foldWidth_, 0), {}, QAccessible::StaticText,
                     corner.mainHelp() });
    if (l.second)
        targets.append({ QStringLiteral("second"), corner.secondRect().translated(foldWidth_, 0), {},
                         QAccessible::StaticText, corner.secondHelp() });
    return targets;
}

QList<WeekPage::Target> WeekPage::bandTargets()
{
    const WeekLayout& l = *layout_;
    const Sliding s { offsetOf(inputs_), inputs_.slide != nullptr, l.lead, l.width, l.axis };
    const int t = l.trips.isEmpty() ? 0 : 1;
    const QPointF origin(foldWidth_ + s.shift(), headerHeight);
    const auto span = [&](int first, int last, int row) {
        const double left = l.axis + l.columns[first].x + 4;
        const double right = l.axis + l.columns[last].x + l.columns[last].w - 4;
        return WeekPaint::centred((left + right) / 2, rowY(row), std::max(0.0, right - left), chipHeight).translated(origin);
    };
    QList<Target> targets;
    for (const WeekLayout::Trip& trip : l.trips) {
        // The date is copied into the click, so the click does not depend on the layout, which a
        // later evaluation replaces.
        const Date first = l.days[trip.first];
        targets.append({ QStringLiteral("trip%1").arg(trip.identity()), span(trip.first, trip.last, 0), trip.place.name,
                         QAccessible::Button, QStringLiteral("What this trip changes"),
                         [this, first] { inputs_.onTrip(first); } });
    }
    for (const WeekLayout::Bar& bar : l.bars) {
        if (bar.row >= l.bandRows)
            continue;
        const AllDayChip chip { bar.event, bar.before, bar.after, inputs_.shape(bar.event), inputs_.now, {} };
        Target target { bar.identity(), span(bar.first, bar.last, bar.row + t), chip.spoken(), QAccessible::Button,
                        chip.tooltip() };
        target.event = bar.event;
        target.act = inputs_.action(bar.event);
        // The event, rectangle and id are captured by value because the bar belongs to the layout
        // and the target is a local. The rectangle is the one at the moment the targets were
        // built, so targets kept through a slide would open the detail beside an old place.
        target.click = [this, e = bar.event, r = target.rect, id = target.id] {
            openDetail(e, globalRect(r), Popover::Edge::bottom, EventDetail::Mode::view, id);
        };
        targets.append(target);
    }
    for (const auto& [day, count] : l.overflow) {
        const auto& c = l.columns[day];
        const QRectF r = WeekPaint::centred(l.axis + c.x + c.w / 2, rowY(1 + t), std::max(0.0, c.w - 8), chipHeight);
        targets.append({ QStringLiteral("over%1").arg(l.dayKey(day)), r.translated(origin), QStringLiteral("+%1").arg(count),
                         QAccessible::Button, QStringLiteral("Show every all-day row"),
                         [this] { setBand(true); } });
    }
    if (l.bandRows >= 1) {
        // Two rows or fewer leave nothing to fold away, so the words are then plain text without a
        // click. From three rows on they switch the band between its two states.
        const bool toggles = l.bandNeeded >= 3;
        Target all { QStringLiteral("allday"), WeekPaint::centred(foldWidth_ + l.axis - cornerX, headerHeight + rowY(t), 40, 16),
                     QStringLiteral("All day"), toggles ? QAccessible::Button : QAccessible::StaticText };
        if (toggles) {
            all.tooltip = bandExpanded_ ? QStringLiteral("Show fewer all-day rows") : QStringLiteral("Show every all-day row");
            all.click = [this] { setBand(!bandExpanded_); };
        }
        targets.append(all);
        // The second word sits on the last row shown: with 5 rows and no trips that is row 4,
        // centred at 28 + 110 = 138 on the page. Like the first word it ignores the slide's shift.
        if (l.bandNeeded > 2 && bandExpanded_)
            targets.append({ QStringLiteral("fewer"),
                             WeekPaint::centred(foldWidth_ + l.axis - cornerX, headerHeight + rowY(l.bandRows + t - 1), 40, 16),
                             QStringLiteral("Fewer"), QAccessible::Button, QStringLiteral("Show fewer all-day rows"),
                             [this] { setBand(false); } });
    }
    return targets;
}

void WeekPage::paintBandCorner(QPainter& painter, const Palette& pal)
{
    const TextStyle style = TextStyle::system(11);
    // Taking the words from the targets keeps the painted text and the clickable area in one
    // place. The rectangles are 40 wide around a centre 28 left of the first column, so the text
    // ends 8 before it.
    for (const Target& t : bandTargets()) {
        if (t.id != u"allday" && t.id != u"fewer")
            continue;
        WeekPaint::lineRight(painter, style, qColor(pal.quiet), t.rect.right(), t.rect.center().y() - style.height() / 2,
                             t.rect.width(), t.label);
    }
}

void WeekPage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The painter may have another scale than the strips, for instance when the page is rendered
    // into an image. They are redrawn at its scale before use, or their text would be resampled.
    if (const qreal dpr = WeekPaint::scaleOf(painter); headerStrip_.devicePixelRatio() != dpr)
        renderStrips(dpr);
    const Palette pal = look();
    const WeekLayout& l = *layout_;
    // The grid paints every pixel it shows, so the paper goes only where it is not.
    const QRect gridShown = QRect(grid_->mapTo(this, QPoint()), grid_->size())
        & (inputs_.scrollable ? QRect(scroll_->viewport()->mapTo(this, QPoint()), scroll_->viewport()->size()) : rect());
    for (const QRect& r : QRegion(rect()) - gridShown)
        painter.fillRect(r, qColor(pal.paper));
    if (foldWidth_ > 0 && inputs_.fold)
        paintFold(painter, pal);
    const QColor rule = WeekPaint::over(qColor(pal.paper), qColor(pal.ink), 0.08);
    painter.save();
    painter.translate(foldWidth_, 0);
    const Sliding s { offsetOf(inputs_), inputs_.slide != nullptr, l.lead, l.width, l.axis };
    s.draw(painter, headerStrip_);
    painter.setRenderHint(QPainter::Antialiasing);
    // The corner comes after the header strip, so it lies on top of whatever the strip drew in the
    // same place.
    ClockCorner { l, pal, clockFocus_.dayKey(), clockFocus_.was(), clockRoll() }.paint(painter);
    painter.fillRect(QRectF(0, headerHeight - 1, l.width, 1), rule);
    const double band = bandShown();
    if (band > 0) {
        painter.save();
        // The strip already has the band's final height while the shown height is still on its
        // way. The clip reveals only that much: at 60 of 100, the top 60 are seen and the rule
        // lies at 28 + 60 - 1 = 87.
        painter.setClipRect(QRectF(0, headerHeight, l.width, band));
        s.draw(painter, bandStrip_, headerHeight);
        painter.restore();
        painter.fillRect(QRectF(0, headerHeight + band - 1, l.width, 1), rule);
    }
    // What follows works in page coordinates, with the fold's width already included, so the
    // translation has to be undone first.
    painter.restore();
    bandBlend_->paintLeaving(painter, headerHeight + band);
    paintBandCorner(painter, pal);
    paintLegend(painter, pal);
}
