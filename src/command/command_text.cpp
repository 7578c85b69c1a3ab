/*
 * Compiles patterns and trims, cases, measures and parses short texts, keeping no state between
 * calls. The two casing helpers share one search for the end of the first grapheme, so a letter
 * and its combining marks are cased as a unit. Lengths are counted in graphemes too, while
 * trimming and number parsing go by single UTF-16 units.
 */
#include "command/command_text.h"

#include <QChar>
#include <QTextBoundaryFinder>

namespace CommandText {

QRegularExpression pattern(const QString& source, bool caseless)
{
    QRegularExpression::PatternOptions options = QRegularExpression::UseUnicodePropertiesOption;
    if (caseless)
        options |= QRegularExpression::CaseInsensitiveOption;
    QRegularExpression expression(source, options);
    expression.optimize();
    return expression;
}

QString trimSpacesTabs(const QString& text)
{
    auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && blank(text[from]))
        ++from;
    while (to > from && blank(text[to - 1]))
        --to;
    return text.mid(from, to - from);
}

QString lowered(const QString& text)
{
    return trimSpacesTabs(text.toLower());
}

namespace {

qsizetype firstCharacterEnd(const QString& text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    const qsizetype end = finder.toNextBoundary();
    // An empty text has no next boundary, so the end falls back to the size, 0, and the callers
    // join two empty halves.
    return end > 0 ? end : text.size();
}

} // namespace

QString upperFirst(const QString& text)
{
    const qsizetype first = firstCharacterEnd(text);
    return text.left(first).toUpper() + text.mid(first);
}

QString capitalised(const QString& text)
{
    const qsizetype first = firstCharacterEnd(text);
    return text.left(first).toUpper() + text.mid(first).toLower();
}

bool shorterThan(const QString& text, int count)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int seen = 0;
    // Stops once `count` is reached, so a long text isn't walked to its end. With a count of 3,
    // "ab" ends at 2 and is shorter, "abc" ends at 3 and isn't.
    while (seen < count && finder.toNextBoundary() > 0)
        ++seen;
    return seen < count;
}

std::optional<int> number(QStringView digits)
{
    // Nine digits reach 999999999 at most, below the int limit of 2147483647, so the sum can't
    // overflow. Leading zeros count towards the nine.
    if (digits.isEmpty() || digits.size() > 9)
        return std::nullopt;
    int value = 0;
    for (QChar c : digits) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

bool isWordCharacter(char32_t codePoint)
{
    return codePoint == U'&' || QChar::isLetterOrNumber(codePoint) || QChar::isMark(codePoint);
}

} // namespace CommandText
