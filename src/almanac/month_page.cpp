/*
 * Turns a month into a grid of whole weeks and maps between its cells, points and dates. The
 * layout is computed afresh from the month and widget size on each request, so clicks, accessible
 * elements and drawing agree without shared state to update.
 */
#include "almanac/month_page.h"

#include "base/day_calendar.h"
#include "base/formats.h"
#include "core/week_start.h"

#include <QMouseEvent>

#include <algorithm>

MonthPage::Layout::Layout(Date month, QSizeF size)
{
    const DayCalendar calendar = DayCalendar::current();
    const QDate shown = calendar.localDate(month);
    first = calendar.date(shown.year(), shown.month(), 1);
    gridStart = weekStart(first);
    const int lead = calendar.daysBetween(gridStart, first);
    const int length = shown.daysInMonth();
    // Adding 6 rounds up to whole weeks: 6 leading days and 28 in the month give 40 / 7, so 5
    // rows.
    rows = (lead + length + 6) / 7;
    cellW = size.width() / 7;
    cellH = (size.height() - strip) / rows;
}

std::optional<Date> MonthPage::Layout::day(QPointF at) const
{
    // A page too small for cells has no day to give, and dividing by its cells would be undefined.
    if (at.y() <= strip || !hasCells())
        return std::nullopt;
    // The clamp catches the right edge, where x / cellW reaches 7, and points beyond the grid.
    const int column = std::clamp(int(at.x() / cellW), 0, 6);
    const int row = std::clamp(int((at.y() - strip) / cellH), 0, rows - 1);
    return DayCalendar::current().addingDays(gridStart, row * 7 + column);
}

MonthPage::MonthPage(QWidget* parent)
    : AlmanacPage(parent)
{
    setPage(Date::now(), Almanac::empty(), Date::now());
}

void MonthPage::setPage(Date month, const Almanac& almanac, Date now)
{
    // Set before replan(), because makePlan() reads it.
    month_ = month;
    setValues(almanac, now);
    replan();
}

QList<Date> MonthPage::days(Date from)
{
    const DayCalendar calendar = DayCalendar::current();
    const int length = calendar.localDate(from).daysInMonth();
    QList<Date> days;
    for (int i = 0; i < length; ++i)
        days.append(calendar.addingDays(from, i));
    return days;
}

PagePlan MonthPage::makePlan(QSizeF size) const
{
    return draw(month_, almanac(), now(), size, devicePixelRatioF());
}

void MonthPage::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        open(layout().day(event->position()));
}

QString MonthPage::label() const
{
    return Formats::current().formatSkeleton(layout().first, QStringLiteral("yMMMM"));
}

int MonthPage::elementCount() const
{
    return DayCalendar::current().localDate(layout().first).daysInMonth();
}

QString MonthPage::elementText(int index) const
{
    return almanac().spoken(elementDay(index));
}

Date MonthPage::elementDay(int index) const
{
    return DayCalendar::current().addingDays(layout().first, index);
}

QRectF MonthPage::elementArea(int index) const
{
    const Layout grid = layout();
    const int cell = DayCalendar::current().daysBetween(grid.gridStart, grid.first) + index;
    // The integer division comes first and yields the row. With 6 leading days, index 1 is cell 7:
    // column 0 of row 1.
    return {cell % 7 * grid.cellW, strip + cell / 7 * grid.cellH, grid.cellW, grid.cellH};
}
