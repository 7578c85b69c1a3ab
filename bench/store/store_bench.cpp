// What a refresh pass costs over a busy calendar: 5,000 (and 50,000) events in the refresh window
// from a source that answers at once, with the merge, the change watch, the events cache and the
// widget snapshot, every file on a memory-backed folder. "Time" is the pass from start to end,
// "CPU" the main thread's share of it, "allMs" the CPU time of every thread of the process
// (what the pass costs in all, which a busy machine does not inflate as it does "Time"), and
// "longestMs" the longest stretch the main thread worked without returning to its event loop
// (thread CPU time, for the same reason). And how much the store holding those events adds to the process's resident memory
// once freed memory is handed back.
//
// And reading the events cache of 5,000 events at start.
//
// Run: ./build/bench/store/store_bench
#include "base/day_calendar.h"
#include "base/defaults.h"
#include "base/private_files.h"
#include "platform/location/location.h"
#include "platform/maps/maps_service.h"
#include "reading/travel.h"
#include "store/events_cache.h"
#include "store/store.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <ctime>

namespace {

constexpr int eventCount = 5000;
constexpr int manyEvents = 50'000;

const QStringList titles{"Standup", "Design review", "1:1 Ann <> Me", "Gym", "Lunch with Bo", "Sprint planning",
                         "Dentist", "Board prep", "Customer call", "Hiring sync", "Focus time", "Coffee chat",
                         "Budget review", "Team retro", "Yoga", "Interview", "Vendor demo", "All hands"};
const QStringList places{"Café Einstein, Kurfürstenstraße 58, Berlin", "Torstraße 1, 10119 Berlin", "Zoom",
                         "Room 4.12", "Potsdamer Platz 1, Berlin"};

// The system calendar alone, answering from a list made beforehand.
class BenchSources final : public StoreSources {
public:
    QList<SystemCalendarEntry> calendars;
    QList<CalEvent> events;

    // A copy of the events of their own for the next read, made outside the timing: a real
    // read hands over events that nothing else holds.
    void prepare()
    {
        next = events;
        next->detach();
    }

    SystemAccess systemAccess() const override { return SystemAccess::full; }
    bool requestSystemAccess() override { return true; }
    QString systemFolder() const override { return {}; }
    SystemRead readSystem(Date, Date) const override
    {
        if (!next)
            return {calendars, events};
        SystemRead read{calendars, std::move(*next)};
        next.reset();
        return read;
    }
    bool systemHolds(const QString&) const override { return true; }
    QList<std::shared_ptr<GoogleAccount>> googleAccounts() override { return {}; }
    QStringList googleEmails() override { return {}; }
    // A pass writes nothing to its sources.
    void systemAdd(const QString&, Date, Date, const std::optional<QString>&) override {}
    void systemUpdate(const CalEvent&, const QString&, Date, Date, bool) override {}
    void systemRemove(const CalEvent&, bool) override {}
    void systemDuplicate(const CalEvent&, Date, Date) override {}
    bool systemCanEdit(const CalEvent&) const override { return false; }
    std::optional<QUrl> systemLink(const CalEvent&) const override { return std::nullopt; }
    void showSystem(const std::optional<QUrl>&) override {}

private:
    mutable std::optional<QList<CalEvent>> next;
};

// `count` events spread over the 30 days of the refresh window around `now`, in 20 calendars:
// a third with guests (so the change watch follows them), a fifth with a call link, a quarter
// with a place, some with notes.
QList<CalEvent> busyWindow(Date now, int count = eventCount)
{
    const DayCalendar calendar = DayCalendar::current();
    const Date first = calendar.addingDays(calendar.startOfDay(now), -8);
    QList<CalEvent> events;
    for (int i = 0; i < count; ++i) {
        CalEvent::Data event;
        event.id = QStringLiteral("a:e%1").arg(i);
        event.title = titles[i % titles.size()] + QStringLiteral(" %1").arg(i / 97);
        event.start = calendar.addingDays(first, i % 30) + 7 * 3600 + (i / 30 % 28) * 1800;
        event.end = event.start + (i % 3 + 1) * 1800;
        event.calendarID = QStringLiteral("a:cal%1").arg(i % 20);
        event.calendarName = QStringLiteral("Calendar %1").arg(i % 20);
        event.iCalUID = QStringLiteral("uid-%1@example.com").arg(i);
        if (i % 5 == 0)
            event.conferenceURL = QStringLiteral("https://meet.google.com/abc-defg-hij");
        if (i % 4 == 1)
            event.location = places[i % places.size()];
        if (i % 3 == 0)
            for (int guest = 0; guest < 1 + i % 5; ++guest)
                event.people.append({QStringLiteral("Guest %1").arg(guest), QStringLiteral("g%1@example.com").arg(guest),
                                     false, QStringLiteral("accepted")});
        if (i % 11 == 0)
            event.notes = QStringLiteral("Agenda: numbers for the quarter, hiring, the offsite.\n"
                                         "Join: https://meet.google.com/abc-defg-hij");
        events.append(CalEvent(std::move(event)));
    }
    return events;
}

QList<StoreSources::SystemCalendarEntry> calendarsOf()
{
    QList<StoreSources::SystemCalendarEntry> list;
    for (int i = 0; i < 20; ++i)
        list.append({QStringLiteral("cal%1").arg(i), QStringLiteral("Calendar %1").arg(i), QStringLiteral("Local")});
    return list;
}

// Resident memory in KiB, from /proc/self/statm.
double residentKiB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / 1024 : -1;
}

// The main thread's thread CPU time in milliseconds.
double mainThreadMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// The CPU time of every thread of the process in milliseconds.
double processMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// The longest the main thread works without coming back to its event loop: a timer due every
// millisecond notes the thread's CPU time each time it gets its turn, so the CPU time between
// two turns is the work done in between.
class Stretch final {
public:
    Stretch()
    {
        beat_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&beat_, &QTimer::timeout, [this] {
            const double now = mainThreadMs();
            longest_ = std::max(longest_, now - last_);
            last_ = now;
        });
    }
    // Starts timing the stretches, or stops: the timer's own turns cost the main thread time.
    void watch(bool on)
    {
        longest_ = 0;
        last_ = mainThreadMs();
        if (on)
            beat_.start(1);
        else
            beat_.stop();
    }
    // Counting the stretch under way, which no turn of the timer has closed yet.
    [[nodiscard]] double longest() const { return std::max(longest_, mainThreadMs() - last_); }

private:
    QTimer beat_;
    double last_ = mainThreadMs();
    double longest_ = 0;
};

// Lets the memory release that follows a burst of passes by 1.5 s happen outside the timing:
// passes run back to back here, as they never do in use.
void settle()
{
    QEventLoop loop;
    QTimer::singleShot(1600, &loop, &QEventLoop::quit);
    loop.exec();
}

// What a benchmark before left of the store's files goes: its events would be the new store's.
struct NoStoreFiles {
    NoStoreFiles()
    {
        QFile::remove(Store::diskPath());
        QFile::remove(Store::watchPath());
    }
};

// A store over the bench sources, as at a first start, with a travel estimator that has no
// position and so asks no one anything.
struct Bench {
    NoStoreFiles noFiles;
    Defaults defaults{QDir::home().filePath(QStringLiteral("defaults.json"))};
    BenchSources sources;
    Location location{nullptr};
    MapsService maps{defaults};
    Travel travel{location, maps, defaults};
    Store store{sources, defaults, travel};

    void pass() { QCoro::waitFor(store.refresh()); }
};

// Runs the benchmark's passes, `between` readying the sources for the next one outside the
// timing. Every other pass looks for stretches, the rest count the CPU time.
void timePasses(benchmark::State& state, Bench& bench, const std::function<void()>& between)
{
    Stretch stretch;
    double longest = 0;
    double mainMs = 0;
    double allMs = 0;
    int turn = 0;
    for (auto _ : state) {
        const bool watched = ++turn % 2 == 0;
        stretch.watch(watched);
        const double before = mainThreadMs();
        const double allBefore = processMs();
        bench.pass();
        state.PauseTiming();
        if (watched) {
            longest = std::max(longest, stretch.longest());
        } else {
            mainMs += mainThreadMs() - before;
            allMs += processMs() - allBefore;
        }
        settle();
        between();
        state.ResumeTiming();
    }
    const double counted = double((turn + 1) / 2);
    state.counters["longestMs"] = longest;
    state.counters["mainMs"] = mainMs / counted;
    state.counters["allMs"] = allMs / counted;
}

// Every pass finds one event renamed: the events are published, watched, saved and the
// snapshot written.
void passThatChanges(benchmark::State& state)
{
    Bench bench;
    bench.sources.calendars = calendarsOf();
    bench.sources.events = busyWindow(Date::now(), int(state.range(0)));
    bench.pass();
    const qsizetype renamed = bench.sources.events.size() / 2;
    const QString title = bench.sources.events[renamed]->title;
    int round = 0;
    const auto rename = [&] {
        bench.sources.events[renamed].edit().title = title + QString::number(++round % 2);
        bench.sources.prepare();
    };
    rename();
    timePasses(state, bench, rename);
}

// Every pass finds the same events: only the log line is written.
void passThatFindsNothingNew(benchmark::State& state)
{
    Bench bench;
    bench.sources.calendars = calendarsOf();
    bench.sources.events = busyWindow(Date::now(), int(state.range(0)));
    bench.pass();
    bench.sources.prepare();
    timePasses(state, bench, [&] { bench.sources.prepare(); });
}

// Resident memory of the process with the store holding 5,000 events, less that with the
// store empty; the source's own copy is dropped before measuring.
void memoryOfFiveThousandEvents(benchmark::State& state)
{
    for (auto _ : state) {
        Bench bench;
        bench.sources.calendars = calendarsOf();
        bench.pass();
        malloc_trim(0);
        const double empty = residentKiB();
        bench.sources.events = busyWindow(Date::now());
        bench.pass();
        bench.sources.events.clear();
        bench.sources.events.squeeze();
        malloc_trim(0);
        state.counters["extraMB"] = (residentKiB() - empty) / 1024;
        state.counters["events"] = double(bench.store.events().size());
    }
}

// Reading the events cache of 5,000 events at start, as the store does: "mainMs" is the reading
// thread's CPU time, "allMs" every thread's. With `whole` (argument 1) the file is decoded as
// one document, the way for any file of another shape, to compare with.
void readEventsCache(benchmark::State& state)
{
    const bool whole = state.range(0) == 1;
    EventsCache().save(busyWindow(Date::now()), {}, Date::now());
    double mainMs = 0;
    double allMs = 0;
    qsizetype events = 0;
    for (auto _ : state) {
        const double before = mainThreadMs();
        const double allBefore = processMs();
        if (whole) {
            const auto document = PrivateFiles::readJson(EventsCache::path());
            events = document ? EventsCache::Shape::fromJson(document->object())->events.size() : 0;
        } else {
            events = EventsCache::read()->events.size();
        }
        mainMs += mainThreadMs() - before;
        allMs += processMs() - allBefore;
    }
    state.counters["mainMs"] = mainMs / double(state.iterations());
    state.counters["allMs"] = allMs / double(state.iterations());
    state.counters["events"] = double(events);
}

BENCHMARK(readEventsCache)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(memoryOfFiveThousandEvents)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(passThatChanges)->Arg(eventCount)->Unit(benchmark::kMillisecond)->Iterations(12);
BENCHMARK(passThatFindsNothingNew)->Arg(eventCount)->Unit(benchmark::kMillisecond)->Iterations(12);
BENCHMARK(passThatChanges)->Arg(manyEvents)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(passThatFindsNothingNew)->Arg(manyEvents)->Unit(benchmark::kMillisecond)->Iterations(4);

} // namespace

int main(int argc, char** argv)
{
    // Settings, the store's files and the widget file on a memory-backed folder, as the
    // targets are stated; the same pinned zone and locale as the tests.
    QByteArray home = QByteArrayLiteral("/dev/shm/kelvoy-bench-XXXXXX");
    if (!mkdtemp(home.data()))
        return 1;
    for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        qputenv(name, home);
    qputenv("TZ", "Europe/Berlin");
    qputenv("LC_ALL", "en_US.UTF-8");
    tzset();
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    QDir(QString::fromLocal8Bit(home)).removeRecursively();
    return 0;
}
