/*
 * Draws the timed part of the week and turns mouse input on it into clicks, drags and popovers.
 * Hit tests and cell rectangles use content coordinates, the layer's own, and toContent and
 * fromContent cross between these and the widget's as the days slide. Painting goes through a
 * cached picture filled day by day; invalidate() marks it stale and empties the small caches, so
 * it has to follow a change in what the cells show. A press is held until release and becomes a
 * drag only past a distance; otherwise click() acts on what was pressed.
 */
#include "week/week_grid.h"

#include "base/system_zone.h"
#include "core/lens.h"
#include "core/time_text.h"
#include "core/titles.h"
#include "ui/colors.h"
#include "ui/shapes.h"
#include "ui/text_style.h"
#include "week/clock_margin.h"
#include "week/day_slide.h"
#include "week/drag_ghost.h"
#include "week/edge_chip.h"
#include "week/event_accessibility.h"
#include "week/more_chip.h"
#include "week/sliding.h"
#include "week/week_gesture.h"
#include "week/week_ground.h"
#include "week/week_paint.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace {

constexpr double topStrip = 5;
constexpr double bottomStrip = 7;
constexpr double topStripFrom = 30; // shorter blocks resize from the bottom only

double roundHalfAway(double v)
{
    return std::round(v);
}

const DayOffset& offsetOf(const WeekPage& page)
{
    return page.inputs().slide ? page.inputs().slide->offset() : DayOffset::still();
}

} // namespace

WeekGrid::WeekGrid(WeekPage& page)
    : QWidget(&page)
    , page_(page)
{
    PaintedCells::install();
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // A click on a ground opens its detail only once the double-click interval has passed, because
    // a second click within it makes an event there instead.
    groundClick_.setSingleShot(true);
    groundClick_.setInterval(QApplication::doubleClickInterval());
    connect(&groundClick_, &QTimer::timeout, this, [this] {
        if (auto hit = std::exchange(clickedGround_, std::nullopt))
            open(*hit, EventDetail::Mode::view);
    });
}

void WeekGrid::updateMargin()
{
    update(QRectF(0, 0, L().axis, height()).toAlignedRect());
}

// Needed after a change in what the cells show: update() alone would draw the old layer again. The
// computer's zone and each day's kind are worked out here once, and the answers on movable events
// are dropped to be asked for anew.
void WeekGrid::invalidate()
{
    stale_ = true;
    here_ = SystemZone::current();
    kinds_.clear();
    for (const Date day : L().days)
        kinds_.append(WeekLayout::kind(day, L().now));
    movable_.clear();
    update();
}

bool WeekGrid::slides() const
{
    return page_.inputs().slide != nullptr;
}

// The 16 pixels are 8 above the first hour's rule and 8 below the last one's. From 7 to 23 at 48
// pixels an hour, that is 16 * 48 + 16 = 784.
double WeekGrid::gridHeight() const
{
    return (L().endHour - L().startHour) * L().hourHeight + 16;
}

// Only x moves, as a slide goes sideways. With a shift of -200, widget x 300 is content x 500.
QPointF WeekGrid::toContent(QPointF widget) const
{
    const Sliding s { offsetOf(page_), slides(), L().lead, L().width, L().axis };
    return { widget.x() - s.shift(), widget.y() };
}

QPointF WeekGrid::fromContent(QPointF content) const
{
    const Sliding s { offsetOf(page_), slides(), L().lead, L().width, L().axis };
    return { content.x() + s.shift(), content.y() };
}

QRect WeekGrid::globalRect(const QRectF& content) const
{
    const QRect local = content.translated(fromContent(QPointF()) ).toAlignedRect();
    return { mapToGlobal(local.topLeft()), local.size() };
}

// Remembers the answer by event id until the next invalidate(), since hit tests and the cursor ask
// again and again while the pointer moves.
bool WeekGrid::movable(const CalEvent& event) const
{
    auto found = movable_.constFind(event->id);
    if (found == movable_.cend())
        found = movable_.insert(event->id, !page_.inputs().moveBlocker(event).has_value());
    return *found;
}

// Adds up three origins: the axis, the day's column in the strip and the item within its column. A
// negative width, as a very narrow column may give, becomes zero.
QRectF WeekGrid::itemRect(int item) const
{
    const WeekLayout::Item& it = L().items[item];
    const auto& c = L().columns[it.day];
    return { L().axis + c.x + it.x, it.y, std::max(0.0, it.w), it.h };
}

// Inset half a pixel on either side and 1.5 pixels taller than the layout says; the wash in
// paintGroundLayer leaves out the same extra height.
QRectF WeekGrid::groundRect(int index) const
{
    const WeekLayout::Ground& g = L().grounds[index];
    const auto& c = L().columns[g.day];
    return { L().axis + c.x + 0.5, g.y, std::max(0.0, c.w - 1), g.h + 1.5 };
}

QRectF WeekGrid::moreRect(int index) const
{
    const WeekLayout::More& m = L().mores[index];
    const auto& c = L().columns[m.day];
    return { L().axis + c.x + m.x, m.y, std::max(0.0, m.w), m.h };
}

// Built afresh from the layout and the page for each use, so painting, clicks and accessibility
// judge a block by the same state.
WeekBlock WeekGrid::block(int item) const
{
    const WeekLayout& l = L();
    const WeekLayout::Item& it = l.items[item];
    const auto& c = l.columns[it.day];
    const WeekPage::Inputs& in = page_.inputs();
    WeekBlock b;
    b.event = it.event;
    b.width = std::max(0.0, it.w);
    b.height = it.h;
    b.kind = it.day < kinds_.size() ? kinds_[it.day] : WeekLayout::kind(l.days[it.day], l.now);
    b.gone = c.gone;
    b.now = in.now;
    b.isNext = l.nextID && *l.nextID == it.event->id;
    b.shape = in.shape(it.event);
    b.action = in.action(it.event);
    // The arrow changes side when the column's centre lies past 60% of the grid beside the axis.
    // With width 1060 and axis 60 the limit is 600, so a column from 560 to 700, centre 630, gets
    // a leading arrow.
    b.arrowLeading = c.x + c.w / 2 > (l.width - l.axis) * 0.6;
    b.usual = it.usual;
    b.named = it.named;
    if (in.rhythm)
        b.clean = Titles::clean(it.event->title);
    const QTimeZone zone = l.zones.value(it.day);
    const QDateTime at = it.event->start.toQDateTime();
    // Zones are compared by their offset at the event's start, not by name, so two zones showing
    // the same clock then count as one. In summer and winter the answer may differ.
    if (zone.isValid() && zone.offsetFromUtc(at) != here_.offsetFromUtc(at))
        b.zone = zone;
    b.dimmed = page_.isDragged(it.event);
    const auto focus = page_.focus();
    b.faded = focus && *focus != b.shape;
    const QString id = it.identity();
    b.hover = hover_ == id;
    b.open = page_.openCell() == id;
    return b;
}

WeekGround WeekGrid::ground(int index) const
{
    const WeekLayout::Ground& g = L().grounds[index];
    const WeekPage::Inputs& in = page_.inputs();
    WeekGround cell { g, L().columns[g.day].w - 1, in.now, in.shape(g.event), in.action(g.event) };
    const auto focus = page_.focus();
    cell.faded = focus && *focus != cell.shape;
    cell.hover = hover_ == g.identity();
    cell.open = page_.openCell() == g.identity();
    return cell;
}

QString WeekGrid::freeLabel(const WeekLayout::Free& free)
{
    return TimeText::minutes(int(free.to - free.from)) + QStringLiteral(" free");
}

// Searches in the reverse of the painting order, chips first and grounds last, and each list from
// its end, so the cell drawn on top wins. Empty grid gives index -1, which must not be used to
// look up a cell; its day is the one at that x.
WeekPage::GridHit WeekGrid::hitAt(QPointF p) const
{
    using Part = WeekPage::GridHit::Part;
    const WeekLayout& l = L();
    const double h = gridHeight();
    for (int i = int(l.chips.size()) - 1; i >= 0; --i) {
        const auto& chip = l.chips[i];
        const auto& c = l.columns[chip.day];
        if (EdgeChip { chip, l.axis + c.x, c.w, h }.frame().contains(p))
            return { Part::chip, chip.day, i };
    }
    for (int i = int(l.mores.size()) - 1; i >= 0; --i) {
        if (moreRect(i).contains(p))
            return { Part::more, l.mores[i].day, i };
    }
    for (int i = int(l.items.size()) - 1; i >= 0; --i) {
        const QRectF r = itemRect(i);
        if (!r.contains(p))
            continue;
        const WeekLayout::Item& it = l.items[i];
        Part part = Part::block;
        // Only movable blocks have resize strips, so a fixed one answers as a plain block all
        // over. A block 30 high resizes at the top above 5 and at the bottom below 23; one 20 high
        // has only the bottom strip, below 13.
        if (movable(it.event)) {
            if (r.height() >= topStripFrom && p.y() < r.top() + topStrip)
                part = Part::top;
            else if (p.y() > r.bottom() - bottomStrip)
                part = Part::bottom;
        }
        return { part, it.day, i };
    }
    for (int i = int(l.grounds.size()) - 1; i >= 0; --i) {
        if (groundRect(i).contains(p))
            return { Part::ground, l.grounds[i].day, i };
    }
    return { Part::empty, l.dayAtX(p.x()), -1 };
}

QString WeekGrid::cellId(const WeekPage::GridHit& hit) const
{
    using Part = WeekPage::GridHit::Part;
    switch (hit.part) {
    case Part::block:
    case Part::top:
    case Part::bottom: return L().items[hit.index].identity();
    case Part::ground: return L().grounds[hit.index].identity();
    case Part::more: return L().mores[hit.index].identity();
    case Part::chip: return L().chips[hit.index].identity();
    case Part::empty: break;
    }
    return {};
}

Popover::Edge WeekGrid::edgeOf(const WeekPage::GridHit& hit) const
{
    const bool block = hit.part == WeekPage::GridHit::Part::block || hit.part == WeekPage::GridHit::Part::top
        || hit.part == WeekPage::GridHit::Part::bottom;
    if (block && this->block(hit.index).arrowLeading)
        return Popover::Edge::leading;
    return Popover::Edge::trailing;
}

// Painting ----------------------------------------------------------------------------------

void WeekGrid::paintHourRules(QPainter& painter, const Palette& pal) const
{
    const WeekLayout& l = L();
    const QColor ink = qColor(pal.ink);
    const double from = l.axis;
    const double to = std::max(l.stripWidth, l.width);
    for (int h = l.startHour; h <= l.endHour; ++h)
        painter.fillRect(QRectF(from, roundHalfAway((h - l.startHour) * l.hourHeight + 8), to - from, 1),
                         WeekPaint::faded(ink, 0.07));
    if (l.hourHeight < 40)
        return;
    for (int h = l.startHour; h < l.endHour; ++h)
        painter.fillRect(QRectF(from, roundHalfAway((h - l.startHour + 0.5) * l.hourHeight + 8), to - from, 1),
                         WeekPaint::faded(ink, 0.03));
}

void WeekGrid::paintFree(QPainter& painter, const Palette& pal, const Sky::Phase& phase, Days days) const
{
    const WeekLayout& l = L();
    const bool routine = page_.inputs().rhythm.has_value();
    for (const WeekLayout::Free& f : l.free) {
        if (!days.near(f.day))
            continue;
        const auto& c = l.columns[f.day];
        const double top = l.y(f.from) + 2;
        const double h = std::max(0.0, l.y(f.to) - 2 - top);
        const QRectF box(l.axis + c.x + 4, top, std::max(0.0, c.w - 8), h);
        if (!routine) {
            QPen pen(WeekPaint::faded(qColor(phase), f.faint ? 0.25 : 0.45), 1.2, Qt::CustomDashLine, Qt::FlatCap,
                     Qt::MiterJoin);
            // Qt counts dashes in pen widths, so dividing by 1.2 gives dashes of 4 pixels and gaps
            // of 3.
            pen.setDashPattern({ 4 / 1.2, 3 / 1.2 });
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
            painter.drawPath(Shapes::continuousRect(box.adjusted(0.6, 0.6, -0.6, -0.6), 7.4));
        }
        // Each box loses 2 pixels at either end, so a gap of 25 pixels leaves 21 and shows no
        // label.
        if (h < 22)
            continue;
        const TextStyle style = TextStyle::system(f.faint ? 12 : 13).italic();
        const QColor accent = WeekPaint::faded(qColor(phase.accent(pal)), f.faint ? 0.7 : 1);
        WeekPaint::line(painter, style, accent, box.topLeft() + QPointF(8, h >= 34 ? 4 : 2), box.width() - 16,
                        freeLabel(f));
    }
}

void WeekGrid::paintGroundLayer(QPainter& painter, const Palette& pal, const Sky::Phase& phase, Days days) const
{
    const WeekLayout& l = L();
    const double H = gridHeight();
    // Today's wash first, as one opaque colour on the paper, so that nothing translucent and
    // large is filled; the rules go over it.
    if (l.todayIndex && days.near(*l.todayIndex)) {
        const int t = *l.todayIndex;
        const auto& c = l.columns[t];
        QPainterPath wash;
        // Odd-even filling makes each ground of the day a hole in the wash, so a ground is painted
        // on bare paper and not on the tint.
        wash.setFillRule(Qt::OddEvenFill);
        wash.addRect(QRectF(l.axis + c.x, 0, c.w, H));
        for (const WeekLayout::Ground& g : l.grounds) {
            if (g.day == t)
                wash.addRect(QRectF(l.axis + c.x, g.y, c.w, g.h + 1.5));
        }
        painter.fillPath(wash, WeekPaint::over(qColor(pal.paper), qColor(phase), pal.isNight ? 0.07 : 0.04));
    }
    paintHourRules(painter, pal);
    const QColor rule = WeekPaint::faded(qColor(pal.ink), 0.06);
    for (int d = 0; d < l.columns.size(); ++d) {
        if (days.near(d))
            WeekPaint::fillTall(painter, QRectF(roundHalfAway(l.axis + l.columns[d].x), 0, 1, H), rule);
    }
    paintFree(painter, pal, phase, days);
    for (int i = 0; i < l.grounds.size(); ++i) {
        if (days.near(l.grounds[i].day))
            ground(i).paint(painter, groundRect(i).topLeft(), pal);
    }
}

void WeekGrid::paintBlockLayer(QPainter& painter, const Palette& pal, const Sky::Phase& phase, Days days) const
{
    const WeekLayout& l = L();
    // The bar is painted before the blocks, so a running event lies over it. Its dot is centred on
    // the day's left edge and reaches 3.5 pixels into the day before, which is why that day's run
    // has to paint it as well.
    if (l.todayIndex && days.near(*l.todayIndex) && l.nowMinute >= l.startHour * 60 && l.nowMinute <= l.endHour * 60) {
        const auto& c = l.columns[*l.todayIndex];
        const double y = l.y(l.nowMinute);
        const QColor mark = pal.isNight ? qColor(phase.accent(true)) : qColor(phase);
        painter.fillRect(QRectF(l.axis + c.x, y - 1, c.w, 2), mark);
        painter.setPen(Qt::NoPen);
        painter.setBrush(mark);
        painter.drawEllipse(QPointF(l.axis + c.x, y), 3.5, 3.5);
    }
    for (int i = 0; i < l.items.size(); ++i) {
        if (days.near(l.items[i].day))
            block(i).paint(painter, itemRect(i).topLeft(), pal);
    }
    for (int i = 0; i < l.mores.size(); ++i) {
        if (days.near(l.mores[i].day))
            MoreChip { int(l.mores[i].events.size()) }.paint(painter, moreRect(i), pal);
    }
    const auto focus = page_.focus();
    const double H = gridHeight();
    for (const WeekLayout::Chip& chip : l.chips) {
        if (!days.near(chip.day))
            continue;
        const auto& c = l.columns[chip.day];
        const CalendarShape shape = page_.inputs().shape(chip.event);
        EdgeChip { chip, l.axis + c.x, c.w, H, shape, focus && *focus != shape }.paint(painter, pal);
    }
}

// Shared by the dashed line and the time labels, so they show and vanish together: only when today
// is among the visible days and the time lies within the shown hours.
bool WeekGrid::showsNowRule() const
{
    const WeekLayout& l = L();
    return l.todayIndex && l.visible.contains(*l.todayIndex) && l.nowMinute >= l.startHour * 60
        && l.nowMinute <= l.endHour * 60;
}

// Runs the full width of the layer; paintDays clips it to the days in hand, so a line painted in
// several runs is never laid over itself. It starts from the axis in each run, so the dashes meet
// at the seams.
void WeekGrid::paintNowLine(QPainter& painter, const Sky::Phase& phase) const
{
    const WeekLayout& l = L();
    if (!showsNowRule())
        return;
    const double y = l.y(l.nowMinute);
    QPen pen(WeekPaint::faded(qColor(phase), 0.35), 1, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setDashPattern({ 2, 4 });
    painter.setPen(pen);
    painter.drawLine(QPointF(l.axis, y), QPointF(std::max(l.stripWidth, l.width), y));
}

// Painted on the widget over the layer, without the slide's shift, so the times stay in the margin
// while the days move.
void WeekGrid::paintNowTimes(QPainter& painter, const Palette& pal, const Sky::Phase& phase) const
{
    const WeekLayout& l = L();
    if (!showsNowRule())
        return;
    const double y = l.y(l.nowMinute);
    const Date now = page_.inputs().now;
    const TextStyle main = TextStyle::system(11, QFont::DemiBold).tabular();
    const QString time = TimeText::brief(now, l.zones.value(*l.todayIndex));
    const double w = main.width(time) + 4;
    const QRectF back(l.axis - 4 - w, y - main.height() / 2, w, main.height());
    painter.fillRect(back, qColor(pal.paper));
    WeekPaint::line(painter, main, qColor(phase.accent(pal)), back.topLeft() + QPointF(2, 0), w, time);
    if (!l.second)
        return;
    const TextStyle second = TextStyle::system(11).tabular();
    const QString other = TimeText::brief(now, l.second->zone);
    const double sw = second.width(other);
    const QRectF room(ClockMargin::secondWidth() - sw, y - second.height() / 2, sw, second.height());
    painter.fillRect(room, qColor(pal.paper));
    WeekPaint::line(painter, second, WeekPaint::faded(qColor(phase.accent(pal)), 0.75), room.topLeft(), sw, other);
}

// Everything that moves with the days, in one opaque picture, back to front: the grounds and
// their rules, the now line, the blocks and chips. A slide step only moves the picture. A day is
// painted once it first shows, so a slide's strip of three weeks costs what its visible days do.
void WeekGrid::prepareLayer(qreal dpr)
{
    // paintAll calls this only when the layer is stale or the scale differs, so a change of size
    // takes effect after invalidate().
    const WeekLayout& l = L();
    const QSize size(int(std::ceil(std::max(l.stripWidth, l.width) * dpr)), int(std::ceil(gridHeight() * dpr)));
    // A slide switches between the week's size and the strip's and back, so the picture of
    // the other size is kept for the next switch rather than made again.
    if (layer_.size() != size || layer_.devicePixelRatio() != dpr) {
        std::swap(layer_, spare_);
        if (layer_.size() != size || layer_.devicePixelRatio() != dpr) {
            layer_ = QPixmap(size);
            layer_.setDevicePixelRatio(dpr);
        }
    }
    // The pixmap isn't cleared: each day is filled with paper when it's painted, and until then
    // its flag is false.
    paintedDays_ = QList<bool>(l.days.size(), false);
    stale_ = false;
}

// Where day `day` begins in the layer, on a device pixel, so that neighbouring runs of days
// share no pixel; the first day begins at the layer's edge and the end at its other edge.
double WeekGrid::dayEdge(int day) const
{
    const WeekLayout& l = L();
    const qreal dpr = layer_.devicePixelRatio();
    if (day <= 0)
        return 0;
    if (day >= l.columns.size())
        return layer_.width() / dpr;
    // At a scale of 1.5, a column starting at 160.3 falls on device pixel 240.45, which rounds to
    // 240, or 160 in the layer.
    return std::round((l.axis + l.columns[day].x) * dpr) / dpr;
}

// Paints the days not yet painted that a part of the layer (in its own coordinates) shows.
void WeekGrid::paintVisibleDays(const QRectF& content)
{
    // Neighbouring unpainted days are painted as one run, its end exclusive. With days 7 to 13
    // showing and 8 to 10 already painted, the runs are { 7, 8 } and { 11, 14 }.
    int day = 0;
    while (day < paintedDays_.size()) {
        const bool shows = dayEdge(day) < content.right() && dayEdge(day + 1) > content.left();
        if (!shows || paintedDays_[day]) {
            ++day;
            continue;
        }
        Days run { day, day };
        while (run.to < paintedDays_.size() && !paintedDays_[run.to] && dayEdge(run.to) < content.right())
            paintedDays_[run.to++] = true;
        paintDays(run);
        day = run.to;
    }
}

// Paints the layer between the days' edges as the whole layer would be painted there: every
// cell that may reach over (those of the days and of a day either side) in the same order.
void WeekGrid::paintDays(Days days)
{
    const Palette pal = page_.look();
    const Sky::Phase phase = WeekPaint::phase(page_.inputs().now);
    const QRectF area(dayEdge(days.from), 0, dayEdge(days.to) - dayEdge(days.from), gridHeight());
    QPainter painter(&layer_);
    // Cells of the days either side are drawn too, and without the clip their translucent parts
    // would be laid a second time over days already painted.
    painter.setClipRect(area);
    // A new pixmap holds undefined pixels and a kept one an old picture, so paper has to cover
    // them first.
    painter.fillRect(area, qColor(pal.paper));
    painter.setRenderHint(QPainter::Antialiasing);
    paintGroundLayer(painter, pal, phase, days);
    paintNowLine(painter, phase);
    paintBlockLayer(painter, pal, phase, days);
}

void WeekGrid::paintAll(QPainter& painter)
{
    // Pictures paint at their own scale, so the layer follows the pixels painted on.
    const qreal dpr = WeekPaint::scaleOf(painter);
    if (stale_ || layer_.devicePixelRatio() != dpr)
        prepareLayer(dpr);
    const WeekLayout& l = L();
    const Palette pal = page_.look();
    const Sky::Phase phase = WeekPaint::phase(page_.inputs().now);
    const Sliding sliding { offsetOf(page_), slides(), l.lead, l.width, l.axis };
    const double H = gridHeight();
    const QRectF window = sliding.window(H);
    // The window is in widget coordinates and the layer in content ones, hence the shift back.
    // This has to come before the layer is drawn, or a day that just slid into view would show
    // unpainted pixels.
    paintVisibleDays(window.translated(-sliding.shift(), 0));
    if (window.left() > 0)
        painter.fillRect(QRectF(0, 0, window.left(), H), qColor(pal.paper));
    sliding.draw(painter, layer_);
    painter.setRenderHint(QPainter::Antialiasing);
    // A running drag goes before a pending one. The ghost is painted on the widget, not into the
    // layer, so moving it alone needs no day painted anew.
    const std::optional<WeekDrag>& shown = page_.drag() ? page_.drag() : page_.pending();
    if (shown) {
        painter.save();
        painter.setClipRect(window);
        painter.translate(sliding.shift(), 0);
        DragGhost { *shown, l, !page_.drag() && page_.pending() }.paint(painter, pal);
        painter.restore();
    }
    painter.fillRect(QRectF(l.width - 1, 0, 1, H), WeekPaint::over(qColor(pal.paper), qColor(pal.ink), 0.06));
    paintNowTimes(painter, pal, phase);
    const ClockFocus& focus = page_.clockFocus();
    ClockMargin { l, pal, focus.dayKey(), focus.was(), page_.clockRoll() }.paint(painter);
}

void WeekGrid::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintAll(painter);
}

// Input ---------------------------------------------------------------------------------------

void WeekGrid::focusClock(std::optional<QPointF> widget)
{
    const WeekLayout& l = L();
    if (!l.clocksVary())
        return;
    // A slide with reach, or one that is landing, leaves the focus as it was, also when the
    // pointer leaves the grid.
    if (const DaySlide* slide = page_.inputs().slide; slide && (slide->reach() > 0 || slide->landing()))
        return;
    // Over the margin itself the focus is kept, so the clocks don't change under the pointer.
    if (widget && widget->x() < l.axis)
        return;
    std::optional<int> key;
    if (widget && l.visible.upper > l.visible.lower) {
        // The upper bound is exclusive, and the check above keeps the clamp's limits in order when
        // no day is visible.
        const int day = std::clamp(l.dayAtX(toContent(*widget).x()), l.visible.lower, l.visible.upper - 1);
        key = l.dayKey(day);
    }
    page_.clockFocus().setDayKey(key);
}

void WeekGrid::hoverAt(QPointF widget)
{
    using Part = WeekPage::GridHit::Part;
    focusClock(widget);
    const WeekPage::GridHit hit = hitAt(toContent(widget));
    const bool cell = hit.part == Part::block || hit.part == Part::top || hit.part == Part::bottom
        || hit.part == Part::ground;
    const QString id = cell ? cellId(hit) : QString();
    // Hover is painted into the layer, so a change marks all of it stale; comparing ids avoids
    // that while the pointer stays in one cell.
    if (id != hover_) {
        hover_ = id;
        invalidate();
    }
    Qt::CursorShape shape = Qt::ArrowCursor;
    // A fixed block and one in a collapsed column keep the arrow. The item lookup is reached only
    // once ground and empty grid are ruled out, as the index must belong to the items list.
    if (hit.part != Part::ground && cell && movable(L().items[hit.index].event) && !L().columns[hit.day].gone)
        shape = hit.part == Part::block ? Qt::OpenHandCursor : Qt::SizeVerCursor;
    if (cursor().shape() != shape)
        setCursor(shape);
}

void WeekGrid::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPointF p = toContent(event->position());
    press_ = Press { hitAt(p), p };
}

void WeekGrid::mouseMoveEvent(QMouseEvent* event)
{
    using Part = WeekPage::GridHit::Part;
    if (!press_) {
        hoverAt(event->position());
        return;
    }
    const WeekPage::GridDrag drag { press_->start, toContent(event->position()), event->modifiers() };
    const Part part = press_->hit.part;
    if (!press_->dragging) {
        // More cells and chips never start a drag, so however far the pointer goes the release
        // still counts as a click.
        if (part == Part::more || part == Part::chip)
            return;
        // Checked until the drag starts and not after, so coming back close to the press keeps it
        // a drag. Two pixels from the press, a block's edge already drags and its middle does not.
        const double reach = part == Part::top || part == Part::bottom ? WeekGesture::edgeDistance
                                                                       : WeekGesture::moveDistance;
        if (std::hypot(drag.translation().x(), drag.translation().y()) < reach)
            return;
        press_->dragging = true;
        // A drag started within the double-click interval drops the ground click still waiting, so
        // no detail opens during it.
        groundClick_.stop();
        clickedGround_.reset();
    }
    page_.gestures.changed(press_->hit, drag);
}

void WeekGrid::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !press_)
        return;
    // Emptied before the handlers run, so a pointer move that arrives while one of them is running
    // is taken as hover.
    const Press press = *std::exchange(press_, std::nullopt);
    if (press.dragging)
        page_.gestures.ended(press.hit, { press.start, toContent(event->position()), event->modifiers() });
    else
        click(press.hit);
}

void WeekGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    using Part = WeekPage::GridHit::Part;
    if (event->button() != Qt::LeftButton)
        return;
    const QPointF p = toContent(event->position());
    const WeekPage::GridHit hit = hitAt(p);
    // Qt sends this event in place of the second press, and the release after it then finds no
    // press and does nothing.
    press_.reset();
    if (hit.part == Part::ground || hit.part == Part::empty) {
        // A ground's double click makes an event there and never opens its detail.
        groundClick_.stop();
        clickedGround_.reset();
        page_.gestures.doubleClicked(hit, p);
        return;
    }
    if (hit.part == Part::block || hit.part == Part::top || hit.part == Part::bottom) {
        // The first click has by then been handled by click(); the second asks for edit mode, and
        // only for timed events that can be edited here.
        const CalEvent& e = L().items[hit.index].event;
        if (!e->isAllDay && page_.canEditHere(e))
            open(hit, EventDetail::Mode::edit);
    }
}

void WeekGrid::click(const WeekPage::GridHit& hit)
{
    using Part = WeekPage::GridHit::Part;
    switch (hit.part) {
    case Part::block:
    case Part::top:
    case Part::bottom: {
        const WeekBlock b = block(hit.index);
        const auto button = b.buttonRect();
        const QPointF at = toContent(mapFromGlobal(QCursor::pos()));
        if (button && button->translated(itemRect(hit.index).topLeft()).contains(at))
            page_.perform(b.event, globalRect(itemRect(hit.index)), edgeOf(hit), cellId(hit));
        else
            open(hit, EventDetail::Mode::view);
        return;
    }
    case Part::ground:
        clickedGround_ = hit;
        groundClick_.start();
        return;
    case Part::more: page_.openMore(L().mores[hit.index], globalRect(moreRect(hit.index))); return;
    case Part::chip:
    case Part::empty: return;
    }
}

// Takes only hits on a block part or a ground; a hit on anything else carries an index into
// another list, or -1.
void WeekGrid::open(const WeekPage::GridHit& hit, EventDetail::Mode mode) const
{
    const bool ground = hit.part == WeekPage::GridHit::Part::ground;
    const CalEvent& e = ground ? L().grounds[hit.index].event : L().items[hit.index].event;
    const QRectF r = ground ? groundRect(hit.index) : itemRect(hit.index);
    page_.openDetail(e, globalRect(r), edgeOf(hit), mode, cellId(hit));
}

void WeekGrid::contextMenuEvent(QContextMenuEvent* event)
{
    using Part = WeekPage::GridHit::Part;
    const WeekPage::GridHit hit = hitAt(toContent(event->pos()));
    if (hit.part == Part::ground)
        page_.openMenu(L().grounds[hit.index].event, event->globalPos(), globalRect(groundRect(hit.index)),
                       edgeOf(hit), cellId(hit));
    else if (hit.part == Part::block || hit.part == Part::top || hit.part == Part::bottom)
        page_.openMenu(L().items[hit.index].event, event->globalPos(), globalRect(itemRect(hit.index)), edgeOf(hit),
                       cellId(hit));
}

void WeekGrid::leaveEvent(QEvent*)
{
    focusClock(std::nullopt);
    if (!hover_.isEmpty()) {
        hover_.clear();
        invalidate();
    }
    setCursor(Qt::ArrowCursor);
}

bool WeekGrid::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const WeekPage::GridHit hit = hitAt(toContent(help->pos()));
        if (hit.part == WeekPage::GridHit::Part::chip) {
            const auto& chip = L().chips[hit.index];
            QToolTip::showText(help->globalPos(), EdgeChip { chip }.tooltip(), this);
        } else {
            QToolTip::hideText();
        }
        // Tooltips count as handled in each case, so none reaches QWidget; away from the chips an
        // earlier tooltip is hidden.
        return true;
    }
    return QWidget::event(event);
}

// Accessibility -------------------------------------------------------------------------------

QList<PaintedCells::Cell> WeekGrid::accessibleCells()
{
    const WeekLayout& l = L();
    const WeekPage::Inputs& in = page_.inputs();
    auto onScreen = [this](const QRectF& content) { return content.translated(fromContent(QPointF())); };
    QList<Cell> cells;
    for (int i = 0; i < l.grounds.size(); ++i) {
        const WeekGround g = ground(i);
        const WeekPage::GridHit hit { WeekPage::GridHit::Part::ground, g.ground.day, i };
        EventAccessibility a { g.spoken(), [this, hit] { open(hit, EventDetail::Mode::view); },
                               NextAction(), {} };
        cells.append(a.cell(g.ground.identity(), onScreen(groundRect(i))));
    }
    for (int i = 0; i < l.items.size(); ++i) {
        const WeekBlock b = block(i);
        const WeekPage::GridHit hit { WeekPage::GridHit::Part::block, l.items[i].day, i };
        const QString id = l.items[i].identity();
        // The action keeps the block by value but works out its rectangle when run, so the page
        // gets the place where the cell is by then, even after a slide has moved it.
        EventAccessibility a { b.spoken(), [this, hit] { open(hit, EventDetail::Mode::view); },
                               b.action, [this, b, hit, id, i] {
                                   page_.perform(b.event, globalRect(itemRect(i)), edgeOf(hit), id);
                               } };
        cells.append(a.cell(id, onScreen(itemRect(i))));
    }
    for (int i = 0; i < l.mores.size(); ++i) {
        const WeekLayout::More& m = l.mores[i];
        cells.append({ m.identity(), QAccessible::Button, MoreChip { int(m.events.size()) }.spoken(),
                       onScreen(moreRect(i)),
                       [this, m, i] { page_.openMore(m, globalRect(moreRect(i))); }, std::nullopt, {} });
    }
    const double H = gridHeight();
    for (const WeekLayout::Chip& chip : l.chips) {
        const auto& c = l.columns[chip.day];
        const EdgeChip edge { chip, l.axis + c.x, c.w, H, in.shape(chip.event) };
        // Chips are read out as plain text with no action, matching click(), which does nothing on
        // them.
        cells.append({ chip.identity(), QAccessible::StaticText, edge.spoken(), onScreen(edge.frame()), {},
                       std::nullopt, {} });
    }
    return cells;
}
