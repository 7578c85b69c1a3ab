// The today panel on a busy day (30 events today and a trip ahead, read by the real store from
// a calendar folder): opening it to the end of today's first paint, the first time and later;
// building one page (day model, layout, widgets); and the paging: one sideways drag step of the
// swipe host, with both pages' heights asked and the window's height following, after the first
// step has built the next page. The first opening runs first, while the fonts are cold.
//
// Run: ./build/bench/panel/panel_bench
#include "base/day_calendar.h"
#include "base/defaults.h"
#include "base/private_files.h"
#include "panel/pager_model.h"
#include "panel/panel_page.h"
#include "panel/slide_host.h"
#include "panel/today_panel.h"
#include "platform/keychain/memory_keychain.h"
#include "platform/location/location.h"
#include "platform/maps/maps_service.h"
#include "reading/travel.h"
#include "sources/google_accounts.h"
#include "sources/live_store_sources.h"
#include "store/store.h"
#include "ui/floating_panel.h"
#include "ui/font_warmup.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

QByteArray stamp(Date date)
{
    return date.toQDateTime().toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")).toUtf8();
}

void writeEvent(const QString& folder, const QString& uid, const QString& title, Date start, Date end,
                const QString& location)
{
    PrivateFiles::write(folder + QLatin1Char('/') + uid + QStringLiteral(".ics"),
                        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Kelvoy bench//EN\r\nBEGIN:VEVENT\r\nUID:"
                            + uid.toUtf8() + "\r\nDTSTAMP:" + stamp(start) + "\r\nDTSTART:" + stamp(start)
                            + "\r\nDTEND:" + stamp(end) + "\r\nSUMMARY:" + title.toUtf8() + "\r\nLOCATION:"
                            + location.toUtf8() + "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
}

// A busy day at noon: 30 events today from 7:00, every 25 minutes, a third of them calls, and a
// stay in Tokyo from the day after tomorrow with a call at night there and a dentist back home.
struct BusyDay {
    QTemporaryDir folder;
    Defaults defaults{folder.filePath(QStringLiteral("defaults.json"))};
    MemoryKeychain keychain;
    GoogleAccounts accounts{keychain};
    LiveStoreSources sources{defaults, accounts};
    Location location{nullptr};
    MapsService maps{defaults};
    Travel travel{location, maps, defaults};
    Date noon = DayCalendar::current().settingTime(Date::now(), 12, 0);
    Store store{sources, defaults, travel, [this] { return noon; }};

    BusyDay()
    {
        const QString root = folder.filePath(QStringLiteral("calendars"));
        const QString work = root + QStringLiteral("/local/Work");
        QDir().mkpath(work);
        defaults.setValue(QStringLiteral("calendarRoot"), root);
        const Date seven = DayCalendar::current().settingTime(noon, 7, 0);
        for (int i = 0; i < 30; ++i) {
            const Date start = seven + i * 1500.0;
            writeEvent(work, QStringLiteral("busy-%1").arg(i), QStringLiteral("Meeting %1 about the plan").arg(i), start,
                       start + 1200, i % 3 == 0 ? QStringLiteral("https://meet.google.com/abc-defg-hij") : QStringLiteral("Room 4.12"));
        }
        const Date stay = DayCalendar::current().addingDays(DayCalendar::current().startOfDay(noon), 2);
        writeEvent(work, QStringLiteral("stay"), QStringLiteral("Hotel Okura"), stay + 15 * 3600, stay + 4 * 86400 + 11 * 3600,
                   QStringLiteral("Hotel Okura, Tokyo"));
        // During the trip: a sync at 16:00 home time, night in Tokyo, and a dentist back home.
        for (int i = 1; i < 4; ++i) {
            const Date sync = DayCalendar::current().settingTime(stay + i * 86400.0 + 3600, 16, 0);
            writeEvent(work, QStringLiteral("sync-%1").arg(i), QStringLiteral("Team sync"), sync, sync + 1800,
                       QStringLiteral("https://meet.google.com/abc-defg-hij"));
        }
        const Date dentist = DayCalendar::current().settingTime(stay + 2 * 86400.0 + 3600, 10, 0);
        writeEvent(work, QStringLiteral("dentist"), QStringLiteral("Dentist"), dentist, dentist + 3600,
                   QStringLiteral("Torstraße 1, 10119 Berlin"));
        QCoro::waitFor(store.refresh());
    }
};

BusyDay& busyDay()
{
    static auto* day = new BusyDay;
    return *day;
}

// Notes when a widget gets its first paint event.
class PaintWatch final : public QObject {
public:
    explicit PaintWatch(QWidget& widget) { widget.installEventFilter(this); }
    bool painted = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        painted = painted || event->type() == QEvent::Paint;
        return false;
    }
};

// showPanel() to the end of today's page's first paint: the window shows when the platform
// exposes it, and the turn of the event loop that paints the page also puts it on screen.
// Returns the pages built by then.
int openAndPaint(TodayPanel& panel)
{
    panel.showPanel();
    PaintWatch watch(*panel.card()->pageView(0));
    while (!watch.painted)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return int(panel.card()->builtPages().size());
}

void ShowPanelFirst(benchmark::State& state)
{
    BusyDay& day = busyDay();
    TodayPanel panel(day.store, day.travel, {}, [] { return PanelActions(); }, false);
    // As the program does once it has read the calendars, at an idle moment.
    QElapsedTimer warming;
    warming.start();
    panel.warm();
    state.counters["warming ms"] = double(warming.nsecsElapsed()) / 1e6;
    for (auto _ : state)
        state.counters["pages built by then"] = openAndPaint(panel);
    state.counters["events today"] = double(day.store.day(day.noon).size());
    state.counters["notices"] = double(day.store.notices().size());
}
BENCHMARK(ShowPanelFirst)->Iterations(1)->Unit(benchmark::kMillisecond);

void ShowPanelLater(benchmark::State& state)
{
    BusyDay& day = busyDay();
    TodayPanel panel(day.store, day.travel, {}, [] { return PanelActions(); }, false);
    // The first opening, whichever benchmark runs first.
    openAndPaint(panel);
    panel.hidePanel();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        openAndPaint(panel);
        state.PauseTiming();
        panel.hidePanel();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(ShowPanelLater)->Unit(benchmark::kMillisecond);

void BuildPage(benchmark::State& state)
{
    BusyDay& day = busyDay();
    PagerModel pager;
    for (auto _ : state) {
        PanelPage page(day.store, day.travel, 0, pager, PanelActions(), [](qreal) {});
        benchmark::DoNotOptimize(page.content());
    }
}
BENCHMARK(BuildPage)->Unit(benchmark::kMillisecond);

void DragStep(benchmark::State& state)
{
    QWidget window;
    int made = 0;
    auto* host = new SlideHost(
        [&](int k) {
            ++made;
            return new QLabel(QStringLiteral("Page %1").arg(k));
        },
        &window);
    host->heightFor = [](int k) { return 300.0 + 40 * (k % 2); };
    host->resizeWindow = [&](qreal height, double, const std::optional<QEasingCurve>&) {
        window.resize(360, int(height));
        host->resize(360, int(height));
    };
    window.resize(360, 300);
    host->resize(360, 300);
    window.show();
    QCoreApplication::processEvents();
    host->track({ true, false, false, false, true, -60, 0 });
    const int builtBefore = made;
    qreal dx = -3;
    for (auto _ : state) {
        host->track({ false, false, false, false, true, dx, 0 });
        dx = -dx; // to and fro, so the drag stays between the same two pages
    }
    state.counters["pages built while dragging"] = made - builtBefore;
}
BENCHMARK(DragStep)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The store's files go to folders of their own, never the user's.
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    // As the program does at start-up, long before anyone can click its tray item.
    FontWarmup::start().waitForFinished();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
