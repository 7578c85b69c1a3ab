#pragma once

#include "base/date.h"
#include "core/cal_event.h"
#include "core/calendar_shape.h"
#include "core/palette.h"
#include "panel/panel_actions.h"
#include "reading/day_model.h"
#include "reading/next_action.h"

#include <QWidget>

#include <functional>

class PlainButton;
class Store;
class TextStyle;

// One line of a day's timeline: the start time in a fixed column, the dot in the colour of the
// sky at the start, the cleaned title with an optional detail line, and the action at the right.
// A right click opens the event's menu; a click elsewhere does nothing.
class DayRow final : public QWidget {
    Q_OBJECT
public:
    using Style = DayRowStyle;

    struct Fields {
        CalEvent event;
        Date now;
        Palette pal;
        CalendarShape shape;
        NextAction action;
        bool done = false;
        bool showMeta = false;
        Style style = Style::plain;
        std::function<void(const NextAction&)> onAct = [](const NextAction&) {};
        std::function<void(const QString&)> onAnswer = [](const QString&) {};
        std::function<void()> onOpen = [] {};
    };

    DayRow(Fields fields, Store& store, QWidget* parent = nullptr);

    // The fields of a panel row: the event as the page has it at `now`, its taps handed to the
    // shell's actions, its opening to the week.
    [[nodiscard]] static Fields panelRow(const CalEvent& event, Date now, const Palette& pal, CalendarShape shape,
                                         const NextAction& action, bool done, const PanelActions& actions);

    // 44 points on a 24-hour clock, else 60.
    static int timeWidth();
    // Where titles start: the time column, the marker column and their gaps.
    static int titleInset();
    static const TextStyle& titleFont(Style style);
    // The detail line: the time range, the call service or else the place, and who else comes.
    static QString meta(const CalEvent& event);

    // The first text baseline, which the page lines its own texts up on.
    [[nodiscard]] qreal baseline() const;
    [[nodiscard]] PlainButton* actionButton() const { return button_; }
    [[nodiscard]] QColor titleColor() const;
    [[nodiscard]] QColor markerColor() const;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    Fields fields_;
    Store& store_;
    QString title_;
    QString meta_;
    PlainButton* button_ = nullptr;
};
