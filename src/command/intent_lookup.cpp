/*
 * Works out which event a typed text means, and when it should move to. The text is cut into
 * lowered words, filler and day names are dropped, and the rest must all begin words in an event's
 * title, place or attendees. On top of that test, one search picks the single event to change and
 * another gathers an answer with a few more events beside it. Both split events by whether they
 * have ended at the Reading's current moment, so a running event counts as upcoming.
 */
#include "command/intent.h"

#include "command/command_text.h"
#include "command/intent_reading.h"
#include "command/phrase.h"
#include "core/titles.h"

#include <QSet>
#include <QVarLengthArray>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// Day names are kept out of the search because they say when, not what: in "move friday lunch to
// 2" only "lunch" is searched, and target() checks the day through the phrase. A text of nothing
// but such words matches no event.
const QSet<QString>& dayWords()
{
    static const QSet<QString> words = {
        u"today"_qs, u"tonight"_qs, u"tomorrow"_qs, u"yesterday"_qs, u"sunday"_qs, u"monday"_qs,
        u"tuesday"_qs, u"wednesday"_qs, u"thursday"_qs, u"friday"_qs, u"saturday"_qs, u"sun"_qs,
        u"mon"_qs, u"tue"_qs, u"tues"_qs, u"wed"_qs, u"thu"_qs, u"thur"_qs, u"thurs"_qs, u"fri"_qs, u"sat"_qs};
    return words;
}

// Calls `take` with each word of a lowered text: runs of letters, digits, marks and "&".
void eachWord(QStringView text, const std::function<bool(QStringView)>& take)
{
    qsizetype start = -1;
    // Runs one step past the end, where nothing is in a word, so that a word reaching the end of
    // the text is still handed over.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        char32_t point = 0;
        qsizetype width = 1;
        if (i < text.size()) {
            point = text[i].unicode();
            // A surrogate pair is judged as one character, and the step at the foot of the loop
            // then skips its second half.
            if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
                point = QChar::surrogateToUcs4(text[i], text[i + 1]);
                width = 2;
            }
        }
        const bool inWord = i < text.size() && CommandText::isWordCharacter(point);
        if (inWord && start < 0)
            start = i;
        if (!inWord && start >= 0) {
            if (!take(text.mid(start, i - start)))
                return;
            start = -1;
        }
        i += width - 1;
    }
}

// The texts an event answers to: title, cleaned title, place and the other attendees.
QStringList haystack(const CalEvent& event)
{
    // Both titles are kept, so a word that cleaning removes can still be searched. A guest without
    // a name answers to the email, and without either to "someone".
    QStringList fields = {event->title, Titles::clean(event->title).head, event->location.value_or(QString())};
    for (const CalEvent::Person& person : event.others())
        fields.append(person.name ? *person.name : person.email ? *person.email : QStringLiteral("Someone"));
    return fields;
}

QList<CalEvent> copies(const QList<const CalEvent*>& events)
{
    QList<CalEvent> made;
    for (const CalEvent* event : events)
        made.append(*event);
    return made;
}

} // namespace

QStringList Intent::words(const QString& text)
{
    QStringList found;
    eachWord(text.toLower(), [&found](QStringView word) {
        // Copied because the view points into the temporary lowered text, which is gone after this
        // call.
        const QString piece = word.toString();
        if (!filler().contains(piece) && !dayWords().contains(piece))
            found.append(piece);
        return true;
    });
    return found;
}

// Words match by their beginnings, in any order and across fields: "harb lun" fits a "Team lunch"
// at "Harbour Cafe", with `left` going from 2 to 1 on the title and to 0 on the place.
bool Intent::matches(const CalEvent& event, const QStringList& words)
{
    // Without this, zero words left to meet would make every event a match.
    if (words.isEmpty())
        return false;
    QVarLengthArray<bool, 8> met(words.size(), false);
    qsizetype left = words.size();
    for (const QString& field : haystack(event)) {
        eachWord(field.toLower(), [&](QStringView word) {
            for (qsizetype i = 0; i < words.size(); ++i) {
                // `met` keeps a word that occurs twice in the event from being counted twice.
                if (!met[i] && word.startsWith(words[i])) {
                    met[i] = true;
                    --left;
                }
            }
            return left > 0;
        });
        if (left == 0)
            return true;
    }
    return false;
}

// Picks the event a command acts on: the earliest-starting match that has not ended, or else the
// match that started last. At 10:00, a sync running 9:45 to 10:15 wins over one at 14:00.
std::optional<CalEvent> Intent::target(const QString& text, const Reading& reading)
{
    const Phrase phrase(text, reading.now, false, reading.calendar);
    const QStringList searched = words(text);
    const CalEvent* upcoming = nullptr;
    const CalEvent* latest = nullptr;
    for (const CalEvent* hit : reading.candidates) {
        if (!matches(*hit, searched))
            continue;
        // A day or time in the text narrows the matches; a time fits when the start is less than a
        // minute away.
        if (phrase.has(Phrase::Part::day) && !reading.calendar.isSameDay((*hit)->start, phrase.day))
            continue;
        if (phrase.start && phrase.has(Phrase::Part::time) && std::abs((*hit)->start - *phrase.start) >= 60)
            continue;
        if ((*hit)->end > reading.now && (!upcoming || (*hit)->start < (*upcoming)->start))
            upcoming = hit;
        if (!latest || (*hit)->start > (*latest)->start)
            latest = hit;
    }
    if (const CalEvent* chosen = upcoming ? upcoming : latest)
        return *chosen;
    return std::nullopt;
}

// A time alone keeps the event's own day, a day alone keeps its time of day, and both together
// replace both. With neither there is no destination, and the command ends as Missing.
std::optional<Date> Intent::destination(const QString& text, const CalEvent& event, const Reading& reading)
{
    const DayCalendar& calendar = reading.calendar;
    const Phrase phrase(text, reading.now, false, calendar);
    const bool hasDay = phrase.has(Phrase::Part::day);
    Date source;
    Date base;
    if (phrase.has(Phrase::Part::time)) {
        if (!phrase.start)
            return std::nullopt;
        source = *phrase.start;
        base = hasDay ? phrase.day : calendar.startOfDay(event->start);
    } else if (hasDay) {
        source = event->start; // the event keeps its time of day
        base = phrase.day;
    } else {
        return std::nullopt;
    }
    const DayCalendar::Components time = calendar.components(source);
    int hour = time.hour;
    // A bare number means the afternoon when the event is in the afternoon: dinner "to 8".
    if (phrase.bareHour && calendar.components(event->start).hour >= 12 && hour < 12)
        hour += 12;
    return calendar.settingTime(base, hour, time.minute);
}

Intent Intent::find(const QString& query, const Reading& reading, bool back)
{
    const QStringList searched = words(query);
    QList<const CalEvent*> upcoming;
    QList<const CalEvent*> past;
    for (const CalEvent* event : reading.candidates) {
        if ((*event)->myResponse.value_or(QString()) == u"declined" || !matches(*event, searched))
            continue;
        ((*event)->end > reading.now ? upcoming : past).append(event);
    }
    // Soonest first for what is to come, most recent first for what is over, so the front of
    // either list is the event nearest to now.
    std::stable_sort(upcoming.begin(), upcoming.end(), [](const CalEvent* a, const CalEvent* b) { return (*a)->start < (*b)->start; });
    std::stable_sort(past.begin(), past.end(), [](const CalEvent* a, const CalEvent* b) { return (*a)->start > (*b)->start; });
    Find found{query, std::nullopt, {}, back};
    // Looking back ignores upcoming events: the most recent past one is the answer, and up to two
    // older ones follow.
    if (back) {
        if (!past.isEmpty())
            found.answer = *past.first();
        found.more = copies(past.mid(1, 2));
        return Intent{found};
    }
    const CalEvent* answer = !upcoming.isEmpty() ? upcoming.first() : !past.isEmpty() ? past.first() : nullptr;
    if (answer)
        found.answer = *answer;
    // Up to two further upcoming events, then the most recent past one. When nothing is upcoming
    // that past event is already the answer, and comparing ids keeps it from being listed twice.
    found.more = copies(upcoming.mid(1, 2));
    if (!past.isEmpty() && answer && (*past.first())->id != (*answer)->id)
        found.more.append(*past.first());
    return Intent{found};
}
