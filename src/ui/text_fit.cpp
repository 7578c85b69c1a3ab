#include "ui/text_fit.h"

#include <QTextBoundaryFinder>

#include <cmath>

namespace {

const QString ellipsis = QStringLiteral("\u2026");

// Offsets where the text may be cut: 0, each grapheme boundary, and the text's length.
QList<qsizetype> cutPoints(const QString& text)
{
    QList<qsizetype> points;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype at = 0; at != -1; at = finder.toNextBoundary())
        points.append(at);
    return points;
}

// The cut of `count` characters of the text, as `mode` keeps them around the ellipsis.
QString cut(const QString& text, const QList<qsizetype>& points, qsizetype count, Qt::TextElideMode mode)
{
    const qsizetype total = points.size() - 1;
    if (mode == Qt::ElideMiddle) {
        const qsizetype head = (count + 1) / 2;
        const qsizetype tail = count - head;
        return text.left(points[head]) + ellipsis + text.mid(points[total - tail]);
    }
    return text.left(points[count]) + ellipsis;
}

// Blanks and tabs, but not line breaks.
bool isBlank(QChar c)
{
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

// The first `count` characters without the blanks at either end, and "…".
QString trimmedCut(const QString& text, const QList<qsizetype>& points, qsizetype count)
{
    qsizetype begin = 0;
    qsizetype end = points[count];
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin) + ellipsis;
}

// The most characters, up to `high`, whose candidate fits the width, by bisection over the
// number kept; each step measures one candidate.
template <typename Candidate>
qsizetype mostFitting(qsizetype high, const TextStyle& style, qreal maxWidth, Candidate candidate)
{
    qsizetype low = 0;
    while (low < high) {
        const qsizetype mid = (low + high + 1) / 2;
        if (style.width(candidate(mid)) <= maxWidth)
            low = mid;
        else
            high = mid - 1;
    }
    return low;
}

} // namespace

namespace TextFit {

qreal roundedWidth(const TextStyle& style, const QString& text)
{
    return std::ceil(style.width(text));
}

QString firstFitting(const QStringList& candidates, const TextStyle& style, qreal maxWidth)
{
    for (const QString& candidate : candidates) {
        if (roundedWidth(style, candidate) <= maxWidth)
            return candidate;
    }
    return candidates.isEmpty() ? QString() : candidates.last();
}

QString elided(const QString& text, const TextStyle& style, qreal maxWidth, Qt::TextElideMode mode)
{
    if (mode == Qt::ElideNone || style.width(text) <= maxWidth)
        return text;
    const QList<qsizetype> points = cutPoints(text);
    const qsizetype kept = mostFitting(points.size() - 2, style, maxWidth,
                                       [&](qsizetype count) { return cut(text, points, count, mode); });
    return cut(text, points, kept, mode);
}

QString fitted(const QString& text, const TextStyle& style, qreal maxWidth)
{
    if (style.width(text) <= maxWidth)
        return text;
    const QList<qsizetype> points = cutPoints(text);
    const qsizetype kept = mostFitting(points.size() - 1, style, maxWidth,
                                       [&](qsizetype count) { return trimmedCut(text, points, count); });
    return kept == 0 ? QString() : trimmedCut(text, points, kept);
}

QStringList wrapped(const QString& text, const TextStyle& style, qreal maxWidth, int lines)
{
    QStringList made;
    QString rest = text.simplified();
    while (!rest.isEmpty() && made.size() < lines - 1) {
        qsizetype end = rest.size();
        while (style.width(rest.left(end)) > maxWidth) {
            const qsizetype space = rest.lastIndexOf(QLatin1Char(' '), end - 1);
            if (space <= 0)
                break;
            end = space;
        }
        if (style.width(rest.left(end)) > maxWidth)
            break; // one word wider than the line: the last line cuts it
        made.append(rest.left(end));
        rest = rest.mid(end).trimmed();
    }
    if (!rest.isEmpty())
        made.append(elided(rest, style, maxWidth, Qt::ElideRight));
    return made;
}

} // namespace TextFit
