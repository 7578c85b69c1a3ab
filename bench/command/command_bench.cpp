// What one keystroke in the command bar costs: the understood phrase, the command reading, the
// overlap check and the next call, over the 500 events a busy three weeks shows.
#include "base/day_calendar.h"
#include "command/command_bar.h"
#include "command/intent.h"

#include <benchmark/benchmark.h>

#include <ctime>

namespace {

// Phrases typed below name some of these titles; across 500 events each title comes up 33 or 34
// times, so a name has many candidates.
const QStringList titles{"Standup", "Design review", "1:1 Ann <> Me", "Gym", "Lunch with Bo", "Sprint 42 planning",
                         "Dentist", "Board prep", "Customer call", "Hiring sync", "Focus time", "Coffee chat",
                         "Budget review", "Team retro", "Yoga"};
const QStringList places{"Café Einstein, Kurfürstenstraße 58, Berlin", "Torstraße 1, 10119 Berlin", "Room 4.12"};

// A function, not a constant: a global would be set before main pins the time zone that the
// current calendar depends on.
Date now()
{
    return DayCalendar::current().date(2026, 9, 30, 10, 0);
}

QList<CalEvent> events()
{
    const DayCalendar calendar = DayCalendar::current();
    const Date first = calendar.startOfDay(now());
    QList<CalEvent> made;
    for (int i = 0; i < 500; ++i) {
        CalEvent::Data event;
        event.id = QStringLiteral("e%1").arg(i);
        event.title = titles[i % titles.size()];
        // The remainder picks the day and the quotient the half-hour slot from 7:00: event 22
        // falls on day 1 at 7:30, and the last, 499, on day 16 at 18:30.
        event.start = calendar.addingDays(first, i % 21) + (7 * 3600 + (i / 21) % 24 * 1800);
        // 21 is a multiple of 3, so events on one day share a length: half an hour on day 0, back
        // to back, but an hour on day 1, overlapping the next slot.
        event.end = event.start + (i % 3 + 1) * 1800;
        if (i % 5 == 0)
            event.conferenceURL = QStringLiteral("https://meet.google.com/abc-defg-hij");
        if (i % 4 == 1)
            event.location = places[i % places.size()];
        for (int guest = 0; guest < i % 4; ++guest)
            event.people.append({QStringLiteral("Guest %1").arg(guest), std::nullopt, false, std::nullopt});
        made.append(CalEvent(std::move(event)));
    }
    return made;
}

void keystroke(benchmark::State& state, const QString& text)
{
    // Built before the loop, so the timing covers only the four calls that follow.
    const QList<CalEvent> shown = events();
    const CommandBar::WorkHours hours{540, 1080};
    for (auto _ : state) {
        const Phrase phrase = CommandBar::understood(text, now(), std::nullopt);
        benchmark::DoNotOptimize(Intent::read(text, now(), shown));
        benchmark::DoNotOptimize(CommandBar::clash(phrase, shown, now(), hours));
        benchmark::DoNotOptimize(CommandBar::nextCall(shown, now()));
    }
}

QString longText(const QString& phrase)
{
    // Repeats whole phrases past 600 characters, then cuts, perhaps inside a word: the
    // 35-character search phrase ends in "budge". An empty phrase would never end the loop.
    QString text;
    while (text.size() < 600)
        text += phrase;
    return text.left(600);
}

} // namespace

BENCHMARK_CAPTURE(keystroke, new_event, QStringLiteral("lunch with ann fri 1pm at tartine"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(keystroke, bare_name, QStringLiteral("design rev"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(keystroke, move, QStringLiteral("move design review to 3pm"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(keystroke, find, QStringLiteral("when is budget review"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(keystroke, text_600, longText(QStringLiteral("lunch with ann at café einstein friday 1pm for 90 min ")))
    ->Unit(benchmark::kMicrosecond);
// No time in it: the whole text is searched for among the events.
BENCHMARK_CAPTURE(keystroke, text_600_search, longText(QStringLiteral("budget review with the design team ")))
    ->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    // The same pinned zone and locale as the tests.
    qputenv("TZ", "Europe/Berlin");
    qputenv("LC_ALL", "en_US.UTF-8");
    // Makes the C library take up the zone just set, before any benchmark asks for the time.
    tzset();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
