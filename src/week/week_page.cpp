/*
 * Keeps the week page's layout, child widgets and popovers in step with its inputs, and answers
 * the pointer outside the grid. evaluate() is the centre: it builds base_ from the inputs and
 * size, derives layout_ from it, then places the children and repaints. The constructor runs it
 * once, because nearly everything else reads layout_ without a null check. Hover, lens and clock
 * changes take shorter paths that repaint without a new layout. Header, band and legend are
 * described as one list of targets, shared by mouse handling, tooltips and accessibility.
 */
#include "week/week_page.h"

#include "base/defaults.h"
#include "core/lens.h"
#include "panel/event_menu.h"
#include "store/store.h"
#include "ui/blend.h"
#include "ui/colors.h"
#include "ui/fade.h"
#include "week/band_blend.h"
#include "week/day_slide.h"
#include "week/grid_gestures.h"
#include "week/grid_scroll_bar.h"
#include "week/more_list.h"
#include "week/week_grid.h"
#include "week/event_accessibility.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolTip>

#include <cmath>

namespace {

constexpr double wideFrom = 1000; // pages this wide show the fold column
constexpr double widestFold = 220;
constexpr double foldShare = 0.15;
constexpr double nowAnchor = 0.3; // the current hour sits this far down the visible grid
constexpr double hoverSeconds = 0.15; // a calendar focus from the legend fades in and out
constexpr double lensSeconds = 0.18;  // and one from the lens
constexpr double clockSeconds = 0.15; // the clocks roll to the day under the pointer

} // namespace

WeekPage::WeekPage(Inputs inputs, Services services, QWidget* parent)
    : QWidget(parent)
    , inputs_(std::move(inputs))
    , services_(services)
    , clockRoll_(new Blend(Blend::easeOut(), this))
    , bandBlend_(new BandBlend(this))
    , scroll_(new QScrollArea(this))
    , grid_(new WeekGrid(*this))
    , gridGestures_(new GridGestures(*this, services.undoStack))
{
    PaintedCells::install();
    setMouseTracking(true);
    // Promises Qt that the page paints every pixel of its own, so Qt does not clear the background
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setVerticalScrollBar(new GridScrollBar);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // placeChildren() sizes the grid itself, so the scroll area must not stretch it.
    scroll_->setWidgetResizable(false);
    // The page's paper shows under a grid shorter than the area; nothing else fills it.
    scroll_->viewport()->setAutoFillBackground(false);
    // The grid is put into the scroll area just here; setInputs() does not move it, so scrollable
    // has to keep its first value.
    if (inputs_.scrollable) {
        scroll_->setWidget(grid_);
        // The bar has no range until the scroll area has been laid out, so a waiting scroll is
        // tried again when the range changes.
        connect(scroll_->verticalScrollBar(), &QScrollBar::rangeChanged, this, &WeekPage::scrollToNowWhenReady);
    } else {
        scroll_->hide();
    }
    connect(&Lens::shared(), &Lens::lockedChanged, this, [this] {
        Fade::fromCurrent(this, lensSeconds);
        refreshGrid();
    });
    connect(&clockFocus_, &ClockFocus::dayKeyChanged, this, [this] {
        clockRoll_->start(clockSeconds);
        repaintClocks();
    });
    connect(clockRoll_, &Blend::stepped, this, &WeekPage::repaintClocks);
    connect(bandBlend_, &BandBlend::stepped, this, [this] {
        placeChildren();
        update();
    });
    // The slide is connected once, here; setInputs() does not connect another one.
    if (DaySlide* slide = inputs_.slide) {
        connect(slide, &DaySlide::committing, this, &WeekPage::blendBand);
        connect(slide, &DaySlide::reachChanged, this, &WeekPage::evaluate);
        // A change of offset alone needs repainting, not a new layout; evaluate() runs when the
        // slide's reach changes.
        connect(&slide->offset(), &DayOffset::xChanged, this, [this] {
            update();
            grid_->update();
        });
    }
    resize(sizeHint());
    // resize() on a hidden widget delays its resize event, so layout_ is made here rather than
    // left to resizeEvent().
    evaluate();
}

WeekPage::~WeekPage()
{
    // Replaces the callback so that a popover closing while the page is torn down does not call
    // back into it.
    if (popover_)
        popover_->closed = [] {};
}

void WeekPage::setInputs(Inputs inputs)
{
    // Compared before the old inputs are overwritten. Only a change of zoom asks for a new scroll
    // to the current hour; other inputs leave the reader's position alone unless a scroll is still
    // waiting.
    const bool zoomed = inputs.zoom != inputs_.zoom;
    inputs_ = std::move(inputs);
    evaluate();
    if (zoomed && inputs_.scrollable) {
        nowPending_ = true;
        scrollToNowWhenReady();
    }
}

double WeekPage::foldWidthFor(double width, bool hasFold)
{
    if (!hasFold || width < wideFrom)
        return 0;
    // A page 1200 wide gets a fold of 180; at 1600 the share would be 240 and is held to 220.
    // Below 1000 there is none.
    return std::min(widestFold, std::round(foldShare * width));
}

WeekLayout::Input WeekPage::layoutInput(double width, double height) const
{
    WeekLayout::Input in;
    in.events = inputs_.events;
    in.weekStart = inputs_.weekStart;
    in.now = inputs_.now;
    in.size = QSizeF(width, height);
    in.zoom = inputs_.zoom;
    in.bandExpanded = bandExpanded_;
    in.rhythm = inputs_.rhythm;
    in.itinerary = inputs_.itinerary;
    in.hours = inputs_.hours;
    in.heldScrolled = inputs_.hours && inputs_.slide && inputs_.slide->heldScrolls;
    // Read anew for every layout, so a changed setting counts from the next evaluate(). An
    // identifier Qt does not know leaves the second zone unset.
    if (const auto id = Defaults::standard().string(QStringLiteral("secondZone"))) {
        const QTimeZone zone(id->toUtf8());
        if (zone.isValid())
            in.secondZone = zone;
    }
    return in;
}

void WeekPage::evaluate()
{
    foldWidth_ = foldWidthFor(width(), inputs_.fold.has_value());
    WeekLayout::Input in = layoutInput(width() - foldWidth_ - barRoom_, height() - legendHeight);
    base_ = std::make_shared<const WeekLayout>(in);
    // Whether the grid scrolls barely depends on its width: the room kept for the bar last time
    // is nearly always right, and the layout is made again only when it is not.
    const double room = base_->scrolls && inputs_.scrollable ? barWidth() : 0;
    // With no room kept and a bar 8 wide, a grid of 1000 is laid out again at 992. The second
    // result is not tested again, so a layout on the edge of scrolling cannot make this loop.
    if (room != barRoom_) {
        barRoom_ = room;
        in = layoutInput(width() - foldWidth_ - barRoom_, height() - legendHeight);
        base_ = std::make_shared<const WeekLayout>(in);
    }
    layout_ = base_;
    if (DaySlide* slide = inputs_.slide) {
        // While the slide reaches beyond the week, layout_ is a strip built around base_, with the
        // hours and second zone taken out of its own input. Otherwise both pointers share one
        // layout.
        if (slide->reach() != 0) {
            in.strip = WeekLayout::Strip { slide->reach(), slide->reach(), base_ };
            in.hours.reset();
            in.heldScrolled = false;
            in.secondZone.reset();
            layout_ = std::make_shared<const WeekLayout>(in);
        }
        slide->measure(*layout_, inputs_.fold.has_value());
    }
    // A running blend is aimed at the new band pieces before placeChildren() asks for the band's
    // shown height.
    if (bandBlend_->running())
        bandBlend_->aim(bandPieces());
    placeChildren();
    renderStrips();
    grid_->invalidate();
    update();
    scrollToNowWhenReady();
    Q_EMIT evaluated();
}

void WeekPage::placeChildren()
{
    const WeekLayout& l = *layout_;
    // Uses the band's shown height, not its final one, so the grid moves along with the band while
    // it opens or closes; each blend step calls this again.
    const int top = int(std::round(headerHeight + bandShown()));
    const int area = std::max(0, int(std::round(legendTop())) - top);
    const QSize gridSize(int(std::ceil(l.width)), int(std::ceil(grid_->gridHeight())));
    if (inputs_.scrollable) {
        scroll_->setGeometry(int(foldWidth_), top, gridSize.width() + int(std::round(barRoom_)), area);
        scroll_->setVerticalScrollBarPolicy(l.scrolls ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        // A grid that does not scroll is cut to the area, so rounding up its height cannot make it
        // overflow.
        grid_->resize(gridSize.width(), l.scrolls ? gridSize.height() : std::min(gridSize.height(), area));
    } else {
        grid_->setGeometry(int(foldWidth_), top, gridSize.width(), std::min(gridSize.height(), area));
    }
    placeRibbon();
    if (note_)
        placeNote(note_);
}

void WeekPage::scrollToNow()
{
    const WeekLayout& l = *layout_;
    if (!l.scrolls || !inputs_.scrollable)
        return;
    QScrollBar* bar = scroll_->verticalScrollBar();
    // In a week without today the first hour of the layout goes to the top.
    if (!l.todayIndex) {
        bar->setValue(int(std::round(l.y(l.startHour * 60.0))));
        return;
    }
    // Works with whole hours: at 14:50 the minute is 890, the hour 14, and the anchor y(840).
    // Before the first hour it takes that hour; after the last it leaves the bar alone.
    const int hour = std::max(int(l.nowMinute / 60), l.startHour);
    if (hour > l.endHour)
        return;
    const double anchor = l.y(hour * 60.0);
    // In a viewport 600 high the hour lands 180 below the top. QScrollBar clamps the value near
    // either end.
    bar->setValue(int(std::round(anchor - nowAnchor * scroll_->viewport()->height())));
}

void WeekPage::scrollToNowWhenReady()
{
    // The request stays pending until the grid scrolls and the bar has a range, then is spent
    // once. Later layouts therefore do not pull the reader back to the current hour.
    if (!nowPending_ || !layout_->scrolls || !inputs_.scrollable || scroll_->verticalScrollBar()->maximum() <= 0)
        return;
    nowPending_ = false;
    scrollToNow();
}

double WeekPage::barWidth() const
{
    return scroll_->verticalScrollBar()->sizeHint().width();
}

void WeekPage::resizeEvent(QResizeEvent*)
{
    evaluate();
}

void WeekPage::refreshGrid()
{
    renderStrips();
    grid_->invalidate();
    update();
}

// State -----------------------------------------------------------------------------------

bool WeekPage::isDragged(const CalEvent& event) const
{
    // A drag in hand goes before a move still under way. Creating and copying leave the original
    // in place, so neither counts as dragging it.
    const std::optional<WeekDrag>& d = drag_ ? drag_ : pending_;
    if (!d || d->kind == WeekDrag::Kind::create || d->copy || !d->event)
        return false;
    return (*d->event)->id == event->id;
}

void WeekPage::setDrag(const std::optional<WeekDrag>& drag)
{
    const auto dimmedBefore = [this] { return drag_ ? drag_ : pending_; }();
    drag_ = drag;
    const auto dimmedAfter = drag_ ? drag_ : pending_;
    const auto dimmedId = [](const std::optional<WeekDrag>& d) {
        return d && !d->copy && d->event ? (*d->event)->id : QString();
    };
    // Called as the drag changes, so the grid is invalidated only when another event becomes
    // dimmed; a mere change of position just repaints.
    if (dimmedId(dimmedBefore) != dimmedId(dimmedAfter))
        grid_->invalidate();
    grid_->update();
}

void WeekPage::setPending(const std::optional<WeekDrag>& pending)
{
    pending_ = pending;
    grid_->invalidate();
}

void WeekPage::placeNote(QWidget* note)
{
    note_ = note;
    // setParent() hides the widget, which is why show() follows below.
    if (note->parent() != this)
        note->setParent(this);
    const QSize size = note->sizeHint();
    // Centred on the part right of the fold: with a page of 1200, a fold of 180 and a note of 310,
    // x is 180 + 710 / 2 = 535.
    note->setGeometry(int(foldWidth_ + (width() - foldWidth_ - size.width()) / 2), height() - 44 - size.height(),
                      size.width(), size.height());
    note->show();
    note->raise();
}

void WeekPage::setBand(bool expanded)
{
    if (expanded == bandExpanded_)
        return;
    // The blend must start while the old band is still laid out, since it takes its picture and
    // pieces from there; evaluate() then aims it at the new ones.
    blendBand();
    bandExpanded_ = expanded;
    evaluate();
}

void WeekPage::blendBand()
{
    const QRectF area(foldWidth_, headerHeight, width() - foldWidth_, bandShown());
    // grab() takes a rectangle of invalid size to mean the whole widget, so an empty band gives a
    // null pixmap instead.
    const QPixmap picture = area.isEmpty() ? QPixmap() : grab(area.toAlignedRect());
    bandBlend_->start(picture, area, bandPieces());
}

QList<BandBlend::Piece> WeekPage::bandPieces()
{
    QList<BandBlend::Piece> pieces;
    for (const Target& t : bandTargets())
        pieces.append({ t.id, t.rect });
    return pieces;
}

double WeekPage::bandShown() const
{
    return bandBlend_->height(layout_->bandHeight());
}

void WeekPage::repaintClocks()
{
    grid_->updateMargin();
    // Only the header above the hour axis is repainted; the grid's own margin is updated
    // separately.
    update(QRectF(foldWidth_, 0, layout_->axis, headerHeight).toAlignedRect());
}

qreal WeekPage::clockRoll() const
{
    return clockRoll_->progress();
}

void WeekPage::setKeyHover(std::optional<CalendarShape> shape)
{
    // Pointer moves repeat the same shape, and without this return each would restart the fade.
    if (shape == keyHover_)
        return;
    // Must start before keyHover_ changes, so that the fade begins from the old look.
    Fade::fromCurrent(this, hoverSeconds);
    keyHover_ = shape;
    refreshGrid();
}

std::optional<CalendarShape> WeekPage::focus() const
{
    // A calendar hovered in the legend wins over the locked one for as long as the hover lasts.
    return keyHover_ ? keyHover_ : Lens::shared().locked();
}

QString WeekPage::shortName(const QString& name)
{
    // Shortens a mail account to its provider, using the first label after the last "@": the
    // domain "mail.example.org" gives "mail". Matching is case-sensitive. With nothing after the
    // "@", as in "work@", the part before it is used, and a bare "@" comes back unchanged.
    if (!name.contains(QLatin1Char('@')))
        return name;
    const QStringList pieces = name.split(QLatin1Char('@'), Qt::SkipEmptyParts);
    if (pieces.isEmpty())
        return name;
    const QStringList labels = pieces.last().split(QLatin1Char('.'), Qt::SkipEmptyParts);
    if (labels.isEmpty())
        return name;
    const QString& label = labels.first();
    if (label == u"gmail" || label == u"googlemail")
        return QStringLiteral("Gmail");
    if (label == u"icloud" || label == u"me" || label == u"mac")
        return QStringLiteral("iCloud");
    if (label == u"outlook" || label == u"hotmail" || label == u"live")
        return QStringLiteral("Outlook");
    return label;
}

// Opening cells -----------------------------------------------------------------------------

bool WeekPage::canEditHere(const CalEvent& event) const
{
    return services_.store && services_.store->canEdit(event);
}

void WeekPage::showPopover(Popover* popover, const QRect& anchor, const QString& cell)
{
    // The old popover goes first, so that its closed callback clears the old cell before the new
    // one is stored.
    closePopover();
    popover_ = popover;
    openCell_ = cell;
    popover->closed = [page = QPointer<WeekPage>(this), popover] {
        // A popover that reports its closing late, after another has taken its place, must not
        // clear the newer one's cell.
        if (!page || page->popover_ != popover)
            return;
        page->openCell_.clear();
        page->refreshGrid();
    };
    popover->showAt(anchor);
    refreshGrid();
}

void WeekPage::closePopover()
{
    if (popover_)
        popover_->close();
}

void WeekPage::openDetail(const CalEvent& event, const QRect& anchor, Popover::Edge edge, EventDetail::Mode mode,
                          const QString& cell)
{
    // Both services are dereferenced below, so without either one nothing opens.
    if (!services_.store || !services_.travel)
        return;
    EventDetail::Fields fields;
    fields.event = event;
    fields.now = inputs_.now;
    fields.shape = inputs_.shape(event);
    fields.action = inputs_.action(event);
    // The callbacks hold the event by value because they run long after the caller's reference may
    // be gone.
    fields.act = [this, event](const NextAction& a) {
        inputs_.onAct(event, a);
        closePopover();
    };
    fields.answer = [this, event](const QString& reply) {
        inputs_.onAnswer(event, reply);
        closePopover();
    };
    fields.mode = mode;
    fields.done = [this] { closePopover(); };
    auto* detail = new EventDetail(fields, *services_.store, *services_.travel);
    showPopover(new Popover(detail, edge, look(), this), anchor, cell);
}

void WeekPage::openMore(const WeekLayout::More& more, const QRect& anchor)
{
    MoreList::Fields fields { more.events, inputs_.now, inputs_.shape, inputs_.action, inputs_.onAct,
                              inputs_.onAnswer };
    // Captures a copy of the services rather than the page, and gives null when a detail cannot be
    // built.
    auto makeDetail = [services = services_](EventDetail::Fields detail, QWidget* parent) -> QWidget* {
        if (!services.store || !services.travel)
            return nullptr;
        return new EventDetail(std::move(detail), *services.store, *services.travel, parent);
    };
    auto* list = new MoreList(std::move(fields), makeDetail);
    showPopover(new Popover(list, Popover::Edge::trailing, look(), this), anchor, more.identity());
}

void WeekPage::openMenu(const CalEvent& event, const QPoint& at, const QRect& anchor, Popover::Edge edge,
                        const QString& cell)
{
    if (!services_.store)
        return;
    EventMenu menu { event, inputs_.action(event) };
    menu.open = [this, event, anchor, edge, cell](EventDetail::Mode mode) { openDetail(event, anchor, edge, mode, cell); };
    menu.act = [this, event](const NextAction& a) { inputs_.onAct(event, a); };
    menu.canEditHere = true;
    menu.make(*services_.store)->exec(at);
}

void WeekPage::perform(const CalEvent& event, const QRect& anchor, Popover::Edge edge, const QString& cell)
{
    const NextAction action = inputs_.action(event);
    // An invitation is answered in its detail, which opens as it shows the event.
    if (action.is<NextAction::Answer>())
        openDetail(event, anchor, edge, EventDetail::Mode::view, cell);
    else
        inputs_.onAct(event, action);
}

QRect WeekPage::globalRect(const QRectF& local) const
{
    // Rounds outward to whole pixels, so the anchor covers the entire target.
    const QRect r = local.toAlignedRect();
    return { mapToGlobal(r.topLeft()), r.size() };
}

// Targets of the header, band and legend ------------------------------------------------------

QList<WeekPage::Target> WeekPage::targets()
{
    return headerTargets() + bandTargets() + legendTargets();
}

std::optional<WeekPage::Target> WeekPage::targetAt(QPointF p)
{
    const QList<Target> all = targets();
    // Searches from the back, so where targets overlap the later one wins: legend before band
    // before header. Targets with no click, event, hover shape or tooltip are passed over and do
    // not hide one beneath.
    for (auto it = all.crbegin(); it != all.crend(); ++it) {
        if (it->rect.contains(p) && (it->click || it->event || it->hoverShape || !it->tooltip.isEmpty()))
            return *it;
    }
    return std::nullopt;
}

void WeekPage::hoverTarget(const std::optional<Target>& target)
{
    // Only targets with an event count as a hovered cell, and the strips are rendered again only
    // when that cell changes, not on every pointer move.
    const QString id = target && target->event ? target->id : QString();
    if (id != hoverCell_) {
        hoverCell_ = id;
        renderStrips();
        update();
    }
    if (target && target->hoverShape)
        setKeyHover(target->hoverShape);
    else if (keyHover_)
        setKeyHover(std::nullopt);
}

void WeekPage::mouseMoveEvent(QMouseEvent* event)
{
    const auto target = targetAt(event->position());
    hoverTarget(target);
    setCursor(target && target->click ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void WeekPage::leaveEvent(QEvent*)
{
    hoverTarget(std::nullopt);
}

void WeekPage::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // The target is a copy, so its click function stays alive even if the click changes the page's
    // targets.
    if (const auto target = targetAt(event->position()); target && target->click)
        target->click();
}

void WeekPage::contextMenuEvent(QContextMenuEvent* event)
{
    const auto target = targetAt(event->pos());
    if (target && target->event)
        openMenu(*target->event, event->globalPos(), globalRect(target->rect), Popover::Edge::bottom, target->id);
}

bool WeekPage::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const auto target = targetAt(help->pos());
        if (target && !target->tooltip.isEmpty())
            QToolTip::showText(help->globalPos(), target->tooltip, this);
        else
            QToolTip::hideText();
        // Handled here in both cases, so QWidget's own tooltip handling does not run as well.
        return true;
    }
    return QWidget::event(event);
}

QList<PaintedCells::Cell> WeekPage::accessibleCells()
{
    QList<Cell> cells;
    for (const Target& t : targets()) {
        // A target without a label has nothing to announce and is left out.
        if (t.label.isEmpty())
            continue;
        Cell cell { t.id, t.role, t.label, t.rect, t.click, std::nullopt, {} };
        if (t.event && t.act) {
            cell.actionName = EventAccessibility::actionName(*t.act);
            // The action holds its event, id and global anchor by value, fixed when the list is
            // made, and goes through the same perform() as elsewhere on the page.
            cell.action = [this, e = *t.event, r = globalRect(t.rect), id = t.id] {
                perform(e, r, Popover::Edge::bottom, id);
            };
        }
        cells.append(cell);
    }
    return cells;
}
