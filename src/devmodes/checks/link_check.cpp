/*
 * Reads a text file as UTF-8, cuts it into pieces at line breaks and passes each non-empty piece
 * to JoinEngine as the notes of a throwaway event. Each such piece gives one report line of
 * tab-separated columns: service, link and app link, or "none" and the start of the text. A file
 * that can't be read gives a single line saying so.
 */
#include "devmodes/checks/link_check.h"

#include "core/join_engine.h"
#include "devmodes/checks/check_report.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTextBoundaryFinder>

namespace LinkCheck {
namespace {

constexpr int shownCharacters = 60;

// Strict UTF-8: a file that does not decode cleanly is not read at all.
std::optional<QString> readText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Stateless makes a sequence cut off at the end of the file an error instead of something held
    // over for a next call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // Naming QString here matters: decode() returns a lazy result, and the conversion does the
    // decoding that hasError() reports on below.
    const QString text = decoder.decode(file.readAll());
    if (decoder.hasError() || file.error() != QFileDevice::NoError)
        return std::nullopt;
    return text;
}

// Line feed, vertical tab, form feed, carriage return, next line, line and paragraph separator,
// each ending a piece on its own (so a CRLF leaves an empty piece between its two).
QStringList pieces(const QString& text)
{
    static const QRegularExpression breaks(QStringLiteral("[\\x{000A}\\x{000B}\\x{000C}\\x{000D}\\x{0085}\\x{2028}\\x{2029}]"));
    return text.split(breaks);
}

CalEvent probe(int number, const QString& notes)
{
    CalEvent::Data made;
    made.id = QStringLiteral("t%1").arg(number);
    made.title = QStringLiteral("t");
    made.start = Date::now();
    made.end = Date::now();
    made.notes = notes;
    made.source = CalEvent::Source::system;
    made.calendarID = QStringLiteral("t");
    made.calendarName = QStringLiteral("t");
    return CalEvent(std::move(made));
}

// toNextBoundary() gives -1 when there is no further boundary, and the whole line is returned
// then. Cutting at grapheme boundaries keeps an emoji or accented letter in one piece.
QString graphemes(const QString& line, int count)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, line);
    qsizetype end = 0;
    for (int i = 0; i < count && end >= 0 && end < line.size(); ++i)
        end = finder.toNextBoundary();
    return end < 0 ? line : line.left(end);
}

bool isControl(char16_t c)
{
    return c != u'\t' && (c <= 0x1F || (c >= 0x7F && c <= 0x9F));
}

} // namespace

QString shown(const QString& line)
{
    QString out;
    for (const QChar c : graphemes(line, shownCharacters)) {
        if (isControl(c.unicode()))
            out += QStringLiteral("\\u%1").arg(int(c.unicode()), 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

void run(const QString& path, CheckReport& report)
{
    const std::optional<QString> text = readText(path);
    if (!text) {
        report.line("Can't read " + path);
        return;
    }
    const QStringList lines = pieces(*text);
    for (int number = 0; number < lines.size(); ++number) {
        const QString& line = lines.at(number);
        if (line.isEmpty())
            continue;
        const std::optional<MeetingLink> link = JoinEngine::link(probe(number, line));
        if (!link) {
            report.line("none\t" + shown(line));
            continue;
        }
        const std::optional<QUrl> app = JoinEngine::nativeURL(*link, std::nullopt);
        report.line(link->service + u'\t' + link->url.toString(QUrl::FullyEncoded) + u'\t'
                    + (app ? app->toString(QUrl::FullyEncoded) : QStringLiteral("-")));
    }
}

} // namespace LinkCheck
