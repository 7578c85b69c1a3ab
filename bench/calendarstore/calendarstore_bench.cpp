// Reading a month from a large vdir: 10,000 event files in four calendars, a tenth of them
// repeating (some with changed and removed occurrences), about half with a VTIMEZONE block as
// CalDAV servers write them. Compares a cold read (nothing cached) and a warm one (nothing
// changed) with libical alone reading and parsing the same files, and a start that finds the
// files' contents kept on disk by the run before.
//
// The hostile set: files that must not hurt whatever they hold, each read cold through the
// system-calendar adapter, with the peak memory the read took: an endless every-second series,
// a 10-MB property on one line, a daily series with 20,000 attendees read for a year, and a
// broken file read first and again (the second read must parse nothing).
//
// The contents file: one calendar file of 2,500 to 20,000 events (a whole-history export, a
// tenth of them weekly series) read, and what it holds encoded for the disk and decoded again.
// Encoding costs its size: it stays within a few times the read of the same file.
//
// Run: ./build/bench/calendarstore/calendarstore_bench
#include "base/day_calendar.h"
#include "base/defaults.h"
#include "platform/calendarstore/calendar_store.h"
#include "platform/calendarstore/contents_file.h"
#include "platform/calendarstore/ics_reader.h"
#include "platform/calendarstore/occurrence_cache.h"
#include "sources/system_calendar.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <libical/ical.h>

#include <malloc.h>

#include <map>

namespace {

constexpr int fileCount = 10000;
constexpr int calendarCount = 4;

const QByteArray berlinZone =
    "BEGIN:VTIMEZONE\r\nTZID:Europe/Berlin\r\nBEGIN:DAYLIGHT\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\n"
    "TZNAME:CEST\r\nDTSTART:19700329T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU\r\nEND:DAYLIGHT\r\n"
    "BEGIN:STANDARD\r\nTZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\nTZNAME:CET\r\nDTSTART:19701025T030000\r\n"
    "RRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n";

QByteArray stamp(const QDateTime& time)
{
    return time.toString("yyyyMMdd'T'HHmmss").toLatin1();
}

QByteArray eventFile(int index, const QDateTime& start, QRandomGenerator& random)
{
    const bool zoned = index % 2 == 0;
    const QByteArray zoneParameter = zoned ? ";TZID=Europe/Berlin" : "";
    const QByteArray startText = zoned ? stamp(start) : stamp(start.toUTC()) + "Z";
    const QByteArray endText = zoned ? stamp(start.addSecs(3600)) : stamp(start.addSecs(3600).toUTC()) + "Z";
    const QByteArray uid = "event-" + QByteArray::number(index) + "@example.com";
    QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Bench//Bench//EN\r\n";
    if (zoned)
        text += berlinZone;
    QByteArray master = "BEGIN:VEVENT\r\nUID:" + uid + "\r\nDTSTAMP:20260101T000000Z\r\nDTSTART" + zoneParameter
        + ":" + startText + "\r\nDTEND" + zoneParameter + ":" + endText + "\r\nSUMMARY:Meeting number "
        + QByteArray::number(index) + "\r\nLOCATION:Room " + QByteArray::number(int(random.bounded(100)))
        + "\r\nDESCRIPTION:Agenda: numbers\\, plans and the next steps.\r\n"
          "ORGANIZER;CN=Ann:mailto:ann@example.com\r\n"
          "ATTENDEE;CN=Bo;PARTSTAT=ACCEPTED:mailto:bo@example.com\r\n"
          "ATTENDEE;CN=Cy;PARTSTAT=NEEDS-ACTION:mailto:cy@example.com\r\n";
    const bool repeats = index % 10 == 0;
    if (repeats) {
        static const char* rules[] = {"FREQ=WEEKLY", "FREQ=DAILY;COUNT=400", "FREQ=MONTHLY;BYMONTHDAY=15",
                                      "FREQ=WEEKLY;BYDAY=MO,WE,FR;UNTIL=20270101T000000Z", "FREQ=WEEKLY;INTERVAL=2"};
        master += QByteArray("RRULE:") + rules[(index / 10) % 5] + "\r\n";
    }
    const bool changed = repeats && index % 50 == 0;
    if (changed)
        master += "EXDATE" + zoneParameter + ":" + (zoned ? stamp(start.addDays(7)) : stamp(start.addDays(7).toUTC()) + "Z") + "\r\n";
    text += master + "END:VEVENT\r\n";
    if (changed) {
        const QDateTime original = start.addDays(14);
        const QByteArray originalText = zoned ? stamp(original) : stamp(original.toUTC()) + "Z";
        text += "BEGIN:VEVENT\r\nUID:" + uid + "\r\nDTSTAMP:20260101T000000Z\r\nRECURRENCE-ID" + zoneParameter + ":"
            + originalText + "\r\nDTSTART" + zoneParameter + ":"
            + (zoned ? stamp(original.addSecs(7200)) : stamp(original.addSecs(7200).toUTC()) + "Z")
            + "\r\nDURATION:PT30M\r\nSUMMARY:Moved once\r\nEND:VEVENT\r\n";
    }
    return text + "END:VCALENDAR\r\n";
}

// The generated tree, made once for every benchmark.
struct Tree {
    QTemporaryDir dir;
    QStringList files;
    Date from;
    Date to;

    Tree()
    {
        const QTimeZone zone("Europe/Berlin");
        const DayCalendar calendar(zone);
        from = calendar.date(2026, 3, 2);
        to = calendar.addingDays(from, 30);
        QRandomGenerator random(42);
        const QDateTime middle = QDateTime(QDate(2026, 3, 15), QTime(0, 0), zone);
        for (int index = 0; index < fileCount; ++index) {
            const QString folder = dir.path() + QString("/calendars/account/calendar%1").arg(index % calendarCount);
            QDir().mkpath(folder);
            // Single events over a year around the window; series starting in the year before.
            const bool repeats = index % 10 == 0;
            const int day = repeats ? -int(random.bounded(365)) : int(random.bounded(365)) - 182;
            const QDateTime start = middle.addDays(day).addSecs(3600 * (8 + int(random.bounded(10))));
            const QString path = folder + QString("/%1.ics").arg(QUuid::createUuid().toString(QUuid::WithoutBraces));
            QFile file(path);
            file.open(QIODevice::WriteOnly);
            file.write(eventFile(index, start, random));
            files.append(path);
        }
    }
};

Tree& tree()
{
    static Tree made;
    return made;
}

void libicalAlone(benchmark::State& state)
{
    for (auto _ : state) {
        for (const QString& path : tree().files) {
            QFile file(path);
            file.open(QIODevice::ReadOnly);
            const QByteArray text = file.readAll();
            icalcomponent* parsed = icalparser_parse_string(text.constData());
            benchmark::DoNotOptimize(parsed);
            icalcomponent_free(parsed);
        }
    }
}

struct Store {
    QTemporaryDir settings;
    Defaults defaults{settings.filePath("defaults.json")};
    std::unique_ptr<CalendarStore> store;
    Store()
    {
        defaults.setValue("calendarRoot", tree().dir.path() + "/calendars");
        store = std::make_unique<CalendarStore>(defaults);
    }
};

void storeCold(benchmark::State& state)
{
    Store store;
    size_t count = 0;
    for (auto _ : state) {
        state.PauseTiming();
        OccurrenceCache::shared().clear();
        state.ResumeTiming();
        count = store.store->events(tree().from, tree().to).size();
    }
    state.counters["occurrences"] = double(count);
}

void storeWarm(benchmark::State& state)
{
    Store store;
    size_t count = store.store->events(tree().from, tree().to).size();
    for (auto _ : state)
        count = store.store->events(tree().from, tree().to).size();
    state.counters["occurrences"] = double(count);
}

// A new process: nothing in memory, every file's contents on disk from the run before.
void storeFromDisk(benchmark::State& state)
{
    Store store;
    OccurrenceCache& cache = OccurrenceCache::shared();
    cache.clear();
    cache.keepOnDisk(store.settings.filePath("calendars.cache"));
    size_t count = store.store->events(tree().from, tree().to).size();
    cache.waitForDisk();
    for (auto _ : state) {
        state.PauseTiming();
        cache.clear();
        state.ResumeTiming();
        count = store.store->events(tree().from, tree().to).size();
    }
    cache.keepOnDisk({});
    cache.clear();
    state.counters["occurrences"] = double(count);
}

// The hostile files, one calendar folder each.
enum Hostile { everySecond, longLine, attendees, broken, hostileCount };

QByteArray hostileFile(Hostile which)
{
    const QByteArray head = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Bench//Bench//EN\r\nBEGIN:VEVENT\r\n"
                            "UID:hostile\r\nDTSTAMP:20260101T000000Z\r\nSUMMARY:Hostile\r\n";
    const QByteArray tail = "END:VEVENT\r\nEND:VCALENDAR\r\n";
    switch (which) {
    case everySecond:
        return head + "DTSTART:20200101T000000Z\r\nRRULE:FREQ=SECONDLY\r\n" + tail;
    case longLine:
        return head + "DTSTART:20260310T100000Z\r\nDESCRIPTION:" + QByteArray(10 * 1024 * 1024, 'x') + "\r\n" + tail;
    case attendees: {
        QByteArray people;
        for (int i = 0; i < 20000; ++i)
            people += "ATTENDEE;CN=Person " + QByteArray::number(i) + ";PARTSTAT=NEEDS-ACTION:mailto:person"
                + QByteArray::number(i) + "@example.com\r\n";
        return head + "DTSTART:20260101T090000Z\r\nDURATION:PT1H\r\nRRULE:FREQ=DAILY\r\n" + people + tail;
    }
    case broken: {
        // Components opened and never closed, unknown properties and bad values, 320 KB of them.
        QByteArray junk = "BEGIN:VCALENDAR\r\n";
        for (int i = 0; junk.size() < 320 * 1024; ++i)
            junk += "BEGIN:VEVENT\r\nDTSTART:2026X" + QByteArray::number(i) + "\r\nRRULE:FREQ=SECONDLY;BYDAY=9XX\r\n"
                "X-;;;:\r\n ;;\r\nATTENDEE;CN=\"\r\n";
        return junk;
    }
    case hostileCount:
        break;
    }
    return {};
}

struct HostileTree {
    QTemporaryDir dir;
    HostileTree()
    {
        for (int which = 0; which < hostileCount; ++which) {
            const QString folder = dir.path() + QString("/%1/account/calendar").arg(which);
            QDir().mkpath(folder);
            QFile file(folder + "/hostile.ics");
            file.open(QIODevice::WriteOnly);
            file.write(hostileFile(Hostile(which)));
        }
    }
};

HostileTree& hostileTree()
{
    static HostileTree made;
    return made;
}

qint64 statusKilobytes(const QByteArray& field)
{
    QFile status("/proc/self/status");
    status.open(QIODevice::ReadOnly);
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(field.size()).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

// Starts measuring the peak of the resident memory anew.
void resetPeak()
{
    QFile refs("/proc/self/clear_refs");
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

void hostileRead(benchmark::State& state)
{
    const auto which = Hostile(state.range(0));
    const bool again = state.range(1) != 0;
    QTemporaryDir settings;
    Defaults defaults(settings.filePath("defaults.json"));
    defaults.setValue("calendarRoot", hostileTree().dir.path() + QString("/%1").arg(int(which)));
    const SystemCalendar apple(defaults);
    const DayCalendar calendar(QTimeZone("Europe/Berlin"));
    const Date from = calendar.date(2026, 3, 1);
    const Date to = which == attendees ? calendar.date(2027, 1, 1) : calendar.date(2026, 4, 1);
    qsizetype count = 0;
    double peakMB = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!again)
            OccurrenceCache::shared().clear();
        else
            count = apple.events(from, to).size();
        malloc_trim(0); // what earlier reads freed counts as free, not as this read's
        const qint64 before = statusKilobytes("VmRSS:");
        resetPeak();
        state.ResumeTiming();
        count = apple.events(from, to).size();
        state.PauseTiming();
        peakMB = std::max(peakMB, double(statusKilobytes("VmHWM:") - before) / 1024);
        state.ResumeTiming();
    }
    state.counters["occurrences"] = double(count);
    state.counters["peakMB"] = peakMB;
}

// One file of `count` events over a year, every tenth a weekly series.
QByteArray exportFile(int count)
{
    QRandomGenerator random(7);
    const QDateTime first(QDate(2025, 9, 1), QTime(8, 0), QTimeZone::utc());
    QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Bench//Bench//EN\r\n";
    for (int index = 0; index < count; ++index) {
        const QDateTime start = first.addDays(random.bounded(365)).addSecs(3600 * random.bounded(10));
        text += "BEGIN:VEVENT\r\nUID:export-" + QByteArray::number(index) + "@example.com\r\nDTSTAMP:20260101T000000Z\r\n"
            "DTSTART:" + stamp(start) + "Z\r\nDTEND:" + stamp(start.addSecs(3600)) + "Z\r\nSUMMARY:Meeting number "
            + QByteArray::number(index) + "\r\nLOCATION:Room " + QByteArray::number(index % 100)
            + "\r\nORGANIZER;CN=Ann:mailto:ann@example.com\r\nATTENDEE;CN=Bo;PARTSTAT=ACCEPTED:mailto:bo@example.com\r\n"
            + (index % 10 == 0 ? "RRULE:FREQ=WEEKLY\r\n" : "") + "END:VEVENT\r\n";
    }
    return text + "END:VCALENDAR\r\n";
}

const Date exportFrom = Date::fromUnix(QDateTime(QDate(2026, 3, 1), QTime(0, 0), QTimeZone::utc()).toSecsSinceEpoch());
const Date exportTo = exportFrom + 31 * 86400.0;

// What the export of `count` events holds, as the disk file keeps it.
const ContentsFile::Folders& exported(int count)
{
    static std::map<int, ContentsFile::Folders> made;
    auto& folders = made[count];
    if (folders.isEmpty()) {
        auto contents = IcsReader::read(exportFile(count), exportFrom, exportTo, QTimeZone::utc());
        ContentsFile::Entry entry{{}, nullptr, {{exportFrom, exportTo, std::make_shared<const IcsReader::Contents>(*contents)}}};
        folders.insert("/calendars/export", ContentsFile::Folder{"UTC", {{"export.ics", entry}}, {}});
    }
    return folders;
}

void exportRead(benchmark::State& state)
{
    const QByteArray text = exportFile(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(IcsReader::read(text, exportFrom, exportTo, QTimeZone::utc()));
}

void exportEncode(benchmark::State& state)
{
    const auto& folders = exported(int(state.range(0)));
    size_t bytes = 0;
    for (auto _ : state)
        bytes = size_t(ContentsFile::encode(folders).size());
    state.counters["MB"] = double(bytes) / 1e6;
}

void exportDecode(benchmark::State& state)
{
    const QByteArray bytes = ContentsFile::encode(exported(int(state.range(0))));
    for (auto _ : state)
        benchmark::DoNotOptimize(ContentsFile::decode(bytes));
}

BENCHMARK(exportRead)->Arg(2500)->Arg(5000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(exportEncode)->Arg(2500)->Arg(5000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(exportDecode)->Arg(2500)->Arg(5000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(hostileRead)
    ->ArgNames({"file", "again"})
    ->Args({everySecond, 0})
    ->Args({longLine, 0})
    ->Args({attendees, 0})
    ->Args({broken, 0})
    ->Args({broken, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK(libicalAlone)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(storeCold)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(storeWarm)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(storeFromDisk)->Unit(benchmark::kMillisecond)->MinTime(3);

} // namespace

int main(int argc, char** argv)
{
    qputenv("TZ", "Europe/Berlin");
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    tree();
    hostileTree();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
