#pragma once

#include "core/cal_event.h"
#include "core/calendar_shape.h"
#include "reading/fold.h"
#include "reading/itinerary.h"
#include "reading/next_action.h"
#include "reading/rhythm.h"
#include "week/week_mode.h"

#include <QWidget>

#include <functional>
#include <optional>

class DaySlide;
class WeekBar;
class WeekPage;

// The whole week window as one view for pictures: the bar, drawn for a picture, over one week
// page that does not scroll, with no host, store or model behind them; nothing in it acts.
// The caller gives the size.
class WeekView final : public QWidget {
    Q_OBJECT
public:
    struct Inputs {
        QList<CalEvent> events;
        Date weekStart;
        Date now;
        std::function<CalendarShape(const CalEvent&)> shape = [](const CalEvent&) { return CalendarShape(); };
        std::function<NextAction(const CalEvent&)> action = [](const CalEvent&) { return NextAction(); };
        int zoom = 0;
        std::optional<Rhythm> rhythm;
        std::optional<Fold> fold;
        std::optional<QString> headline;
        std::optional<Itinerary> itinerary;
        WeekMode mode = WeekMode::week;
        bool showsModes = true;
        DaySlide* slide = nullptr;
    };

    explicit WeekView(const Inputs& inputs, QWidget* parent = nullptr);

    [[nodiscard]] WeekBar& bar() const { return *bar_; }
    [[nodiscard]] WeekPage& page() const { return *page_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Date now_;
    WeekBar* bar_;
    WeekPage* page_;
};
