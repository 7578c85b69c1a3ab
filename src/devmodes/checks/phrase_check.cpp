/*
 * Feeds fixed texts to Phrase and Intent::read and judges what they return, always against a
 * moment passed in, so results don't depend on the day the check runs. Cases pair a text with a
 * function that judges it; building the list runs none of them, and run() then calls each in order
 * and reports it. The change cases also hand Intent::read a sample event for the text to refer to.
 */
#include "devmodes/checks/phrase_check.h"

#include "base/day_calendar.h"
#include "command/intent.h"
#include "command/phrase.h"
#include "devmodes/checks/check_report.h"
#include "devmodes/checks/sample_event.h"

namespace PhraseCheck {
namespace {

// The given name in the one-to-one's title and in the texts that name it.
const QString name = QStringLiteral("sam");

Outcome held(bool passed)
{
    return {passed, std::nullopt};
}

// A missing date gives -1, which equals no real hour, so a time that was not read fails the
// comparison without a separate test.
int hourOf(const std::optional<Date>& date)
{
    return date ? DayCalendar::current().components(*date).hour : -1;
}

struct Samples {
    CalEvent standup;
    CalEvent dinner;
    CalEvent oneOnOne;
};

CalEvent sample(const QString& id, const QString& title, Date start, Date end)
{
    return sampleEvent(id, title, start, end, QStringLiteral("w"), QStringLiteral("Work"));
}

// At the fixed moment of 10:00 the standup runs 12:00 to 13:00, the one-to-one 16:00 to 16:30 and
// dinner 19:00 to 20:00. The one-to-one's title has the name capitalised while the cancel case
// types it in lower case, so finding it must not depend on case.
Samples samples(Date now)
{
    const DayCalendar calendar = DayCalendar::current();
    const QString capitalised = name.left(1).toUpper() + name.mid(1);
    return {sample("s", "Standup", now + 7200, now + 10800),
            sample("d", "Dinner", calendar.settingTime(now, 19, 0), calendar.settingTime(now, 20, 0)),
            sample("o", "1:1 with " + capitalised, calendar.settingTime(now, 16, 0), calendar.settingTime(now, 16, 30))};
}

QList<Case> quickAddCases(Date now)
{
    const DayCalendar calendar = DayCalendar::current();
    const auto read = [now](const QString& text) { return Phrase(text, now, true); };
    const auto weekday = [calendar](Date day) { return calendar.weekday(day); };
    // The judges run after this function has returned, so they capture by value; a reference to a
    // local here would dangle.
    return {
        {"place and day both read", [=] {
             const Phrase p = read("lunch at tartine friday");
             // Weekdays count from Sunday as 1, so 6 is Friday.
             return held(p.place == "Tartine" && weekday(p.day) == 6);
         }},
        {"\"friends\" isn't Friday", [=] {
             const Phrase p = read("dinner with friends 8pm");
             // Weekday 4 is Wednesday, the fixed day itself: no day was taken from "friends".
             return held(weekday(p.day) == 4 && hourOf(p.start) == 20 && p.title == "Dinner with Friends");
         }},
        {"\"monthly\" isn't Monday", [=] {
             const Phrase p = read("monthly review 3pm");
             return held(weekday(p.day) == 4 && p.title == "Monthly review");
         }},
        {"\"wedding\" isn't Wednesday", [=] { return held(read("wedding rehearsal 5pm").title == "Wedding rehearsal"); }},
        {"dinner at 8 is 20:00", [=] { return held(hourOf(read("dinner at 8").start) == 20); }},
        {"tonight at 9 is 21:00", [=] { return held(hourOf(read("drinks tonight at 9").start) == 21); }},
        {"noon is 12:00, not a place", [=] {
             const Phrase p = read("lunch at noon");
             return held(hourOf(p.start) == 12 && !p.place);
         }},
        {"oct 12 3pm reads 15:00", [=] { return held(hourOf(read("dentist oct 12 3pm").start) == 15); }},
        {"1:1 isn't a time", [=] { return held(!read("1:1 with " + name).start); }},
        {"a time gone today is tomorrow", [=] {
             // 9:00 has passed at 10:00, so the start must fall on 1 October.
             const Phrase p = read("call mom 9am");
             return held(p.start && calendar.isSameDay(*p.start, calendar.addingDays(now, 1)));
         }},
        {"today's weekday, time gone: next week", [=] {
             const Phrase p = read("wed 9am");
             // 518400 seconds are six days. Next Wednesday at 9:00 is seven days less an hour
             // away, 601200 seconds, and passes; today's 9:00 would be negative and fail.
             return held(p.start && *p.start - now > 518400);
         }},
        {"24:00 is no time", [=] { return held(!read("call 24:00").start); }},
    };
}

QList<Case> changeCases(Date now)
{
    const Samples s = samples(now);
    return {
        {"no crash moving to 24:00", [=] {
             (void)Intent::read("move standup to 24:00", now, {s.standup});
             (void)Intent::read("move standup to 9:75", now, {s.standup});
             // Reaching this line is the whole test: the results above are dropped, and only a
             // read that fails to return could stop it.
             return held(true);
         }},
        {"move dinner to 8 is 20:00", [=]() -> Outcome {
             const auto intent = Intent::read("move dinner to 8", now, {s.dinner});
             const Intent::Move* move = intent ? intent->as<Intent::Move>() : nullptr;
             // The replacement line separates a text not read as a move at all from one read with
             // the wrong hour.
             if (!move)
                 return {false, QStringLiteral("move dinner to 8 is read")};
             return held(hourOf(move->to) == 20);
         }},
        {"cancel 1:1 finds it", [=] {
             const auto intent = Intent::read("cancel 1:1 with " + name, now, {s.oneOnOne});
             const Intent::Cancel* cancel = intent ? intent->as<Intent::Cancel>() : nullptr;
             return held(cancel && cancel->event->id == "o");
         }},
    };
}

} // namespace

Date now()
{
    return DayCalendar::current().date(2026, 9, 30, 10, 0);
}

const QStringList& robustnessTexts()
{
    static const QStringList texts{
        "lunch at tartine frid", "lunch at tartine friday", "lunch at noon friday", "dinner at the wedding",
        "lunch at sun", "coffee at sunny's", "at fri", "at", "@", "with",
        "for 99999999999999999999 hours", "İstanbul trip at İzmir fri 3pm", "déjeuner à 13h", "meeting 11:75",
        "call 24:00", "x 25pm", "0am", "12am", "12pm"};
    return texts;
}

QList<Case> cases(Date now)
{
    // First in the list, so a text that brings a reader down does so before other cases print.
    // Each text goes through both readers, the second with no events to match.
    QList<Case> all{{"no crash on day words inside places", [now] {
                         for (const QString& text : robustnessTexts()) {
                             (void)Phrase(text, now, true);
                             (void)Intent::read(text, now, {});
                         }
                         return held(true);
                     }}};
    all.append(quickAddCases(now));
    all.append(changeCases(now));
    return all;
}

bool run(CheckReport& report)
{
    for (const Case& c : cases(now())) {
        const Outcome outcome = c.judge();
        // The outcome's own line, when it has one, replaces the case's text.
        report.expect(outcome.line.value_or(c.text), outcome.passed);
    }
    return report.passed();
}

} // namespace PhraseCheck
