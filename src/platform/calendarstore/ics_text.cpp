#include "platform/calendarstore/ics_text.h"

#include <QByteArrayView>
#include <QList>

#include <unicode/ucnv.h>

#include <optional>

namespace IcsText {
namespace {

// The most values libical keeps of one line.
constexpr qsizetype valuesKept = 500;

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Whether the content line at `at` is of the property `name` (in any case).
bool isProperty(QByteArrayView text, qsizetype at, QByteArrayView name)
{
    if (text.size() - at <= name.size() || text.sliced(at, name.size()).compare(name, Qt::CaseInsensitive) != 0)
        return false;
    const char next = text[at + name.size()];
    return next == ';' || next == ':';
}

// Where the content line that begins at `at` ends: the line break after its last folded piece.
qsizetype lineEnd(QByteArrayView text, qsizetype at)
{
    qsizetype end = text.indexOf('\n', at);
    while (end >= 0 && end + 1 < text.size() && isBlank(text[end + 1]))
        end = text.indexOf('\n', end + 1);
    return end < 0 ? text.size() : end;
}

// A content line as one line: folds joined, line breaks dropped.
QByteArray unfolded(QByteArrayView line)
{
    QByteArray result;
    result.reserve(line.size());
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] == '\n')
            ++i; // the fold's own space or tab goes with it
        else if (line[i] != '\r' || (i + 1 < line.size() && line[i + 1] != '\n'))
            result.append(line[i]);
    }
    return result;
}

// Where a line's value begins: after its first colon outside a quoted parameter.
qsizetype valueStart(QByteArrayView line)
{
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] == '"')
            quoted = !quoted;
        else if (line[i] == ':' && !quoted)
            return i + 1;
    }
    return -1;
}

// A long EXDATE or RDATE line as lines of at most the values libical keeps.
std::optional<QByteArray> splitList(QByteArrayView raw)
{
    if (raw.count(',') < valuesKept)
        return std::nullopt;
    const QByteArray line = unfolded(raw);
    const qsizetype start = valueStart(line);
    if (start < 0)
        return std::nullopt;
    const QByteArray head = line.first(start);
    const QList<QByteArray> values = line.sliced(start).split(',');
    QByteArray lines;
    for (qsizetype first = 0; first < values.size(); first += valuesKept) {
        lines += head;
        for (qsizetype i = first; i < std::min(first + valuesKept, values.size()); ++i)
            lines += (i == first ? "" : ",") + values[i];
        lines += '\n';
    }
    return lines;
}

// libical reads a tab from "\t", and a space from an escape it does not know.
QByteArray escaped(QByteArrayView blanks)
{
    QByteArray result;
    for (const char c : blanks)
        result += c == '\t' ? "\\t" : "\\s";
    return result;
}

// A SUMMARY line whose value begins or ends with blanks, with those blanks escaped.
std::optional<QByteArray> keepEdges(QByteArrayView raw)
{
    const bool mayHaveEdges = raw.contains(": ") || raw.contains(":\t") || raw.endsWith(' ') || raw.endsWith('\t')
        || raw.endsWith(" \r") || raw.endsWith("\t\r");
    if (!mayHaveEdges)
        return std::nullopt;
    const QByteArray line = unfolded(raw);
    const qsizetype start = valueStart(line);
    if (start < 0)
        return std::nullopt;
    qsizetype first = start;
    while (first < line.size() && isBlank(line[first]))
        ++first;
    qsizetype last = line.size();
    while (last > first && isBlank(line[last - 1]) && line[last - 2] != '\\')
        --last;
    if (first == start && last == line.size())
        return std::nullopt;
    QByteArray result = line.first(start);
    result += escaped(line.sliced(start, first - start));
    result += line.sliced(first, last - first);
    result += escaped(line.sliced(last));
    return result + '\n';
}

struct Mend {
    QByteArrayView name;
    std::optional<QByteArray> (*rewrite)(QByteArrayView line);
};
const Mend mends[] = {{"EXDATE", splitList}, {"RDATE", splitList}, {"SUMMARY", keepEdges}};

// The lines a mend rewrites, or nothing for a line left as it is.
std::optional<QByteArray> mended(QByteArrayView text, qsizetype at, qsizetype end)
{
    const char first = char(text[at] & ~0x20); // upper case, for letters
    for (const Mend& mend : mends) {
        if (first == mend.name[0] && isProperty(text, at, mend.name))
            return mend.rewrite(text.sliced(at, end - at));
    }
    return std::nullopt;
}

} // namespace

QByteArray asUtf8(QByteArray text)
{
    if (text.isValidUtf8())
        return text;
    // Each byte becomes at most three of UTF-8.
    QByteArray converted(text.size() * 3 + 1, Qt::Uninitialized);
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = ucnv_convert("UTF-8", "windows-1252", converted.data(), int32_t(converted.size()),
                                        text.constData(), int32_t(text.size()), &status);
    if (U_FAILURE(status))
        return text;
    converted.truncate(length);
    return converted;
}

QByteArray withValuesKept(QByteArray text)
{
    QByteArray result;
    qsizetype copied = 0;
    for (qsizetype at = 0; at < text.size();) {
        const qsizetype end = lineEnd(text, at);
        if (const auto lines = mended(text, at, end)) {
            result.append(QByteArrayView(text).sliced(copied, at - copied));
            result += *lines;
            copied = std::min(end + 1, text.size());
        }
        at = end + 1;
    }
    if (copied == 0)
        return text;
    result.append(QByteArrayView(text).sliced(copied));
    return result;
}

} // namespace IcsText
