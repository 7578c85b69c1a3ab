/*
 * Turns commands into page numbers and hands them to goTo or reset; index_ itself changes only
 * when land reports the page shown. A week page's first day is base_ plus index plus drift_, so
 * start_ is recomputed whenever one of them changes. Commands that turn pages do nothing while a
 * day slide is under way.
 */
#include "week/week_model.h"

#include "base/day_calendar.h"
#include "base/defaults.h"
#include "base/formats.h"
#include "core/week_start.h"

#include <algorithm>

namespace {

const QString zoomKey = QStringLiteral("weekZoom");

DayCalendar calendar()
{
    return DayCalendar::current();
}

} // namespace

// today() calls clock_, so clock_ must stay declared before base_. The stored zoom is clamped
// before it is narrowed to int.
WeekModel::WeekModel(Defaults& defaults, Clock clock, QObject* parent)
    : QObject(parent)
    , defaults_(defaults)
    , clock_(std::move(clock))
    , base_(today())
    , start_(base_)
    , daySlide_(this)
    , zoom_(int(std::clamp<qint64>(defaults.integer(zoomKey).value_or(0), minZoom, maxZoom)))
{
}

Date WeekModel::weekStart(Date date)
{
    return ::weekStart(date);
}

Date WeekModel::opening(Date date, Date today)
{
    return weekOpening(date, today, Defaults::standard(), calendar(), Formats::current().qlocale());
}

Date WeekModel::previousWeek(Date date)
{
    return ::previousWeek(date, Defaults::standard(), calendar(), Formats::current().qlocale());
}

int WeekModel::days(Date from, Date to)
{
    return calendar().daysBetween(from, to);
}

Date WeekModel::today() const
{
    return calendar().startOfDay(clock_());
}

bool WeekModel::sliding() const
{
    return daySlide_.reach() > 0 || daySlide_.landing();
}

Date WeekModel::start(int i) const
{
    return calendar().addingDays(base_, i + drift_);
}

Date WeekModel::month(int i) const
{
    const DayCalendar cal = calendar();
    const DayCalendar::Components now = cal.components(clock_());
    return cal.addingMonths(cal.date(now.year, now.month, 1), i);
}

int WeekModel::year(int i) const
{
    return calendar().components(clock_()).year + i;
}

// index_ is kept, so start_ may jump; open and setMode follow with a reset to the right page.
void WeekModel::rebase()
{
    base_ = today();
    drift_ = 0;
    start_ = start(index_);
    Q_EMIT changed();
}

void WeekModel::back()
{
    if (sliding())
        return;
    if (mode_ != WeekMode::week)
        goTo(index_ - 1);
    else
        goTo(days(base_, previousWeek(start_)) - drift_);
}

void WeekModel::forward()
{
    if (sliding())
        return;
    if (mode_ != WeekMode::week)
        goTo(index_ + 1);
    else
        goTo(days(base_, calendar().addingDays(weekStart(start_), 7)) - drift_);
}

void WeekModel::goToday()
{
    if (sliding())
        return;
    goTo(mode_ != WeekMode::week ? 0 : days(base_, clock_()) - drift_);
}

void WeekModel::open(Date day)
{
    if (sliding())
        return;
    rebase();
    mode_ = WeekMode::week;
    Q_EMIT changed();
    reset(days(base_, opening(day, base_)) - drift_);
}

void WeekModel::setMode(WeekMode mode)
{
    if (mode == mode_ || sliding())
        return;
    rebase();
    mode_ = mode;
    Q_EMIT changed();
    reset(0);
}

void WeekModel::zoomBy(int step)
{
    held_.reset();
    zoom_ = step == 0 ? 0 : std::clamp(zoom_ + step, minZoom, maxZoom);
    defaults_.setValue(zoomKey, zoom_);
    Q_EMIT changed();
}

void WeekModel::slid(int days)
{
    // The first commit's hours win over later ones, until land or zoomBy drops them.
    if (!held_ && daySlide_.heldHours)
        held_ = Held {*daySlide_.heldHours, daySlide_.heldFold};
    drift_ += days;
    start_ = start(index_);
    Q_EMIT changed();
}

void WeekModel::land(int i)
{
    index_ = i;
    start_ = start(i);
    held_.reset();
    Q_EMIT changed();
}

void WeekModel::rollIfNeeded()
{
    // Only a page that began yesterday moves. base_ stays put and drift_ takes the extra day, so
    // index_ remains valid.
    if (mode_ == WeekMode::week && calendar().isSameDay(start_, calendar().addingDays(today(), -1)))
        slid(1);
}
