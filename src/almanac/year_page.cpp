/*
 * Shows a year as twelve month blocks, four across and three down, and finds the day under a
 * point. Layout gives each block and cell its place, and Month works out where a month's days fall
 * in its grid of weeks. For a click, the press point is kept until release, day() turns it into a
 * date by the same measures, and open() receives the result, which is empty off the days.
 */
#include "almanac/year_page.h"

#include "base/day_calendar.h"
#include "base/formats.h"
#include "core/week_start.h"

#include <QApplication>
#include <QMouseEvent>

#include <algorithm>

// A block 238 high gives (238 - 58) / 6 = 30, but cells 30 wide cap it at 27.
qreal YearPage::Layout::cellHeight() const
{
    // Six rows under a 50-point header with at least 8 below, never taller than 0.9 of a width.
    return std::min((blockHeight() - 58) / 6, 0.9 * cellWidth());
}

QPointF YearPage::Layout::origin(int month) const
{
    // Months count from 1: July is 6 from the start, so column 2, row 1.
    const int column = (month - 1) % 4;
    const int row = (month - 1) / 4;
    return {24 + column * blockWidth(), 14.4 + row * blockHeight()};
}

QRectF YearPage::Layout::cell(int month, int row, int column) const
{
    const qreal width = cellWidth();
    const qreal height = cellHeight();
    return {origin(month).x() + column * width, gridTop(month) + row * height, width, height};
}

YearPage::Month::Month(int year, int number)
    : number(number)
{
    const DayCalendar calendar = DayCalendar::current();
    first = calendar.date(year, number, 1);
    // The blank cells before the 1st: 2 when weeks start on Monday and the month on a Wednesday.
    lead = calendar.daysBetween(weekStart(first), first);
    length = calendar.localDate(first).daysInMonth();
    last = calendar.addingDays(first, length - 1);
}

YearPage::YearPage(QWidget* parent)
    : AlmanacPage(parent)
{
    setPage(DayCalendar::current().components(Date::now()).year, Almanac::empty(), Date::now());
}

void YearPage::setPage(int year, const Almanac& almanac, Date now)
{
    // makePlan() reads the year and the values, so both are set before replan().
    year_ = year;
    setValues(almanac, now);
    replan();
}

std::optional<Date> YearPage::day(QPointF at, const Layout& layout) const
{
    const qreal width = layout.cellWidth();
    const qreal height = layout.cellHeight();
    for (int number = 1; number <= 12; ++number) {
        const qreal dx = at.x() - layout.origin(number).x();
        const qreal dy = at.y() - layout.gridTop(number);
        // The far edges are left out, which keeps columns within 0 to 6 and rows within 0 to 5.
        // With cells of no size every point is skipped, so the divisions below never meet a zero.
        if (dx < 0 || dx >= 7 * width || dy < 0 || dy >= 6 * height)
            continue;
        const Month month(year_, number);
        // Row 1, column 3 with a lead of 2 gives 7 + 3 - 2 = 8, the 9th. Blank cells fall below 0
        // or past the length.
        const int index = int(dy / height) * 7 + int(dx / width) - month.lead;
        if (index < 0 || index >= month.length)
            return std::nullopt;
        return DayCalendar::current().addingDays(month.first, index);
    }
    return std::nullopt;
}

QString YearPage::spoken(int number) const
{
    const Month month(year_, number);
    const DayCalendar calendar = DayCalendar::current();
    qsizetype news = 0;
    for (int i = 0; i < month.length; ++i)
        news += almanac().days().value(Itinerary::key(calendar.addingDays(month.first, i), calendar)).news.size();
    const QStringList places = placeNames(almanac().itinerary().trips(month.first, month.last));
    const QString name = Formats::current().monthNames(Formats::Width::Wide).value(number - 1);
    QString text = QStringLiteral("%1: %2 %3 besides routine")
                       .arg(name)
                       .arg(news)
                       .arg(news == 1 ? QStringLiteral("event") : QStringLiteral("events"));
    // Reads like "May: 1 event besides routine, in Rome and Oslo"; without trips the sentence ends
    // after "routine".
    if (!places.isEmpty())
        text += QStringLiteral(", in ") + places.join(QStringLiteral(" and "));
    return text;
}

QString YearPage::label() const
{
    return QString::number(year_);
}

QRectF YearPage::elementArea(int index) const
{
    // Index 0 is January. The area is the whole block, header included, unlike the grid that day()
    // tests.
    const Layout measures = layout();
    return {measures.origin(index + 1), QSizeF(measures.blockWidth(), measures.blockHeight())};
}

PagePlan YearPage::makePlan(QSizeF size) const
{
    return draw(year_, almanac(), now(), size, devicePixelRatioF());
}

void YearPage::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        pressed_ = event->position();
}

// A click opens the day it landed on; a press that moved further than a drag would is no click.
void YearPage::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !pressed_)
        return;
    const QPointF from = *pressed_;
    // Cleared before the distance test, so a drag uses up its press too.
    pressed_.reset();
    // Distance is across plus down: with a limit of 10, moving 6 and 5 makes 11 and opens nothing.
    // The day is taken from where the press began.
    if ((event->position() - from).manhattanLength() < QApplication::startDragDistance())
        open(day(from, layout()));
}
