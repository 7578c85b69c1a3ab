// The first four scenarios: nothing at all, a crowded morning, hostile titles and events across
// midnight. The other twelve are in further_scenarios.cpp.
#include "devmodes/stress/further_scenarios.h"
#include "devmodes/stress/scenario_builder.h"

namespace Stress {

namespace {

// Fourth argument of ev for nearly all events here; one event gets "rtl" instead.
const QString work = QStringLiteral("work");

// Forty overlapping meetings between 9:00 and 12:00, seven of which end before they start, under
// a daily routine in a second calendar.
Scenario crowded(ScenarioBuilder& b)
{
    QList<CalEvent> events;
    // Starts step through 9, 10 and 11 o'clock and ends alternate between 11:00 and 12:00. Event 0
    // runs 9:00 to 11:00, while event 2 starts at 11:14 and ends at 11:00. Such reversed events
    // come at every sixth index from 2 to 38. The minutes differ in all forty, since 7 and 60
    // share no factor.
    for (int i = 0; i < 40; ++i)
        events.append(b.ev(QStringLiteral("Overlap %1").arg(i), b.at(0, 9 + i % 3, (7 * i) % 60),
                           b.at(0, 11 + i % 2, 0), work, {.people = i % 4}));
    events += b.routine(QStringLiteral("Daily Sync"), 10, 30, 30, -8, 21, QStringLiteral("me"), b.base());
    return b.scenario(QStringLiteral("crowded"), b.base(), events);
}

// Ideographs, the calendar and rocket emoji, a family joined by three zero-width joiners and
// "déjà vu" with precomposed letters: 20 code points, 50 bytes of UTF-8.
QString mixedScripts()
{
    static constexpr char32_t points[] = {0x4F1A, 0x8B70, ' ', 0x1F4C5, 0x1F680, 0x1F468, 0x200D, 0x1F469, 0x200D,
                                          0x1F467, 0x200D, 0x1F466, ' ', 'd', 0xE9, 'j', 0xE0, ' ', 'v', 'u'};
    // The array has no terminating zero, so the length must be passed. Six of the points lie above
    // U+FFFF and become surrogate pairs, which makes the string 26 UTF-16 units long.
    return QString::fromUcs4(points, std::size(points));
}

Scenario weirdTitles(ScenarioBuilder& b)
{
    const QString sentence = QStringLiteral("Quarterly planning and budget review with the whole leadership team ");
    const QString notes = QStringLiteral("<p>Hello</p><br>https://zoom.us/j/123 \u2500\u2500\u2500\u2500\u2500 dial +1 555");
    QList<CalEvent> events{
        b.ev(sentence.repeated(5), b.at(0, 11, 0), b.at(0, 12, 0), work, {.people = 12}),
        b.ev(QString(), b.at(0, 13, 0), b.at(0, 13, 30), work),
        b.ev(QStringLiteral("   "), b.at(0, 14, 0), b.at(0, 14, 30), work),
        b.ev(QStringLiteral("اجتماع مع الفريق لمناقشة الخطة"), b.at(0, 15, 0), b.at(0, 16, 0), QStringLiteral("rtl")),
        b.ev(mixedScripts(), b.at(1, 9, 0), b.at(1, 10, 0), work),
        b.ev(QStringLiteral("Line one\nLine two\nLine three"), b.at(1, 11, 0), b.at(1, 12, 0), work),
        b.ev(QStringLiteral("Project 4 | Sprint review - Tuesday, October 6th 2026 (Zoom)"), b.at(1, 13, 0),
             b.at(1, 14, 0), work, {.notes = notes}),
        b.ev(QStringLiteral("Me and Tomas Kerrigan and Priscilla"), b.at(2, 9, 0), b.at(2, 10, 0), work),
        b.ev(QStringLiteral("%@ %d \\(x) {{}} <script>"), b.at(2, 11, 0), b.at(2, 12, 0), work),
        b.ev(QStringLiteral("Flight to Nowhere (XX 000)"), b.at(3, 8, 0), b.at(3, 9, 0), work,
             {.place = QStringLiteral("Unknown airport ZZZ")}),
    };
    return b.scenario(QStringLiteral("weird-titles"), b.base(), events);
}

Scenario midnight(ScenarioBuilder& b)
{
    // The two midnight edges below go through startOfDay, so they fall on the calendar's own day
    // boundary. "Ends at midnight" therefore ends at the very instant day 1 begins, which tests
    // whether a reader also counts it on that day.
    const DayCalendar& calendar = b.calendar();
    QList<CalEvent> events{
        b.ev(QStringLiteral("Late show"), b.at(0, 22, 0), b.at(1, 2, 0), work),
        b.ev(QStringLiteral("Overnight shift"), b.at(-1, 20, 0), b.at(0, 8, 0), work),
        b.ev(QStringLiteral("Three-day conference"), b.at(1, 9, 0), b.at(3, 17, 0), work,
             {.place = QStringLiteral("Moscone Center, San Francisco")}),
        b.ev(QStringLiteral("Ends at midnight"), b.at(0, 23, 0), calendar.startOfDay(b.at(1, 0, 0)), work),
        b.ev(QStringLiteral("Starts at midnight"), calendar.startOfDay(b.at(2, 0, 0)), b.at(2, 1, 0), work),
        b.ev(QStringLiteral("Week-long"), b.at(-2, 9, 0), b.at(5, 9, 0), work),
        b.ev(QStringLiteral("Month-long"), b.at(-10, 9, 0), b.at(20, 9, 0), work),
    };
    return b.scenario(QStringLiteral("midnight"), b.base(), events);
}

} // namespace

QList<Scenario> scenarios(const DayCalendar& calendar, Date now)
{
    // One builder serves every scenario, so the order of these calls decides which identifiers
    // each scenario's events get. The change step drops events by the last digit of the
    // identifier, so a reordering alters what it drops too.
    ScenarioBuilder b(calendar, now);
    QList<Scenario> all{b.scenario(QStringLiteral("empty"), b.base(), {})};
    all.append(crowded(b));
    all.append(weirdTitles(b));
    all.append(midnight(b));
    addFurtherScenarios(b, all);
    return all;
}

} // namespace Stress
