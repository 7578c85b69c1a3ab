#pragma once

#include "base/date.h"
#include "week/day_slide.h"
#include "week/layout/week_layout.h"
#include "week/week_mode.h"

#include <QObject>

#include <functional>
#include <optional>

class Defaults;

// The state of one week window: which page the page host shows and which days it begins on,
// the hour zoom, the mode (week, month or year) and the hours held steady while a day slide
// settles. It turns the bar's and the menu's commands into page turns of the host (`goTo`,
// `reset`) and takes the host's landings and the slide's commits back. Week pages count from
// `base`: page i begins `i + drift` days after it, so today's page begins today, mid-week.
// Every change of its fields is announced by `changed`, equal or not.
class WeekModel final : public QObject {
    Q_OBJECT
public:
    using Clock = std::function<Date()>;

    // The hours and fold a page keeps while a slide it committed is rebuilt.
    struct Held {
        WeekLayout::Hours hours;
        bool fold = false;
        bool operator==(const Held&) const = default;
    };

    static constexpr int minZoom = -3;
    static constexpr int maxZoom = 6;

    // Reads "weekZoom" from `defaults`, which also holds the week start; "today" is `clock`'s.
    explicit WeekModel(Defaults& defaults, Clock clock = &Date::now, QObject* parent = nullptr);

    // The program's week rules, by the user's "weekStart" setting and the current calendar.
    [[nodiscard]] static Date weekStart(Date date);
    [[nodiscard]] static Date opening(Date date, Date today);
    [[nodiscard]] static Date previousWeek(Date date);
    // Whole calendar days from the day of `from` to the day of `to`.
    [[nodiscard]] static int days(Date from, Date to);

    [[nodiscard]] Date base() const { return base_; }
    [[nodiscard]] Date start() const { return start_; }
    [[nodiscard]] int index() const { return index_; }
    [[nodiscard]] int drift() const { return drift_; }
    [[nodiscard]] const std::optional<Held>& held() const { return held_; }
    [[nodiscard]] DaySlide& daySlide() { return daySlide_; }
    [[nodiscard]] const DaySlide& daySlide() const { return daySlide_; }
    [[nodiscard]] int zoom() const { return zoom_; }
    [[nodiscard]] WeekMode mode() const { return mode_; }
    [[nodiscard]] Date now() const { return clock_(); }

    // Turns the host to a page, animated; puts it on a page at once. Set by the window.
    std::function<void(int)> goTo = [](int) {};
    std::function<void(int)> reset = [](int) {};

    // The first day of week page i, the first day of month page i and the year of year page i.
    [[nodiscard]] Date start(int i) const;
    [[nodiscard]] Date month(int i) const;
    [[nodiscard]] int year(int i) const;

    void rebase();
    void back();
    void forward();
    void goToday();
    // Week mode on the page that shows the day, without animation.
    void open(Date day);
    // Another mode, back on page 0, without animation.
    void setMode(WeekMode mode);
    // Taller (1), shorter (-1) or fit to the window (0); kept under "weekZoom".
    void zoomBy(int step);
    // A day slide committed `days` days.
    void slid(int days);
    // The host shows page i.
    void land(int i);
    // Moves today's page on to the new today after midnight.
    void rollIfNeeded();

Q_SIGNALS:
    void changed();

private:
    [[nodiscard]] bool sliding() const;
    [[nodiscard]] Date today() const;

    Defaults& defaults_;
    Clock clock_;
    Date base_;
    Date start_;
    int index_ = 0;
    int drift_ = 0;
    std::optional<Held> held_;
    DaySlide daySlide_;
    int zoom_ = 0;
    WeekMode mode_ = WeekMode::week;
};
