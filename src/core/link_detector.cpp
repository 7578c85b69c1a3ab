#include "core/link_detector.h"

#include <QList>
#include <QRegularExpression>

namespace {

enum class Kind { withScheme, web, mail };

struct Rule {
    Kind kind;
    QRegularExpression expression;
};

const QList<Rule>& rules()
{
    static const QList<Rule> table = [] {
        const auto options = QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption;
        const QString tail = QStringLiteral("[^\\s\"'<>]*");
        // The last rule's lookahead refuses an ending that the name runs on from: "example.com.br"
        // gives nothing, as "br" is not listed, while a full stop before a space is let through.
        return QList<Rule>{
            {Kind::withScheme, QRegularExpression(QStringLiteral("\\b[a-z][a-z0-9+.-]*://[^\\s\"'<>]+"), options)},
            {Kind::withScheme, QRegularExpression(QStringLiteral("\\bmailto:[^\\s\"'<>]+"), options)},
            {Kind::mail, QRegularExpression(QStringLiteral("\\b[a-z0-9._%+-]+@[a-z0-9.-]+\\.[a-z]{2,}\\b"), options)},
            {Kind::web, QRegularExpression(QStringLiteral("\\bwww\\.[a-z0-9-]+(\\.[a-z0-9-]+)+") + tail, options)},
            {Kind::web, QRegularExpression(
                            QStringLiteral("\\b[a-z0-9-]+(\\.[a-z0-9-]+)*\\.(com|org|net|edu|gov|io|co|app|dev|me|"
                                           "info|biz|ai|us|uk|de|fr|nl|ch|eu|ca|au|jp|in|tv|ly|gl|to|so)\\b"
                                           "(?![.-]?[a-z0-9])(/")
                                + tail + QStringLiteral(")?"),
                            options)},
        };
    }();
    return table;
}

// Sentence punctuation after an address belongs to the sentence.
QString trimmedEnd(QString text)
{
    static const QString closing = QStringLiteral(".,;:!?)]}");
    while (!text.isEmpty() && closing.contains(text.back()))
        text.chop(1);
    return text;
}

QUrl urlFor(Kind kind, const QString& text)
{
    switch (kind) {
    case Kind::withScheme:
        return QUrl(text, QUrl::TolerantMode);
    case Kind::web:
        return QUrl(QStringLiteral("http://") + text, QUrl::TolerantMode);
    case Kind::mail:
        return QUrl(QStringLiteral("mailto:") + text, QUrl::TolerantMode);
    }
    return {};
}

} // namespace

namespace LinkDetector {

std::optional<QUrl> firstLink(const QString& text)
{
    qsizetype bestStart = -1;
    std::optional<QUrl> best;
    for (const Rule& rule : rules()) {
        const QRegularExpressionMatch match = rule.expression.match(text);
        // On a tie the earlier rule in the table stays, so order matters there.
        if (!match.hasMatch() || (bestStart >= 0 && match.capturedStart() >= bestStart))
            continue;
        const QUrl url = urlFor(rule.kind, trimmedEnd(match.captured()));
        // An invalid address leaves `bestStart` alone, so a later rule can still win with a match
        // further on.
        if (!url.isValid())
            continue;
        bestStart = match.capturedStart();
        best = url;
    }
    return best;
}

} // namespace LinkDetector
