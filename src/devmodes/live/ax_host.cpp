/*
 * Fills a week, a panel and a month view from the shared store at one moment, shows them off the
 * screen and turns the event loop until a timer ends it. The views are built one by one and handed
 * to host(), which places, shows and stores them in a single list that owns them. That list is
 * emptied before run() returns.
 */
#include "devmodes/live/ax_host.h"

#include "almanac/almanac.h"
#include "almanac/month_page.h"
#include "base/day_calendar.h"
#include "devmodes/live/live_inputs.h"
#include "panel/panel_view.h"
#include "reading/horizon.h"
#include "shell/activation_policy.h"
#include "store/store.h"
#include "week/week_model.h"
#include "week/week_view.h"

#include <QApplication>
#include <QTimer>

#include <algorithm>
#include <climits>
#include <memory>
#include <vector>

namespace AxHost {
namespace {

using Windows = std::vector<std::unique_ptr<QWidget>>;

// Window n sits 1500 points further left than the one before, below a title bar only.
void host(Windows& windows, QWidget* view, const QString& title, QSize size)
{
    // Counted before the window is added, so the three land at -6000, -7500 and -9000. The step
    // must stay above the widest window, 1272 points here, or they would overlap.
    const int n = int(windows.size());
    view->setWindowTitle(title);
    view->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    view->setFixedSize(size);
    view->move(-6000 - 1500 * n, 0);
    // Has to be set before show(), which is when Qt looks at it; otherwise the window could take
    // the focus.
    view->setAttribute(Qt::WA_ShowWithoutActivating);
    view->show();
    // The list takes ownership here, so callers pass a fresh view and do not delete it.
    windows.emplace_back(view);
}

QWidget* weekView(Store& store, Date now)
{
    WeekView::Inputs inputs = LiveInputs::week(store, WeekModel::weekStart(now), now);
    inputs.rhythm = store.rhythm();
    return new WeekView(inputs);
}

DayModel panelDay(Store& store, Date now)
{
    DayModel day;
    day.now = now;
    day.today = store.day(store.now());
    day.tomorrowFirst = store.tomorrowFirst();
    day.shape = LiveInputs::shape(store);
    day.action = LiveInputs::action(store);
    day.rhythm = store.rhythm();
    day.ahead = DayModel::aheadOf(now, store.visible());
    // A made-up notice, so the panel has one to walk whatever the calendar holds.
    day.notices = {PanelNotice{QStringLiteral("x"), PanelNotice::Kind::moved, QStringLiteral("Moved"),
                               QStringLiteral("Sample, now Tuesday at 10:00"), QStringLiteral("Show"), std::nullopt}};
    return day;
}

// A wait longer than a timer holds (about 24 days) runs as a chain of the longest timers.
void exitAfter(double seconds)
{
    const double ms = std::max(0.0, seconds * 1000);
    if (ms > INT_MAX) {
        // Thirty days are 2,592,000,000 ms, above the limit of 2,147,483,647. The first timer runs
        // for the limit, then the function starts again with the remaining 444,516 seconds or so,
        // which fit.
        QTimer::singleShot(INT_MAX, qApp, [seconds] { exitAfter(seconds - INT_MAX / 1000.0); });
        return;
    }
    QTimer::singleShot(int(ms), qApp, [] { QCoreApplication::exit(0); });
}

} // namespace

int run(double seconds, int argc, char** argv)
{
    // Tools read the views' elements over the desktop's accessibility bus, with no screen reader.
    qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    QApplication app(argc, argv);
    Activation::setPolicy(ActivationPolicy::accessory);
    Store& store = Store::shared();
    const Date now = Date::now();
    Windows windows;
    host(windows, weekView(store, now), QStringLiteral("ax week"), QSize(1272, 777));
    const DayModel day = panelDay(store, now);
    // The height follows the day's content: a horizon of 300.5 points gives 460.5, cut to 460.
    const int panelHeight = int(Horizon(day).height + 116 + 44);
    PanelView::Fields fields;
    fields.day = day;
    host(windows, new PanelView(std::move(fields), store), QStringLiteral("ax panel"), QSize(360, panelHeight));
    const Almanac almanac(store.visible(), store.rhythm(), store.itinerary(), LiveInputs::shape(store));
    auto* month = new MonthPage;
    month->setPage(now, almanac, now);
    host(windows, month, QStringLiteral("ax month"), QSize(1272, 737));
    exitAfter(seconds);
    const int status = QApplication::exec();
    // Locals go in reverse order of declaration, so the almanac and the day would otherwise go
    // before the windows. Clearing here takes the views down first.
    windows.clear();
    return status;
}

} // namespace AxHost
