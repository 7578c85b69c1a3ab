/*
 * Turns finger travel into a content offset and lands it on a whole day. follow lays out the extra
 * days and moves the offset; release or step picks a day, and settleOn animates to it, or jumps
 * there under reduced motion. land then commits the days and returns reach and offset to 0. While
 * the animation runs, landing_ makes follow, release and step return at once.
 */
#include "week/day_slide.h"

#include "base/landing_curve.h"
#include "platform/motion/reduce_motion.h"

#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace {

constexpr double rubberBand = 0.25;     // how far the content follows past a week either way
constexpr double flingSeconds = 10;     // a release carries on for ten steps of its velocity
constexpr double settleSpeed = 1600;    // points per second
constexpr double shortestSettle = 0.18;
constexpr double longestSettle = 0.34;

} // namespace

DaySlide::DaySlide(QObject* parent)
    : QObject(parent)
    , settle_(new QVariantAnimation(this))
{
    settle_->setObjectName(QStringLiteral("settle"));
    settle_->setEasingCurve(landingCurve());
    connect(settle_, &QVariantAnimation::valueChanged, this, [this](const QVariant& x) { offset_.setX(x.toDouble()); });
}

double DaySlide::edge(int n) const
{
    auto found = edges.find(n);
    // Days not measured yet are taken as 160 wide, so edge(-2) gives -320.
    return found != edges.end() ? found->second : n * defaultDayWidth;
}

void DaySlide::follow(double total)
{
    if (landing_)
        return;
    // Reach opens before the edges are read, so a layout made in answer to reachChanged can
    // measure them first.
    if (reach_ == 0)
        setReach(reachDays);
    const double far = edge(reachDays);
    const double back = edge(-reachDays);
    double x = total;
    // Later days have positive edges but negative offsets. With a far edge of 1120, a travel of
    // -1200 is 80 past it and gives -1120 - 20 = -1140.
    if (x < -far)
        x = (x + far) * rubberBand - far;
    else if (x > -back)
        x = (x + back) * rubberBand - back;
    offset_.setX(x);
}

void DaySlide::release(double velocity)
{
    if (reach_ <= 0 || landing_)
        return;
    // From x = -100 with a last step of -20 the target is -300; with days 160 wide, day 2 at -320
    // is nearest. On a tie the earlier day wins, as the comparison is strict.
    const double target = offset_.x() + flingSeconds * velocity;
    int best = -reachDays;
    for (int n = -reachDays + 1; n <= reachDays; ++n) {
        if (std::abs(-edge(n) - target) < std::abs(-edge(best) - target))
            best = n;
    }
    settleOn(best);
}

void DaySlide::step(int days)
{
    if (landing_)
        return;
    setReach(reachDays);
    settleOn(std::clamp(days, -reachDays, reachDays));
}

void DaySlide::settleOn(int days)
{
    const double dest = -edge(days);
    if (ReduceMotion::current()) {
        offset_.setX(dest);
        land(days);
        return;
    }
    landing_ = true;
    settle_->setStartValue(offset_.x());
    settle_->setEndValue(dest);
    settle_->setDuration(int(std::lround(settleSeconds(dest - offset_.x()) * 1000)));
    // settle_ is reused, so the connection must go after one landing, or a later slide would also
    // land with these days.
    connect(settle_, &QVariantAnimation::finished, this, [this, days] { land(days); }, Qt::SingleShotConnection);
    settle_->start();
}

double DaySlide::settleSeconds(double distance)
{
    // 400 points take 0.25 s; 160 would take 0.1 and are raised to 0.18.
    return std::clamp(std::abs(distance) / settleSpeed, shortestSettle, longestSettle);
}

void DaySlide::land(int days)
{
    // The week model begins its page `days` later in `commit`, so the day under the leading edge
    // stays there while the strip is given up.
    if (days != 0) {
        Q_EMIT committing();
        commit(days);
    }
    setReach(0);
    offset_.setX(0);
    // Cleared last, so after an animated settle a follow or step called from the handlers above is
    // still ignored.
    landing_ = false;
}

void DaySlide::measure(const WeekLayout& layout, bool fold)
{
    if (!(layout.lead > 0))
        return;
    heldHours = WeekLayout::Hours { layout.startHour, std::max(layout.endHour, layout.startHour) };
    heldFold = fold;
    heldScrolls = layout.scrolls;
    edges.clear();
    // Keys count from the first visible day: with visible.lower at 7, column 5 is stored as day
    // -2.
    for (int i = 0; i < layout.columns.size(); ++i)
        edges[i - layout.visible.lower] = layout.columns[i].x - layout.lead;
}

void DaySlide::setReach(int reach)
{
    if (reach == reach_)
        return;
    reach_ = reach;
    Q_EMIT reachChanged(reach);
}
