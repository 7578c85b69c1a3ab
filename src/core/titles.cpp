/*
 * Titles are cut down by a fixed run of steps: whitespace is folded, a flight is recognised and
 * returned at once, then a trailing date is removed and the rest split into pieces. What is left
 * of the pieces gives first the head, then the tail. clean answers from a cache behind a mutex and
 * calls compute on a miss; the patterns and the user's name words are built once, on first use,
 * and only read afterwards.
 */
#include "core/titles.h"

#include "core/place_lookup.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QStringList>

#include <pwd.h>
#include <unistd.h>

namespace {

// An expression that does not compile is absent, and its step is left out.
std::optional<QRegularExpression> compiled(const QString& pattern)
{
    QRegularExpression expression(pattern, QRegularExpression::UseUnicodePropertiesOption);
    if (!expression.isValid())
        return std::nullopt;
    return expression;
}

struct Expressions {
    std::optional<QRegularExpression> spaces = compiled(QStringLiteral("\\s+"));
    // The destination is matched lazily so that a code in brackets goes to the second group:
    // "Flight to Oslo (AB 12)" gives "Oslo" and "AB 12". Brackets that hold anything else stay in
    // the destination.
    std::optional<QRegularExpression> flight =
        compiled(QStringLiteral("(?i)^flight to (.+?)\\s*(?:\\(([A-Z0-9]{2} ?\\d{1,4})\\))?\\s*$"));
    // The weekday is required here, so "Plan March 3" keeps its date while "Plan - Monday, March
    // 3rd" becomes "Plan".
    std::optional<QRegularExpression> dateTail = compiled(QStringLiteral(
        "(?i)\\s*[-–—|,:]?\\s*(on )?(mon|tues|wednes|thurs|fri|satur|sun)day,? "
        "(jan|feb|mar|apr|may|jun|jul|aug|sep|oct|nov|dec)[a-z]* \\d{1,2}(st|nd|rd|th)?,?( \\d{4})?$"));
    // A pipe splits with or without spaces, a hyphen only between spaces, and a colon only before
    // a space, so "follow-up" and "10:30" stay whole.
    std::optional<QRegularExpression> separators =
        compiled(QStringLiteral("\\s*\\|\\s*|\\s+[–—-]\\s+|[–—]\\s+|:\\s+"));
    std::optional<QRegularExpression> code =
        compiled(QStringLiteral("(?i)^(project|team|group|session|week|module|lesson|sprint|cohort) ?#?\\d+$"));
    std::optional<QRegularExpression> datePiece = compiled(QStringLiteral(
        "(?i)^((mon|tues|wednes|thurs|fri|satur|sun)day,? )?(jan|feb|mar|apr|may|jun|jul|aug|sep|oct|nov|dec)"
        "[a-z]* \\d{1,2}(st|nd|rd|th)?,?( \\d{4})?( \\(.*\\))?$"));
    std::optional<QRegularExpression> pair = compiled(QStringLiteral(" (and|&|<>|x|/) "));
    std::optional<QRegularExpression> meeting = compiled(QStringLiteral("(?i) meeting$"));
};

const Expressions& expressions()
{
    static const Expressions made;
    return made;
}

QString trimmedBlanks(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    const auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (start < end && blank(text.at(start)))
        ++start;
    while (end > start && blank(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

bool matches(const std::optional<QRegularExpression>& expression, const QString& text)
{
    return expression && expression->match(text).hasMatch();
}

// Empty pieces are dropped, so the result can be an empty list: "| Plan |" gives "Plan" alone and
// "|" gives nothing.
QStringList pieces(const QString& text)
{
    const auto& separators = expressions().separators;
    const QStringList cut = separators ? text.split(*separators) : QStringList{text};
    QStringList result;
    for (const QString& piece : cut) {
        const QString trimmed = trimmedBlanks(piece);
        if (!trimmed.isEmpty())
            result.append(trimmed);
    }
    return result;
}

// Every word has to be one of the user's: with the names "ann" and "lee", "Ann" counts and "Ann
// Brown" does not. The empty test is needed because all_of is true for no words.
bool isMe(const QString& text, const QSet<QString>& myNames)
{
    const QStringList words = text.toLower().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty() || myNames.isEmpty())
        return false;
    return std::all_of(words.begin(), words.end(), [&](const QString& word) { return myNames.contains(word); });
}

std::optional<Titles::Clean> flight(const QString& text)
{
    const auto& expression = expressions().flight;
    if (!expression)
        return std::nullopt;
    const QRegularExpressionMatch match = expression->match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const QString destination = match.captured(1);
    const auto place = PlaceLookup::place({destination});
    Titles::Clean result{QStringLiteral("Flight to ") + (place ? place->name : destination), std::nullopt};
    // An unmatched optional group reports -1 as its start, and then the flight has no tail.
    if (match.capturedStart(2) >= 0)
        result.tail = match.captured(2);
    return result;
}

// Drops the user from "Ann <> Me": only the head's first joining sign is looked at.
QString withoutMe(const QString& head, const QSet<QString>& myNames)
{
    const auto& pair = expressions().pair;
    if (!pair)
        return head;
    const QRegularExpressionMatch match = pair->match(head);
    if (!match.hasMatch())
        return head;
    const QString before = head.left(match.capturedStart());
    const QString after = head.mid(match.capturedEnd());
    const bool beforeIsMe = isMe(before, myNames);
    const bool afterIsMe = isMe(after, myNames);
    // When neither side or both sides are the user, there is no single side to drop, so the head
    // stays whole.
    if (beforeIsMe == afterIsMe)
        return head;
    return beforeIsMe ? after : before;
}

QString fullUserName()
{
    const long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when there is no fixed limit, hence the fallback size. The entry's strings
    // lie inside this buffer, so the name is copied out before it goes.
    QByteArray buffer(size > 0 ? size : 16384, '\0');
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), size_t(buffer.size()), &found) != 0 || !found || !found->pw_gecos)
        return {};
    // The first comma-separated field of the account's comment is the full name.
    return QString::fromLocal8Bit(found->pw_gecos).section(QLatin1Char(','), 0, 0);
}

} // namespace

namespace Titles {

const QSet<QString>& myNames()
{
    static const QSet<QString> names = [] {
        const QStringList words = fullUserName().toLower().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        return QSet<QString>(words.begin(), words.end());
    }();
    return names;
}

Clean compute(const QString& raw, const QSet<QString>& names)
{
    const Expressions& ex = expressions();
    QString text = raw;
    // This comes first because the later patterns spell their gaps as single spaces.
    if (ex.spaces)
        text.replace(*ex.spaces, QStringLiteral(" "));
    text = trimmedBlanks(text);
    if (text.isEmpty())
        return {QStringLiteral("No title"), std::nullopt};
    if (auto flown = flight(text))
        return *flown;
    if (ex.dateTail)
        text.remove(*ex.dateTail);

    QStringList parts = pieces(text);
    // The last piece stays even if it is a code: "Sprint 12 | Planning" gives "Planning", but
    // "Sprint 12" alone is kept.
    while (parts.size() > 1 && matches(ex.code, parts.first()))
        parts.removeFirst();
    // Going backwards keeps the indexes still to visit valid after a removal. The first piece is
    // not tested, as it becomes the head.
    for (qsizetype i = parts.size() - 1; i >= 1; --i) {
        if (matches(ex.datePiece, parts.at(i)))
            parts.removeAt(i);
    }
    if (parts.isEmpty())
        return {text, std::nullopt};

    const QString head = withoutMe(parts.takeFirst(), names);
    QString tail = parts.join(QStringLiteral(", "));
    if (ex.meeting)
        tail.remove(*ex.meeting);
    return {head, tail.isEmpty() ? std::nullopt : std::optional<QString>(tail)};
}

Clean clean(const QString& raw)
{
    static QMutex mutex;
    static QHash<QString, Clean> cache;
    {
        QMutexLocker lock(&mutex);
        const auto hit = cache.constFind(raw);
        if (hit != cache.constEnd())
            return *hit;
    }
    // The lock is not held while computing, so two threads may work on the same title; the later
    // insert then replaces the earlier entry. The raw title is enough as the key because the name
    // words do not change while the process runs.
    const Clean result = compute(raw, myNames());
    QMutexLocker lock(&mutex);
    cache.insert(raw, result);
    return result;
}

} // namespace Titles
