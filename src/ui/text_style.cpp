#include "ui/text_style.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>

#include <algorithm>

namespace {

QFont makeFont(const QString& family, int points, QFont::Weight weight)
{
    QFont font(family);
    font.setPixelSize(points);
    font.setWeight(weight);
    // Hinting would make widths depend on the machine's font settings.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Calls `run(text, isDigitRun)` for each maximal run of digits or non-digits, in order.
template <typename Run>
void forEachRun(const QString& text, Run run)
{
    qsizetype start = 0;
    while (start < text.size()) {
        const bool digits = isDigit(text[start]);
        qsizetype end = start + 1;
        while (end < text.size() && isDigit(text[end]) == digits)
            ++end;
        run(text.mid(start, end - start), digits);
        start = end;
    }
}

} // namespace

TextStyle::TextStyle(QFont font, bool tabular)
    : font_(std::move(font))
    , tabular_(tabular)
    , key_(font_.key() + (tabular ? QStringLiteral("|t|") : QStringLiteral("|p|")))
{
}

TextStyle TextStyle::system(int points, QFont::Weight weight)
{
    return TextStyle(makeFont(QStringLiteral("Inter"), points, weight), false);
}

TextStyle TextStyle::serif(int points, QFont::Weight weight)
{
    return TextStyle(makeFont(QStringLiteral("Noto Serif"), points, weight), false);
}

TextStyle TextStyle::kicker()
{
    QFont font = makeFont(QStringLiteral("Inter"), 10, QFont::DemiBold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
    font.setCapitalization(QFont::AllUppercase);
    return TextStyle(font, false);
}

TextStyle TextStyle::tabular() const
{
    return TextStyle(font_, true);
}

TextStyle TextStyle::italic() const
{
    QFont font = font_;
    font.setItalic(true);
    return TextStyle(font, tabular_);
}

qreal TextStyle::digitCell() const
{
    const QFontMetricsF metrics(font_);
    qreal widest = 0;
    for (char16_t d = u'0'; d <= u'9'; ++d)
        widest = std::max(widest, metrics.horizontalAdvance(QChar(d)));
    return widest;
}

qreal TextStyle::width(const QString& text) const
{
    // Shaping a text costs far more than looking its width up, and views measure the same texts
    // again on every paint (a week page measures each title several times a frame).
    thread_local QHash<QString, qreal> measured;
    const QString key = key_ + text;
    if (const auto hit = measured.constFind(key); hit != measured.cend())
        return *hit;
    if (measured.size() > 8192)
        measured.clear();
    const qreal found = measure(text);
    measured.insert(key, found);
    return found;
}

qreal TextStyle::measure(const QString& text) const
{
    const QFontMetricsF metrics(font_);
    if (!tabular_)
        return metrics.horizontalAdvance(text);
    const qreal cell = digitCell();
    qreal total = 0;
    forEachRun(text, [&](const QString& run, bool digits) {
        total += digits ? cell * qreal(run.size()) : metrics.horizontalAdvance(run);
    });
    return total;
}

qreal TextStyle::height() const
{
    const QFontMetricsF metrics(font_);
    return metrics.ascent() + metrics.descent();
}

qreal TextStyle::ascent() const
{
    return QFontMetricsF(font_).ascent();
}

void TextStyle::draw(QPainter& painter, QPointF baseline, const QString& text) const
{
    painter.setFont(font_);
    if (!tabular_) {
        painter.drawText(baseline, text);
        return;
    }
    const QFontMetricsF metrics(font_);
    const qreal cell = digitCell();
    qreal x = baseline.x();
    forEachRun(text, [&](const QString& run, bool digits) {
        if (!digits) {
            painter.drawText(QPointF(x, baseline.y()), run);
            x += metrics.horizontalAdvance(run);
            return;
        }
        for (const QChar digit : run) {
            const qreal inset = (cell - metrics.horizontalAdvance(digit)) / 2;
            painter.drawText(QPointF(x + inset, baseline.y()), QString(digit));
            x += cell;
        }
    });
}
