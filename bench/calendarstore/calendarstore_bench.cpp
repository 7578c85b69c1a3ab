// Reading a month from a large vdir: 10,000 event files in four calendars, a tenth of them
// repeating (some with changed and removed occurrences), about half with a VTIMEZONE block as
// CalDAV servers write them. Compares a cold read (nothing cached) and a warm one (nothing
// changed) with libical alone reading and parsing the same files.
//
// Run: ./build/bench/calendarstore/calendarstore_bench
#include "base/day_calendar.h"
#include "base/defaults.h"
#include "platform/calendarstore/calendar_store.h"
#include "platform/calendarstore/occurrence_cache.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <libical/ical.h>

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

BENCHMARK(libicalAlone)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(storeCold)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(storeWarm)->Unit(benchmark::kMillisecond)->MinTime(3);

} // namespace

int main(int argc, char** argv)
{
    qputenv("TZ", "Europe/Berlin");
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    tree();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
