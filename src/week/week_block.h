#pragma once

#include "core/cal_event.h"
#include "core/calendar_shape.h"
#include "core/palette.h"
#include "core/titles.h"
#include "reading/next_action.h"
#include "ui/text_style.h"
#include "week/layout/week_layout.h"

#include <QColor>
#include <QRectF>
#include <QTimeZone>

#include <optional>

class QPainter;

// One timed event of the week grid, painted into the frame the grid gives it. What it shows
// follows its size: a bare tint when narrow, one row when short, then a compact and a full form
// with title, time line, people, note line and action. The tint follows the sky at the event's
// start, the title the calendar's colour, the outline whether it is next, today's or past.
struct WeekBlock {
    enum class Form { bare, row, compact, full };
    struct Outline {
        QColor color;
        double width = 1;
    };

    CalEvent event;
    double width = 0;
    double height = 0;
    WeekLayout::Kind kind = WeekLayout::Kind::later;
    bool gone = false; // its day column is collapsed
    Date now;
    bool isNext = false;
    CalendarShape shape;
    NextAction action;
    bool arrowLeading = false; // the detail's arrow sits on the leading edge
    bool usual = false;
    bool named = true;
    std::optional<Titles::Clean> clean; // only when the page has a routine
    std::optional<QTimeZone> zone;      // the day's zone where it differs from this computer's
    bool dimmed = false;                // being dragged
    bool faded = false;                 // another calendar has the focus
    bool hover = false;
    bool open = false;

    [[nodiscard]] Form form() const;
    [[nodiscard]] bool ended() const { return event->end <= now; }
    // The tint's opacity.
    [[nodiscard]] double fill(bool night) const;
    [[nodiscard]] std::optional<Outline> border(const Palette& palette) const;
    [[nodiscard]] TextStyle titleFont() const;
    // A repeat of a routine slot whose title another block carries.
    [[nodiscard]] bool quiet() const { return !named && !isNext; }
    [[nodiscard]] QString titleText() const;
    [[nodiscard]] QString countdown() const;
    [[nodiscard]] bool owesButton() const;
    [[nodiscard]] bool showPill() const;
    [[nodiscard]] bool showsTime() const;
    [[nodiscard]] QString timeLine() const;
    [[nodiscard]] QStringList extraLines() const;
    // Lines of the title in the full form.
    [[nodiscard]] int titleLines() const;
    [[nodiscard]] double opacity() const;
    // Whether the block shows the action button under its text (tall blocks).
    [[nodiscard]] bool showsActionButton() const;
    // The pill's or the action button's rectangle inside the block, when one shows.
    [[nodiscard]] std::optional<QRectF> buttonRect() const;
    // Each line of text the block draws, as the box it takes in the block.
    [[nodiscard]] QList<QRectF> lineBoxes() const;
    [[nodiscard]] QString spoken() const;

    // Paints the block at `topLeft` on paper of the palette.
    void paint(QPainter& painter, QPointF topLeft, const Palette& palette) const;

    // The small action pill is offered for these actions only.
    [[nodiscard]] static bool hasPill(const NextAction& action);

private:
    struct Arranged;
    [[nodiscard]] Arranged arrange() const;
};
