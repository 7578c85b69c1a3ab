// "--render-views": the views that need a long stretch of real events, drawn from the whole of
// 2026 read afresh from every source: a trip's week seen from home or from the trip, the month
// and year pages, and a sheet of typed command bars.
#include "almanac/almanac.h"
#include "almanac/month_page.h"
#include "almanac/year_page.h"
#include "base/day_calendar.h"
#include "base/log.h"
#include "command/command_view.h"
#include "devmodes/live/live_inputs.h"
#include "devmodes/live/live_modes.h"
#include "devmodes/live/paper_stack.h"
#include "devmodes/pictures/picture.h"
#include "devmodes/pictures/sample_calendar.h"
#include "devmodes/pictures/snapshots.h"
#include "devmodes/pictures/week_pictures.h"
#include "reading/headline.h"
#include "sources/google_accounts.h"
#include "store/store.h"
#include "week/week_bar.h"

#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

namespace {

constexpr QSizeF viewSize(1272, 777);

const QStringList commandTexts{QStringLiteral("priya"),
                               QStringLiteral("when is the 10k"),
                               QStringLiteral("move gym tomorrow to 8"),
                               QStringLiteral("push everything after 3 by 30 min"),
                               QStringLiteral("cancel lunch"),
                               QStringLiteral("make daily sync 45 min")};

// The year as read, without hidden calendars and declined invitations, and what is read from it.
struct Year {
    QList<CalEvent> events;
    Rhythm rhythm;
    Itinerary itinerary;
    std::function<CalendarShape(const CalEvent&)> shape;
};

// The zone named by KELVOY_HOME; the process's own when it is absent, empty or unknown.
QTimeZone homeZone()
{
    const QByteArray name = qgetenv("KELVOY_HOME");
    const QTimeZone named(name);
    return !name.isEmpty() && named.isValid() ? named : QTimeZone::systemTimeZone();
}

void week(const Year& year, const QDir& folder, const QString& name, Date now)
{
    WeekView::Inputs inputs;
    inputs.headline = Headline::line(now, year.events, year.rhythm, false, &year.itinerary);
    Snapshots::say(name + QStringLiteral(": ") + *inputs.headline);
    inputs.events = Snapshots::sevenDaysFrom(year.events, now);
    inputs.weekStart = DayCalendar::current().startOfDay(now);
    inputs.now = now;
    inputs.shape = year.shape;
    inputs.action = [now](const CalEvent& event) { return Snapshots::weekAction(event, now); };
    inputs.rhythm = year.rhythm;
    inputs.fold = Snapshots::earlierFold(year.events, now, year.rhythm);
    inputs.itinerary = year.itinerary;
    Snapshots::writeWeek(inputs, viewSize, folder, name);
}

// The week bar in a mode over a month or year page, on the moment's paper.
void writeAlmanacPage(QWidget* page, WeekMode mode, const QString& heading, Date now, const QDir& folder,
                      const QString& name)
{
    QWidget view;
    WeekBar::Inputs bar;
    bar.weekStart = DayCalendar::current().startOfDay(now);
    bar.now = now;
    bar.snapshot = true;
    bar.mode = mode;
    bar.heading = heading;
    stackOnPaper(view, new WeekBar(bar, {}), page, now);
    Snapshots::write(Picture::of(view, viewSize), folder, name);
}

void writeAlmanacs(const Year& year, const QDir& folder)
{
    const DayCalendar calendar = DayCalendar::current();
    const Date moment = calendar.date(2026, 9, 26, 10, 0);
    // The September page gets the almanac too: a month page draws its days from one.
    const Almanac almanac(year.events, year.rhythm, year.itinerary, year.shape);
    auto* october = new MonthPage;
    october->setPage(calendar.date(2026, 10, 1, 9, 0), almanac, moment);
    writeAlmanacPage(october, WeekMode::month, QStringLiteral("October 2026"), moment, folder,
                     QStringLiteral("3-month-october"));
    auto* september = new MonthPage;
    september->setPage(moment, almanac, moment);
    writeAlmanacPage(september, WeekMode::month, QStringLiteral("September 2026"), moment, folder,
                     QStringLiteral("4-month-september"));
    auto* wholeYear = new YearPage;
    wholeYear->setPage(2026, almanac, moment);
    writeAlmanacPage(wholeYear, WeekMode::year, QStringLiteral("2026"), moment, folder, QStringLiteral("5-year-2026"));
}

// Six typed command bars in three rows of two, over the whole year's events.
void writeCommands(const Year& year, const QDir& folder)
{
    const Date now = DayCalendar::current().date(2026, 9, 24, 11, 15);
    std::vector<std::unique_ptr<CommandView>> views;
    QList<Picture> rows;
    for (int r = 0; r < 3; ++r) {
        QList<Picture> bars;
        for (int c = 0; c < 2; ++c) {
            views.push_back(std::make_unique<CommandView>(
                CommandView::Fields{commandTexts.at(2 * r + c), now, year.events, std::nullopt, true, {}},
                CommandView::Callbacks{}));
            bars.append(Picture::of(*views.back()).shadowed(QColor::fromRgbF(0, 0, 0, 0.08), 12, QPointF(0, 4)));
        }
        rows.append(Picture::row(bars, 22, Qt::AlignVCenter));
    }
    Snapshots::write(Picture::column(rows, 22).onBackdrop(28), folder, QStringLiteral("6-command-find-and-change"));
}

} // namespace

namespace Snapshots {

QCoro::Task<> renderViews(QString path)
{
    const QDir into = folder(path);
    const DayCalendar calendar = DayCalendar::current();
    Store& store = Store::shared();
    const Date from = calendar.date(2026, 1, 1);
    const Date to = calendar.date(2027, 1, 1);
    // The store only knows the Google accounts once the keyring has answered, which this early
    // it has not: the run waits for that answer (bounded), away from the event loop.
    QThreadPool keyring;
    const QFuture<QList<GoogleTokens>> accounts =
        QtConcurrent::run(&keyring, [] { return GoogleAccounts::shared().load(); });
    co_await accounts;
    const Store::Fetched fetched = co_await store.fetch(from, to);
    Year year;
    for (const CalEvent& event : Store::merge(fetched.events, {})) {
        if (!store.hidden().contains(event->calendarID) && !event.declined())
            year.events.append(event);
    }
    Log::write(QStringLiteral("render-views: %1 events in 2026, access %2")
                   .arg(year.events.size())
                   .arg(store.systemAccess() ? QStringLiteral("true") : QStringLiteral("false")));
    year.rhythm = Rhythm(year.events, {});
    const QTimeZone home = homeZone();
    year.itinerary = Itinerary(year.events, home);
    year.shape = LiveInputs::shape(store);
    if (home.id() != QTimeZone::systemTimeZoneId()) {
        week(year, into, QStringLiteral("2-week-on-the-trip"), calendar.date(2026, 10, 13, 10, 20));
        co_return;
    }
    week(year, into, QStringLiteral("1-week-trip-ahead"), calendar.date(2026, 10, 7, 10, 5));
    writeAlmanacs(year, into);
    writeCommands(year, into);
    say(QStringLiteral("Rendered views to ") + into.absolutePath());
}

} // namespace Snapshots
