#pragma once

#include "week/painted_cells.h"
#include "week/week_block.h"
#include "week/week_page.h"

#include <QHash>
#include <QPixmap>
#include <QTimeZone>
#include <QTimer>
#include <QWidget>

class WeekGround;

// The time grid of a week page: what slides with the days (hour and day rules, today's wash,
// free boxes, grounds, the now line and mark, blocks, More chips and edge chips) painted once
// into one picture that a slide step only moves; over it the drag ghost, the now times and the
// hour margin. Presses are reported to the page's gestures once they move, clicks open the
// cells, and the pointer over a column moves the page's clock focus.
class WeekGrid final : public QWidget, public PaintedCells {
    Q_OBJECT
public:
    explicit WeekGrid(WeekPage& page);

    // Paints the sliding layer again on the next paint.
    void invalidate();
    // Paints the hour margin again, over the layer as it is.
    void updateMargin();
    // What lies under a point of the sliding layer.
    [[nodiscard]] WeekPage::GridHit hitAt(QPointF content) const;
    // A widget point in the sliding layer's coordinates, and back.
    [[nodiscard]] QPointF toContent(QPointF widget) const;
    [[nodiscard]] QPointF fromContent(QPointF content) const;
    [[nodiscard]] double gridHeight() const;
    // The block of an item as the grid paints it now.
    [[nodiscard]] WeekBlock block(int item) const;
    [[nodiscard]] WeekGround ground(int index) const;
    [[nodiscard]] QRectF itemRect(int item) const;
    [[nodiscard]] QRectF groundRect(int index) const;
    [[nodiscard]] QRectF moreRect(int index) const;
    [[nodiscard]] QString hoverCell() const { return hover_; }
    // The label of a free box.
    [[nodiscard]] static QString freeLabel(const WeekLayout::Free& free);

    [[nodiscard]] QList<Cell> accessibleCells() override;

    // Paints everything into a painter, as the widget does (benchmarks and pictures).
    void paintAll(QPainter& painter);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    struct Press {
        WeekPage::GridHit hit;
        QPointF start; // in the sliding layer
        bool dragging = false;
    };
    [[nodiscard]] const WeekLayout& L() const { return page_.layout(); }
    [[nodiscard]] bool slides() const;
    [[nodiscard]] bool movable(const CalEvent& event) const;
    [[nodiscard]] QString cellId(const WeekPage::GridHit& hit) const;
    [[nodiscard]] QRect globalRect(const QRectF& content) const;
    [[nodiscard]] Popover::Edge edgeOf(const WeekPage::GridHit& hit) const;
    // Days [from, to) of the layout, and the days by them whose cells may reach over.
    struct Days {
        int from = 0;
        int to = 0;
        [[nodiscard]] bool near(int day) const { return day >= from - 1 && day <= to; }
    };
    void prepareLayer(qreal dpr);
    void paintVisibleDays(const QRectF& content);
    void paintDays(Days days);
    [[nodiscard]] double dayEdge(int day) const;
    void paintGroundLayer(QPainter& painter, const Palette& pal, const Sky::Phase& phase, Days days) const;
    void paintBlockLayer(QPainter& painter, const Palette& pal, const Sky::Phase& phase, Days days) const;
    void paintHourRules(QPainter& painter, const Palette& pal) const;
    [[nodiscard]] bool showsNowRule() const;
    void paintNowLine(QPainter& painter, const Sky::Phase& phase) const;
    void paintNowTimes(QPainter& painter, const Palette& pal, const Sky::Phase& phase) const;
    void paintFree(QPainter& painter, const Palette& pal, const Sky::Phase& phase, Days days) const;
    void hoverAt(QPointF widget);
    void focusClock(std::optional<QPointF> widget);
    void click(const WeekPage::GridHit& hit);
    void open(const WeekPage::GridHit& hit, EventDetail::Mode mode) const;

    WeekPage& page_;
    QPixmap layer_;
    QPixmap spare_; // the picture of the size before
    bool stale_ = true;
    QList<bool> paintedDays_; // which days of the layer are painted: the rest wait until they show
    std::optional<Press> press_;
    QString hover_;
    QTimeZone here_; // this computer's zone, read once an evaluation
    QList<WeekLayout::Kind> kinds_; // of each day, worked out once an evaluation
    mutable QHash<QString, bool> movable_; // by event id, asked once a page evaluation
    QTimer groundClick_; // a ground's single click waits to see that no double click follows
    std::optional<WeekPage::GridHit> clickedGround_;
};
