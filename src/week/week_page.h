#pragma once

#include "core/cal_event.h"
#include "core/calendar_shape.h"
#include "core/palette.h"
#include "panel/event_detail.h"
#include "reading/fold.h"
#include "reading/next_action.h"
#include "week/band_blend.h"
#include "week/clock_focus.h"
#include "week/layout/week_layout.h"
#include "week/painted_cells.h"
#include "week/popover.h"
#include "week/week_drag.h"

#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class Blend;
class DaySlide;
class GridGestures;
class QUndoStack;
class QScrollArea;
class Store;
class Travel;
class WeekGrid;

// One page of the week window. Each evaluation lays the week out for the size the page has
// (and, while a day slide runs, a strip of days around it) and paints from that one layout:
// the fold column in wide windows, the day headers, the all-day band, the time grid in a
// vertical scroll area, and the calendar legend. Every change the user asks for leaves through
// the callbacks of `Inputs`; a picture passes none.
//
// Gestures: the grid reports presses that turn into drags, in the coordinates of the layer that
// slides with the days (grid x with the hour margin, as the layout's columns are placed; grid y),
// to `gestures`, with what lies under the press. The page's `GridGestures` carries them out and
// keeps the page's `drag` and `pending` records with `setDrag` and `setPending`; the page draws
// their ghost and dims the block being moved. A note widget placed with `placeNote` sits over
// the bottom of the page.
class WeekPage final : public QWidget, public PaintedCells {
    Q_OBJECT
public:
    using MoveAnswer = QCoro::Task<std::optional<QString>>;
    struct Inputs {
        QList<CalEvent> events;
        Date weekStart;
        Date now;
        int zoom = 0;
        bool scrollable = true;
        std::function<CalendarShape(const CalEvent&)> shape = [](const CalEvent&) { return CalendarShape(); };
        std::function<NextAction(const CalEvent&)> action = [](const CalEvent&) { return NextAction(); };
        std::function<void(const CalEvent&, const NextAction&)> onAct = [](const CalEvent&, const NextAction&) {};
        std::function<void(const CalEvent&, const QString&)> onAnswer = [](const CalEvent&, const QString&) {};
        std::function<void(Date, std::optional<Date>)> onCreate = [](Date, std::optional<Date>) {};
        std::function<void()> onKey = [] {};
        std::function<void(Date)> onTrip = [](Date) {};
        // Moves (copy false) or copies the event to new times, this and every later one when
        // `future`; none on success, else the text to show.
        std::function<MoveAnswer(CalEvent, Date, Date, bool copy, bool future)> onMove =
            [](CalEvent, Date, Date, bool, bool) -> MoveAnswer { co_return std::nullopt; };
        std::function<std::optional<bool>(const CalEvent&)> askSeries = [](const CalEvent&) { return false; };
        std::function<std::optional<QString>(const CalEvent&)> moveBlocker = [](const CalEvent&) {
            return std::optional<QString>();
        };
        std::optional<WeekRoutine> rhythm;
        std::optional<Fold> fold;
        std::optional<WeekItinerary> itinerary;
        DaySlide* slide = nullptr; // none in pictures
        std::optional<WeekLayout::Hours> hours; // held while a day slide settles
    };
    // What the event detail, its menu and the double click's edit need; none in pictures, where
    // cells open nothing.
    struct Services {
        Store* store = nullptr;
        Travel* travel = nullptr;
        QUndoStack* undoStack = nullptr; // the window's: moves made here are undone from it
    };

    // What lies under a point of the grid.
    struct GridHit {
        enum class Part { empty, block, top, bottom, ground, more, chip };
        Part part = Part::empty;
        int day = 0;    // the day column under the point
        int index = -1; // into the layout's items, grounds, mores or chips, by `part`
    };
    // A press that moved: where it began and where the pointer is, in the sliding layer.
    struct GridDrag {
        QPointF start;
        QPointF location;
        Qt::KeyboardModifiers modifiers;
        [[nodiscard]] QPointF translation() const { return location - start; }
    };
    struct Gestures {
        // A block's move (4 points), its edges (1 point) or empty grid and grounds (4 points),
        // once the pointer has gone that far from the press, and on every move after.
        std::function<void(const GridHit&, const GridDrag&)> changed = [](const GridHit&, const GridDrag&) {};
        std::function<void(const GridHit&, const GridDrag&)> ended = [](const GridHit&, const GridDrag&) {};
        // A double click on a ground or on empty grid, at a point of the sliding layer.
        std::function<void(const GridHit&, QPointF)> doubleClicked = [](const GridHit&, QPointF) {};
    };

    // The legend's calendars: by marker shape, most events first.
    struct Legend {
        struct Entry {
            CalendarShape ink;
            QStringList names;
            int count = 0;
        };
        QList<Entry> entries;
        int hidden = 0; // shapes left out past the seventh
    };
    // The legend as the week's events give it, with the lens's calendar kept in.
    [[nodiscard]] Legend legend() const;

    static constexpr double headerHeight = 28;
    static constexpr double legendHeight = 32;

    WeekPage(Inputs inputs, Services services, QWidget* parent = nullptr);
    ~WeekPage() override;

    // Evaluates the page again with new inputs; the page's own state stays.
    void setInputs(Inputs inputs);
    [[nodiscard]] const Inputs& inputs() const { return inputs_; }
    Gestures gestures;

    // The layout painted now: the strip's while a day slide runs, else the week's.
    [[nodiscard]] const WeekLayout& layout() const { return *layout_; }
    [[nodiscard]] const WeekLayout& weekLayout() const { return *base_; }
    [[nodiscard]] const std::optional<WeekDrag>& drag() const { return drag_; }
    [[nodiscard]] const std::optional<WeekDrag>& pending() const { return pending_; }
    void setDrag(const std::optional<WeekDrag>& drag);
    void setPending(const std::optional<WeekDrag>& pending);
    // Whether this event's block is the one being moved or resized (a copy dims nothing).
    [[nodiscard]] bool isDragged(const CalEvent& event) const;
    void placeNote(QWidget* note);

    [[nodiscard]] bool bandExpanded() const { return bandExpanded_; }
    void setBand(bool expanded);
    [[nodiscard]] ClockFocus& clockFocus() { return clockFocus_; }
    // How far the clocks' digits have rolled from the day the focus left (1 at rest).
    [[nodiscard]] qreal clockRoll() const;
    // The all-day band's height as shown: on its way to the layout's while the band changes.
    [[nodiscard]] double bandShown() const;
    [[nodiscard]] const BandBlend& bandBlend() const { return *bandBlend_; }
    [[nodiscard]] std::optional<CalendarShape> keyHover() const { return keyHover_; }
    void setKeyHover(std::optional<CalendarShape> shape);
    // The calendar every other calendar is faded against: the legend's hover, else the lens.
    [[nodiscard]] std::optional<CalendarShape> focus() const;
    [[nodiscard]] double foldWidth() const { return foldWidth_; }
    // The look of the page's moment (named apart from the toolkit's own palette).
    [[nodiscard]] Palette look() const { return Palette::at(inputs_.now); }
    [[nodiscard]] WeekGrid& grid() const { return *grid_; }
    // What carries the grid's drags out: the moves, their notes and their undo.
    [[nodiscard]] GridGestures& gridGestures() const { return *gridGestures_; }
    [[nodiscard]] QScrollArea* scrollArea() const { return scroll_; }
    [[nodiscard]] QPointer<Popover> popover() const { return popover_; }

    // Opens an event's detail beside a cell (global rectangle) in a mode; `cell` names the cell
    // that shows itself open meanwhile.
    void openDetail(const CalEvent& event, const QRect& anchor, Popover::Edge edge, EventDetail::Mode mode,
                    const QString& cell);
    // Opens the hidden events of a More chip in a list beside it.
    void openMore(const WeekLayout::More& more, const QRect& anchor);
    // The event's context menu at a global point.
    void openMenu(const CalEvent& event, const QPoint& at, const QRect& anchor, Popover::Edge edge, const QString& cell);
    [[nodiscard]] QString openCell() const { return openCell_; }
    // An event's main button: an invitation opens its detail to answer, anything else runs.
    void perform(const CalEvent& event, const QRect& anchor, Popover::Edge edge, const QString& cell);
    [[nodiscard]] bool canEditHere(const CalEvent& event) const;

    // The short label of a calendar's account or name ("Gmail" for a gmail.com address).
    [[nodiscard]] static QString shortName(const QString& name);
    // The fold column's width at a page width.
    [[nodiscard]] static double foldWidthFor(double width, bool hasFold);

    [[nodiscard]] QList<Cell> accessibleCells() override;
    [[nodiscard]] QSize sizeHint() const override { return { 1240, 760 }; }

Q_SIGNALS:
    // The page was laid out again.
    void evaluated();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    // A spot of the header row, the band or the legend that answers the pointer, a click or
    // assistive technology; in page coordinates as painted now.
    struct Target {
        QString id = {};
        QRectF rect = {};
        QString label = {}; // for assistive technology; none leaves the spot out
        QAccessible::Role role = QAccessible::Button;
        QString tooltip = {};
        std::function<void()> click = {};
        std::optional<CalEvent> event = {}; // an all-day chip: its menu and its named action
        std::optional<NextAction> act = {};
        std::optional<CalendarShape> hoverShape = {}; // a legend chip: the calendar it focuses
    };
    void evaluate();
    void placeChildren();
    void placeRibbon();
    void scrollToNow();
    // Scrolls to now when that is still to do and the scroll area's range is known.
    void scrollToNowWhenReady();
    [[nodiscard]] double barWidth() const;
    void renderStrips();
    void renderStrips(qreal dpr);
    [[nodiscard]] WeekLayout::Input layoutInput(double width, double height) const;
    [[nodiscard]] QList<Target> targets();
    [[nodiscard]] QList<Target> headerTargets() const;
    [[nodiscard]] QList<Target> bandTargets();
    [[nodiscard]] QList<BandBlend::Piece> bandPieces();
    [[nodiscard]] QList<Target> legendTargets();
    [[nodiscard]] std::optional<Target> targetAt(QPointF p);
    [[nodiscard]] double bandTop() const { return headerHeight; }
    [[nodiscard]] double legendTop() const { return height() - legendHeight; }
    [[nodiscard]] QRect globalRect(const QRectF& local) const;
    void paintHeaderStrip(QPainter& painter, const Palette& pal) const;
    void paintBandStrip(QPainter& painter, const Palette& pal) const;
    void paintBandCorner(QPainter& painter, const Palette& pal);
    void paintLegend(QPainter& painter, const Palette& pal);
    void paintFold(QPainter& painter, const Palette& pal) const;
    void showPopover(Popover* popover, const QRect& anchor, const QString& cell);
    void refreshGrid();
    void closePopover();
    void hoverTarget(const std::optional<Target>& target);
    // Starts the band's way from how it looks now to its next look.
    void blendBand();
    // Only the hour margin and its corner change with the clocks' focus.
    void repaintClocks();

    Inputs inputs_;
    Services services_;
    std::shared_ptr<const WeekLayout> base_;
    std::shared_ptr<const WeekLayout> layout_;
    double foldWidth_ = 0;
    bool bandExpanded_ = false;
    ClockFocus clockFocus_;
    Blend* clockRoll_;
    BandBlend* bandBlend_;
    std::optional<WeekDrag> drag_;
    std::optional<WeekDrag> pending_;
    std::optional<CalendarShape> keyHover_;
    QString hoverCell_;
    QString openCell_;
    QPointer<Popover> popover_;
    QPointer<QWidget> note_;
    QWidget* ribbon_ = nullptr;
    QDate ribbonDay_;
    QScrollArea* scroll_;
    WeekGrid* grid_;
    GridGestures* gridGestures_;
    QPixmap headerStrip_;
    QPixmap bandStrip_;
    // The grid opens at the current hour once the scroll area knows how far it scrolls.
    bool nowPending_ = true;
    // The strip the scroll bar takes at the trailing edge while the grid scrolls.
    double barRoom_ = 0;
};
