#pragma once

#include "week/day_offset.h"
#include "week/layout/week_layout.h"

#include <QObject>

#include <functional>
#include <map>
#include <optional>

class QVariantAnimation;

// The week grid's slide by whole days under two fingers. The page host reports the gesture's
// travel (`follow`) and its last step (`release`); the content follows one to one inside a
// week either way and at a quarter of the travel beyond, then settles on the nearest whole day
// (at most seven) and reports the days moved through `commit`. While a slide runs the week page
// lays out `reach` days on each side and tells the slide where they lie (`measure`).
class DaySlide final : public QObject {
    Q_OBJECT
public:
    static constexpr int reachDays = 7;
    static constexpr double defaultDayWidth = 160;

    explicit DaySlide(QObject* parent = nullptr);

    // Days laid out on each side of the week: 0 at rest, 7 from the first step until settled.
    [[nodiscard]] int reach() const { return reach_; }
    [[nodiscard]] DayOffset& offset() { return offset_; }
    [[nodiscard]] const DayOffset& offset() const { return offset_; }
    // True while the settle animation runs.
    [[nodiscard]] bool landing() const { return landing_; }

    // Measured x of day n (from the week's first day, negative before it) relative to that day.
    std::map<int, double> edges;
    // Called once with the whole days a slide moved, never with 0.
    std::function<void(int)> commit = [](int) {};
    // What the last measured strip showed, so the page keeps it while it is rebuilt.
    std::optional<WeekLayout::Hours> heldHours;
    bool heldFold = false;
    bool heldScrolls = false;

    [[nodiscard]] double edge(int n) const;
    // The gesture's horizontal travel so far.
    void follow(double total);
    // The gesture's last non-zero horizontal step.
    void release(double velocity);
    // Slides by whole days without a gesture, as a mouse wheel's notches ask, and settles there.
    void step(int days);
    // Records the day positions and hours of a strip layout; any other layout changes nothing.
    void measure(const WeekLayout& layout, bool fold);
    // Days laid out on each side; set from outside only to pose a slide for a picture.
    void setReach(int reach);

    // The settle animation, for those that film or test a slide.
    [[nodiscard]] QVariantAnimation& settle() const { return *settle_; }
    // Seconds a settle over this distance takes.
    [[nodiscard]] static double settleSeconds(double distance);

Q_SIGNALS:
    void reachChanged(int reach);
    // The settle ended on other days: `commit` and the strip's end follow at once.
    void committing();

private:
    void settleOn(int days);
    void land(int days);

    int reach_ = 0;
    bool landing_ = false;
    DayOffset offset_;
    QVariantAnimation* settle_;
};
