#pragma once

#include "base/date.h"
#include "core/palette.h"
#include "core/sky.h"
#include "widget/shared/widget_day.h"
#include "widget/shared/widget_drawing.h"
#include "widget/shared/widget_row_plan.h"
#include "widget/shared/widget_size.h"
#include "widget/shared/widget_snapshot.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class QPainter;

// The widget in its three sizes: the header with the date and the clock, the countdown, the
// focus with its Join or Leave pill and, in the larger faces, the rows that follow. It reads
// only its snapshot through WidgetDay and draws no background: its host does.
class WidgetFace {
public:
    using Size = WidgetSize;
    using Item = WidgetSnapshot::Item;
    using Row = WidgetRowPlan::Row;

    std::optional<WidgetSnapshot> snap; // none shows the empty state
    Date now;
    Size size = Size::medium;
    bool dark = false;
    bool snapshot = false;  // picture mode: nothing is a link
    bool tinted = false;    // the pill in its monochrome form
    bool fullColor = true;  // the host draws in full colour rather than one tint

    // The face laid out in its content area (the tile less its padding), from the top left.
    [[nodiscard]] WidgetDrawing body() const;
    void paint(QPainter& painter) const;
    // The whole tile as the desktop shows it: its background (with the board's 22-point corners
    // when `rounded`), and the face inside the padding.
    void paintTile(QPainter& painter, bool rounded) const;
    // The tile as a picture at a scale, on a transparent ground.
    [[nodiscard]] QImage picture(qreal scale = 2) const;

    // The snapshot's time as of `now`: the clock alone on the same day, else with the weekday.
    static QString written(Date date, Date now);
    // "A · B · +3 more".
    static QString allDayLine(const QStringList& titles);
    static QList<Row> plan(const WidgetDay& day, int slots, bool free) { return WidgetRowPlan::plan(day, slots, free); }

private:
    [[nodiscard]] Palette palette() const { return dark ? Palette::night : Palette::day; }
    // The phase colour as the face tones it: itself by day, 42% toward white by night.
    [[nodiscard]] QColor tone(Date date) const;
    [[nodiscard]] QColor accent(Date date) const;
    [[nodiscard]] QSizeF content() const { return WidgetSizes::content(size); }

    void empty(WidgetDrawing& drawing) const;
    void small(WidgetDrawing& drawing, const WidgetDay& day) const;
    void medium(WidgetDrawing& drawing, const WidgetDay& day) const;
    void large(WidgetDrawing& drawing, const WidgetDay& day) const;

    // Each draws from the top left `at` and returns the height it took.
    qreal header(WidgetDrawing& drawing) const;
    qreal gapLine(WidgetDrawing& drawing, const WidgetDay& day, QPointF at, qreal width, bool big, bool compact) const;
    qreal title(WidgetDrawing& drawing, const Item& item, int points, int lines, QPointF at, qreal width) const;
    qreal meta(WidgetDrawing& drawing, const Item& item, const WidgetDay& day, QPointF at, qreal width) const;
    qreal duringLine(WidgetDrawing& drawing, const Item& item, QPointF at, qreal width) const;
    qreal line(WidgetDrawing& drawing, const QString& name, const TextStyle& style, const QColor& color,
               QPointF at, qreal width, const QString& text) const;

    [[nodiscard]] QSizeF capsuleSize(const WidgetDay::Action& action, bool full, qreal width) const;
    void capsule(WidgetDrawing& drawing, const WidgetDay::Action& action, const Item& item, QRectF area) const;

    qreal rows(WidgetDrawing& drawing, const WidgetDay& day, int slots, qreal pitch, bool free, QPointF at,
               qreal width) const;
    void eventRow(WidgetDrawing& drawing, const Item& item, qreal pitch, QPointF at, qreal width) const;
    void link(WidgetDrawing& drawing, const QRectF& area, const QString& url) const;
};

// The height a line of text takes in the faces: 1.2 times its type size, as the platform's
// own fonts set their lines, whatever the font's own line gap.
qreal lineHeight(const TextStyle& style);
// Where a line of text in `style` sits when centred in a box `height` tall starting at `top`.
qreal centredBaseline(const TextStyle& style, qreal top, qreal height);
