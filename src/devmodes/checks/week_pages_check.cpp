/*
 * Tests the week functions by their properties instead of a table of dates: a page starts on the
 * right weekday, moves by 1 to 7 days and shows the day it was opened for. One Page object is
 * reused for the whole run; the loops set the stored week start, the expected weekday, today and
 * the label on it before the checks read them. Each check passes through its counter, which feeds
 * the closing line.
 */
#include "devmodes/checks/week_pages_check.h"

#include "base/day_calendar.h"
#include "base/formats.h"
#include "core/week_start.h"
#include "devmodes/checks/check_report.h"

#include <QJsonObject>

namespace WeekPagesCheck {
namespace {

// The order carries meaning: the position plus one is the weekday number, so sunday is 1 and
// saturday 7. "system" is handled apart and has to stay behind the seven days.
const QStringList values{"sunday", "monday", "tuesday", "wednesday", "thursday", "friday", "saturday", "system"};

// One week-start value and one today, with everything its checks read.
struct Page {
    // The run fills the first two members by position, so these references have to stay in front.
    // The settings are read through the same object the run changes, so a new week start needs no
    // new Page.
    CheckReport& report;
    const Defaults& defaults;
    DayCalendar calendar = DayCalendar::current();
    QLocale locale = Formats::current().qlocale();
    int first = 1; // the weekday a week must start on
    Date today = Date();
    QString label = QString();
    int count = 0;

    [[nodiscard]] static QString name(Date date) { return Formats::current().formatSkeleton(date, "EEEMMMd"); }
    [[nodiscard]] Date startOf(Date date) const { return weekStart(date, defaults, calendar, locale); }
    [[nodiscard]] Date back(Date date) const { return previousWeek(date, defaults, calendar, locale); }
    [[nodiscard]] int weekday(Date date) const { return calendar.weekday(date); }
    [[nodiscard]] int days(Date from, Date to) const { return calendar.daysBetween(from, to); }
    [[nodiscard]] bool within(int value, int lower, int upper) const { return value >= lower && value <= upper; }

    void check(bool passed, const std::function<QString()>& text)
    {
        ++count;
        // The text is passed as a function, so the dates in it are formatted only if the report
        // asks for it.
        report.check(passed, [&] { return label + text(); });
    }
};

void pageAround(Page& p, Date d)
{
    // With weeks from Monday, Wednesday the 14th has its next page on the 19th, 5 days ahead, and
    // its previous one on the 12th, 2 back. From Monday the 12th itself both are 7 days away. A
    // distance of 0 fails, as paging would then stand still.
    const Date next = p.calendar.addingDays(p.startOf(d), 7);
    const Date previous = p.back(d);
    const QString page = ", page " + Page::name(d);
    p.check(p.weekday(next) == p.first, [&] { return page + ": next week starts " + Page::name(next) + ", its first day"; });
    p.check(p.within(p.days(d, next), 1, 7), [&] { return page + ": next week is within 7 days ahead"; });
    p.check(p.weekday(previous) == p.first,
            [&] { return page + ": last week starts " + Page::name(previous) + ", its first day"; });
    p.check(p.within(p.days(previous, d), 1, 7), [&] { return page + ": last week is within 7 days back"; });
    p.check(p.calendar.isSameDay(p.back(next), p.startOf(d)),
            [&] { return page + ": next then back is this week's first day"; });
}

void opening(Page& p, Date d)
{
    const Date opened = weekOpening(d, p.today, p.defaults, p.calendar, p.locale);
    p.check(p.within(p.days(opened, d), 0, 6),
            [&] { return ": " + Page::name(d) + " opens on " + Page::name(opened) + ", which shows it"; });
    p.check(p.calendar.isSameDay(opened, p.today) || p.weekday(opened) == p.first,
            [&] { return ": " + Page::name(d) + " opens on today or a week's first day"; });
}

void aroundToday(Page& p)
{
    const Date day = p.calendar.startOfDay(p.today);
    for (int k = -9; k <= 9; ++k)
        pageAround(p, p.calendar.addingDays(day, k));
    const Date start = p.startOf(p.today);
    // Going back from inside a week stops at that week's first day; only from the first day itself
    // does it go a whole week back.
    const Date expected = p.weekday(p.today) == p.first ? p.calendar.addingDays(p.calendar.startOfDay(start), -7) : start;
    p.check(p.calendar.isSameDay(p.back(p.today), expected), [] { return QStringLiteral(": one week back from today"); });
    // These 49 days are seven full weeks. With 19 pages of five checks, 49 openings of two and the
    // one above, each today makes 194 checks.
    for (int j = -21; j <= 27; ++j)
        opening(p, p.calendar.addingDays(day, j));
}

} // namespace

bool run(CheckReport& report, Defaults& defaults)
{
    Page p{report, defaults};
    for (const QString& value : values) {
        // Has to come before the checks, which read the week start from these settings.
        defaults.setVolatileDomain({{"weekStart", value}});
        p.first = value == "system" ? localeFirstWeekday(p.locale) : int(values.indexOf(value)) + 1;
        for (int date = 4; date <= 18; ++date) {
            p.today = p.calendar.date(2026, 10, date, 10);
            p.label = value + ", today " + Page::name(p.today);
            aroundToday(p);
        }
    }
    // The settings may be the shared standard ones, which outlive this run, so the last test value
    // is taken off them again.
    defaults.removeVolatileDomain();
    report.expect(QString::number(p.count) + " checks across every week start", report.passed());
    return report.passed();
}

} // namespace WeekPagesCheck
