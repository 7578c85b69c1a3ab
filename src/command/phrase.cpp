/*
 * Reads a typed line in fixed steps, each matching a regular expression, filling the phrase and
 * recording the stretch it used. The day comes before the time, because a clock time is set on the
 * day found, and rolling forward needs both. The title is formed last by cutting the recorded
 * stretches out of the text, so "lunch with sam tomorrow" leaves "Lunch with Sam". A Reader lives
 * for one constructor call and carries two hints between steps, whether the text sounds like an
 * evening and whether a weekday was named.
 */
#include "command/phrase.h"

#include "command/command_text.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>

namespace {

using CommandText::pattern;
using Range = Phrase::Range;

// The groups inside are non-capturing, so the text can be set into larger patterns without
// shifting their group numbers. The units below do capture: they are group 2 of the length
// pattern.
const QString dayWords = QStringLiteral(
    "today|tonight|tomorrow|tmrw|sun(?:day)?|mon(?:day)?|tue(?:s(?:day)?)?|wed(?:nesday)?|"
    "thu(?:r(?:s(?:day)?)?)?|fri(?:day)?|sat(?:urday)?");
const QString units = QStringLiteral("(m|min|mins|minutes|h|hr|hrs|hour|hours)");

// Compiled once; every reading only matches them.
struct Patterns {
    QRegularExpression evening = pattern(u"\\b(tonight|dinner|drinks|evening|party|show|concert)\\b"_qs, true);
    QRegularExpression day = pattern(u"\\b("_qs + dayWords + u")\\b"_qs, true);
    QRegularExpression noon = pattern(u"\\b(noon|midday|midnight)\\b"_qs, true);
    // Groups are the hour, the minutes and the half of the day. The blanks before the half belong
    // to the match even when no half follows, so in "3 tomorrow" the stretch covers the 3 and the
    // blank.
    QRegularExpression clock = pattern(u"\\b(\\d{1,2})(?::(\\d{2}))?\\s*(am|pm|a|p)?\\b"_qs, true);
    QRegularExpression unitAfter = pattern(u"^\\s*"_qs + units + u"\\b"_qs, true);
    QRegularExpression colonDigitAfter = pattern(u"^:\\d"_qs, true);
    QRegularExpression digitColonBefore = pattern(u"\\d:$"_qs, true);
    // A whole month word, so "coffee with mark 3pm" or "summary 4pm" still reads its time.
    QRegularExpression monthBefore = pattern(
        u"\\b(?:jan(?:uary)?|feb(?:ruary)?|mar(?:ch)?|apr(?:il)?|may|june?|july?|aug(?:ust)?|"
        "sept?(?:ember)?|oct(?:ober)?|nov(?:ember)?|dec(?:ember)?)\\.?\\s*$"_qs, true);
    QRegularExpression length = pattern(u"\\bfor (\\d{1,4})\\s*"_qs + units + u"\\b"_qs, true);
    QRegularExpression meal = pattern(u"\\b(lunch|dinner|breakfast|brunch)\\b"_qs, true);
    QRegularExpression with = pattern(u"\\bwith ([a-z\\p{L}]+)\\b"_qs, true);
    // "@" needs no word before it ("review @ hq"); "midday" ends a place as "noon" does.
    QRegularExpression place = pattern(
        u"(?:\\bat|@) ([a-z\\p{L}][\\p{L}a-z' .&-]*?)(?=\\s+(?:on|at|for|with|"_qs + dayWords
            + u"|noon|midday|midnight)\\b|\\s*$)"_qs, true);
    QRegularExpression atBefore = pattern(u"(at|@)\\s*$"_qs, true);
    QRegularExpression spaces = pattern(u"\\s+"_qs, false);
};

const Patterns& patterns()
{
    // Built on the first call and kept for the rest of the run.
    static const Patterns compiled;
    return compiled;
}

// Sunday first, as the arithmetic in readDay expects; the entries are the three-letter beginnings
// of the weekday words.
const std::array<QStringView, 7> weekdays = {u"sun", u"mon", u"tue", u"wed", u"thu", u"fri", u"sat"};

bool isNoonWord(const QString& lowered)
{
    return lowered == u"noon" || lowered == u"midday" || lowered == u"midnight";
}

Range rangeOf(const QRegularExpressionMatch& match, int group = 0)
{
    return {match.capturedStart(group), match.capturedEnd(group)};
}

// An optional group that took no part in the match has the start -1.
bool took(const QRegularExpressionMatch& match, int group)
{
    return match.capturedStart(group) >= 0;
}

// The steps of one reading, in order; each fills the phrase from the typed text.
class Reader {
public:
    Reader(Phrase& phrase, const QString& text, Date now, const DayCalendar& calendar)
        : p_(phrase), text_(text), lower_(CommandText::lowered(text)), now_(now), calendar_(calendar)
    {
    }

    // False when the text is a request or empty, and the reading ends.
    bool readRequest();
    void readDay();
    void readTime();
    void roll();
    void readLength();
    void readWho();
    void readPlace();
    void formTitle();

private:
    bool tryClock(const QRegularExpressionMatch& match);
    [[nodiscard]] bool skipsClock(const QRegularExpressionMatch& match) const;

    Phrase& p_;
    // Held by reference like the phrase and the calendar, so all three must outlive the reader.
    // Recorded ranges are positions in this text, while the lowered copy serves only yes-or-no
    // tests.
    const QString& text_;
    const QString lower_;
    const Date now_;
    const DayCalendar& calendar_;
    // Set by readDay, and makes tryClock take a bare 8 to 11 as evening.
    bool evening_ = false;
    // Set by readDay, and makes roll step a whole week instead of a day.
    bool weekday_ = false;
};

bool Reader::readRequest()
{
    // The words "join" and "share" count only at the start of the text, "free time" anywhere in
    // it.
    if (lower_.isEmpty())
        p_.kind = Phrase::Kind::empty;
    else if (lower_.startsWith(u"join"))
        p_.kind = Phrase::Kind::join;
    else if (lower_.startsWith(u"share") || lower_.contains(u"free time"))
        p_.kind = Phrase::Kind::share;
    else
        return true;
    return false;
}

void Reader::readDay()
{
    evening_ = patterns().evening.match(lower_).hasMatch();
    const QRegularExpressionMatch match = patterns().day.match(text_);
    if (!match.hasMatch())
        return;
    const QString word = match.captured(1).toLower();
    // The constructor has set this to the start of the current day.
    const Date today = p_.day;
    if (word == u"tonight")
        evening_ = true;
    if (word == u"tomorrow" || word == u"tmrw") {
        p_.day = calendar_.addingDays(today, 1);
    } else if (word != u"today" && word != u"tonight") {
        // The search needs no check for a miss, since any word that gets here was let through by
        // the day pattern and begins with one of the seven.
        const auto found = std::find(weekdays.begin(), weekdays.end(), QStringView(word).left(3));
        const int index = int(found - weekdays.begin());
        // Counts the days ahead, from 0 to 6, with weekday() numbering Sunday as 1. On a Wednesday
        // (4), "mon" has index 1 and gives (1 + 1 - 4 + 7) % 7 = 5. Today's own weekday gives 0,
        // and roll moves it on a week if the time has gone.
        p_.day = calendar_.addingDays(today, (index + 1 - calendar_.weekday(now_) + 7) % 7);
        weekday_ = true;
    }
    p_.parts.append({rangeOf(match), Phrase::Part::day});
}

void Reader::readTime()
{
    // A noon word wins over any number in the text, and the clock pattern is then not tried.
    const QRegularExpressionMatch noon = patterns().noon.match(text_);
    if (noon.hasMatch()) {
        const bool midnight = noon.captured(1).toLower() == u"midnight";
        // For "midnight friday" the start becomes Saturday 0:00, while the phrase's day stays
        // Friday.
        const Date start = calendar_.settingTime(p_.day, midnight ? 0 : 12, 0);
        // Midnight ends the day rather than beginning it.
        p_.start = midnight ? calendar_.addingDays(start, 1) : start;
        p_.parts.append({rangeOf(noon), Phrase::Part::time});
        return;
    }
    QRegularExpressionMatchIterator matches = patterns().clock.globalMatch(text_);
    while (matches.hasNext()) {
        // A refused number does not end the search: in "room 14 3pm" the 14 is passed over and 3pm
        // is taken.
        if (tryClock(matches.next()))
            return;
    }
}

// Tells by its surroundings that a number is no clock time: a unit follows ("45 min"), a month
// word precedes ("mar 12"), or it is half of a malformed time. In "10:5" the 10 is refused for the
// ":5" after it and the 5 for the "10:" before it.
bool Reader::skipsClock(const QRegularExpressionMatch& match) const
{
    const QString after = text_.mid(match.capturedEnd()).toLower();
    const QString before = text_.left(match.capturedStart()).toLower();
    return patterns().unitAfter.match(after).hasMatch() || patterns().colonDigitAfter.match(after).hasMatch()
        || patterns().digitColonBefore.match(before).hasMatch() || patterns().monthBefore.match(before).hasMatch();
}

bool Reader::tryClock(const QRegularExpressionMatch& match)
{
    if (skipsClock(match))
        return false;
    std::optional<int> hour = CommandText::number(match.capturedView(1));
    const std::optional<int> minute = took(match, 2) ? CommandText::number(match.capturedView(2)) : 0;
    if (!hour || !minute)
        return false;
    bool bare = false;
    if (took(match, 3)) {
        const QString half = match.captured(3).toLower();
        // 12 is the exception in both halves: "3p" becomes 15 and "12pm" stays 12, while "12am"
        // becomes 0.
        if (half.startsWith(u'p') && *hour < 12)
            *hour += 12;
        else if (half.startsWith(u'a') && *hour == 12)
            *hour = 0;
    } else if (!took(match, 2)) {
        // A lone number of 13 or more is not taken as an hour; "14:00" is, because its minutes
        // were typed. Hours up to 7 are read as afternoon or evening, so "3" is 15:00. "9" stays
        // 9:00 unless the text sounds like an evening, as "dinner 9" does, which gives 21:00.
        if (*hour >= 13)
            return false;
        if (*hour <= 7 || (*hour <= 11 && evening_))
            *hour += 12;
        bare = true;
    }
    // Turns away such times as "25:00" and "3:75" before anything is written to the phrase.
    if (*hour < 0 || *hour > 23 || *minute < 0 || *minute > 59)
        return false;
    p_.start = calendar_.settingTime(p_.day, *hour, *minute);
    p_.bareHour = bare;
    p_.parts.append({rangeOf(match), Phrase::Part::time});
    return true;
}

// Typed at 16:00, "3pm" without a day goes to tomorrow, "today 3pm" stays in the past, and a
// weekday word that means today goes to the same weekday next week.
void Reader::roll()
{
    if (!p_.start || *p_.start >= now_)
        return;
    // A time gone on a named day stays there: the user said which day.
    const int days = weekday_ ? 7 : p_.has(Phrase::Part::day) ? 0 : 1;
    if (days == 0)
        return;
    p_.start = calendar_.addingDays(*p_.start, days);
    // The day moves with the start, so the two keep agreeing.
    p_.day = calendar_.addingDays(p_.day, days);
}

void Reader::readLength()
{
    const QRegularExpressionMatch match = patterns().length.match(text_);
    if (!match.hasMatch()) {
        // A meal lasts an hour unless a length was typed; other events keep the default of 30
        // minutes.
        if (patterns().meal.match(lower_).hasMatch())
            p_.minutes = 60;
        return;
    }
    const int count = CommandText::number(match.capturedView(1)).value_or(30);
    const bool hours = match.captured(2).toLower().startsWith(u'h');
    // Holds the length between five minutes and a full day: "for 2 h" gives 120, "for 2 min" gives
    // 5 and "for 48 hours" gives 1440 instead of 2880.
    p_.minutes = std::clamp(hours ? count * 60 : count, 5, 1440);
    p_.parts.append({rangeOf(match), Phrase::Part::length});
}

void Reader::readWho()
{
    const QRegularExpressionMatch match = patterns().with.match(text_);
    if (!match.hasMatch())
        return;
    p_.who = CommandText::capitalised(match.captured(1));
    // Only the name is recorded, without "with", which stays in the title together with it.
    p_.parts.append({rangeOf(match, 1), Phrase::Part::who});
}

void Reader::readPlace()
{
    const QRegularExpressionMatch match = patterns().place.match(text_);
    // "lunch at noon" also fits the place pattern, but its noon was already read as the time.
    if (!match.hasMatch() || isNoonWord(match.captured(1).toLower()))
        return;
    QStringList pieces = match.captured(1).split(u' ', Qt::SkipEmptyParts);
    for (QString& piece : pieces)
        piece = CommandText::upperFirst(piece);
    p_.place = pieces.join(u' ');
    p_.parts.append({rangeOf(match, 1), Phrase::Part::place});
}

// Merged, sorted stretches to cut: every part but the person, the place with its "at" or "@".
QList<Range> cuts(const Phrase& phrase, const QString& text)
{
    QList<Range> ranges;
    for (const Phrase::Entry& entry : phrase.parts) {
        Range range = entry.range;
        if (entry.part == Phrase::Part::who)
            continue;
        if (entry.part == Phrase::Part::place) {
            const auto at = patterns().atBefore.match(QStringView(text).left(range.start));
            if (at.hasMatch())
                range.start = at.capturedStart();
        }
        ranges.append(range);
    }
    // Merging looks only at the last stretch kept, so they must come in order of their start.
    std::stable_sort(ranges.begin(), ranges.end(), [](Range a, Range b) { return a.start < b.start; });
    QList<Range> merged;
    for (Range range : ranges) {
        // Stretches that touch or overlap become one. In "3 tomorrow" the time [0, 2) and the day
        // [2, 10) merge into [0, 10), and no character is cut twice.
        if (!merged.isEmpty() && range.start <= merged.last().end)
            merged.last().end = std::max(merged.last().end, range.end);
        else
            merged.append(range);
    }
    return merged;
}

void Reader::formTitle()
{
    QString title = text_;
    const QList<Range> merged = cuts(p_, text_);
    // Cutting from the back keeps the positions of the earlier stretches valid.
    for (auto range = merged.rbegin(); range != merged.rend(); ++range)
        title.remove(range->start, range->length());
    title = CommandText::trimSpacesTabs(title.replace(patterns().spaces, QStringLiteral(" ")));
    if (p_.who) {
        const QString typed = u"with "_qs + p_.who->toLower();
        const qsizetype at = title.indexOf(typed, 0, Qt::CaseInsensitive);
        // Gives the name in the title the same spelling as the person field. Nothing is found when
        // the name was cut as well, as in "lunch with friday", where the word is also the day.
        if (at >= 0)
            title.replace(at, typed.size(), u"with "_qs + *p_.who);
    }
    title = CommandText::upperFirst(title);
    p_.title = title.isEmpty() ? QStringLiteral("New event") : title;
}

} // namespace

// The day is set before the reader runs, because its steps count from it. For a request or an
// empty text the rest stays at its defaults.
Phrase::Phrase(const QString& text, Date now, bool rolls, const DayCalendar& calendar)
    : day(calendar.startOfDay(now)), raw(text)
{
    Reader reader(*this, text, now, calendar);
    if (!reader.readRequest())
        return;
    reader.readDay();
    reader.readTime();
    if (rolls)
        reader.roll();
    reader.readLength();
    reader.readWho();
    reader.readPlace();
    reader.formTitle();
}

bool Phrase::has(Part part) const
{
    return rangeOf(part).has_value();
}

std::optional<Phrase::Range> Phrase::rangeOf(Part part) const
{
    for (const Entry& entry : parts) {
        if (entry.part == part)
            return entry.range;
    }
    return std::nullopt;
}

QString Phrase::rawValue(Part part)
{
    switch (part) {
    case Part::day: return QStringLiteral("day");
    case Part::time: return QStringLiteral("time");
    case Part::length: return QStringLiteral("length");
    case Part::who: return QStringLiteral("who");
    case Part::place: return QStringLiteral("place");
    }
    return {};
}

// Goes through rawValue, so both directions share one set of names; an unknown name gives none.
std::optional<Phrase::Part> Phrase::partFromRawValue(const QString& rawValue)
{
    for (Part part : {Part::day, Part::time, Part::length, Part::who, Part::place}) {
        if (Phrase::rawValue(part) == rawValue)
            return part;
    }
    return std::nullopt;
}
