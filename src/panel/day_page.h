#pragma once

#include "base/date.h"
#include "base/day_calendar.h"
#include "core/cal_event.h"
#include "core/calendar_shape.h"
#include "panel/panel_actions.h"

#include <QWidget>

#include <functional>

class Store;

// Another day than today: its header with a relative word ("Tomorrow"), one row per event or
// "No events.", and the footer's button back to today.
class DayPage final : public QWidget {
    Q_OBJECT
public:
    static constexpr int rowHeight = 44;
    static constexpr int fixedPart = 132;
    static constexpr int emptyHeight = 164;
    static constexpr int highest = 620;

    struct Fields {
        Date date;
        QList<CalEvent> events;
        Date now;
        std::function<CalendarShape(const CalEvent&)> shape;
        std::function<NextAction(const CalEvent&)> action = [](const CalEvent&) { return NextAction(); };
        PanelActions actions;
        std::function<void()> onPrev = [] {};
        std::function<void()> onNext = [] {};
        std::function<void()> onToday = [] {};
        bool canPrev = true;
        bool scrollable = true;
        DayCalendar cal = DayCalendar::current();
    };

    DayPage(Fields fields, Store& store, QWidget* parent = nullptr);

    // The page's height for a number of events.
    [[nodiscard]] static int pageHeight(qsizetype events);
    // "Tomorrow", "Yesterday", "3 days ago", "In 2 days".
    [[nodiscard]] static QString relative(Date date, Date now, const DayCalendar& cal);

private:
    QWidget* list(Store& store);

    Fields fields_;
};
