/*
 * Splits and trims text without changing the characters it keeps.
 */
#include "reading/plain_text.h"

#include <QRegularExpression>

namespace PlainText {

QStringList lines(const QString& text, Qt::SplitBehavior behavior)
{
    // Each character is a break of its own, so "a\r\nb" gives an empty line in the middle unless
    // empty parts are skipped.
    static const QRegularExpression breaks(QStringLiteral("[\\n\\x{0B}\\f\\r\\x{85}\\x{2028}\\x{2029}]"));
    return text.split(breaks, behavior);
}

QString trimBlanks(const QString& text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && (text[from] == u' ' || text[from] == u'\t'))
        ++from;
    while (to > from && (text[to - 1] == u' ' || text[to - 1] == u'\t'))
        --to;
    return text.mid(from, to - from);
}

} // namespace PlainText
