#include "ui/text_style.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QStaticText>
#include <QThread>

#include <algorithm>
#include <utility>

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

// The texts laid out so far, kept by the GUI thread and let go with the application, before
// the fonts they hold.
QHash<QString, QStaticText>*& laidTexts()
{
    static QHash<QString, QStaticText>* texts = nullptr;
    return texts;
}

void forgetLaidTexts()
{
    delete std::exchange(laidTexts(), nullptr);
}

bool onGuiThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

// The text laid out once in a font, ready to draw (the painter brings the font): shaping a text
// costs far more than drawing its glyphs, and views draw the same texts on every paint.
const QStaticText& laidOut(const QString& key, const QString& text)
{
    QHash<QString, QStaticText>*& laid = laidTexts();
    if (!laid) {
        laid = new QHash<QString, QStaticText>;
        qAddPostRoutine(forgetLaidTexts);
    }
    if (const auto hit = laid->constFind(key); hit != laid->cend())
        return *hit;
    if (laid->size() > 4096)
        laid->clear();
    QStaticText made(text);
    made.setTextFormat(Qt::PlainText);
    made.setPerformanceHint(QStaticText::AggressiveCaching);
    return *laid->insert(key, made);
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

const TextStyle::Metrics& TextStyle::metrics() const
{
    // Resolving a font's metrics costs more than the lookup, and a paint asks for them often.
    thread_local QHash<QString, Metrics> known;
    if (const auto hit = known.constFind(key_); hit != known.cend())
        return *hit;
    const QFontMetricsF qtMetrics(font_);
    Metrics made{qtMetrics.ascent(), qtMetrics.descent(), 0, {}};
    for (char16_t d = u'0'; d <= u'9'; ++d) {
        made.digits[d - u'0'] = qtMetrics.horizontalAdvance(QChar(d));
        made.digitCell = std::max(made.digitCell, made.digits[d - u'0']);
    }
    return *known.insert(key_, made);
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
    if (!tabular_)
        return QFontMetricsF(font_).horizontalAdvance(text);
    const qreal cell = metrics().digitCell;
    const QFontMetricsF qtMetrics(font_);
    qreal total = 0;
    forEachRun(text, [&](const QString& run, bool digits) {
        total += digits ? cell * qreal(run.size()) : qtMetrics.horizontalAdvance(run);
    });
    return total;
}

qreal TextStyle::height() const
{
    return metrics().ascent + metrics().descent;
}

qreal TextStyle::ascent() const
{
    return metrics().ascent;
}

void TextStyle::draw(QPainter& painter, QPointF baseline, const QString& text) const
{
    painter.setFont(font_);
    const qreal top = baseline.y() - ascent();
    const bool keeps = onGuiThread();
    const auto drawRun = [&](qreal x, const QString& run) {
        if (keeps)
            painter.drawStaticText(QPointF(x, top), laidOut(key_ + run, run));
        else
            painter.drawText(QPointF(x, baseline.y()), run);
    };
    if (!tabular_) {
        drawRun(baseline.x(), text);
        return;
    }
    const Metrics& known = metrics();
    qreal x = baseline.x();
    forEachRun(text, [&](const QString& run, bool digits) {
        if (!digits) {
            drawRun(x, run);
            x += width(run);
            return;
        }
        for (const QChar digit : run) {
            const qreal inset = (known.digitCell - known.digits[digit.unicode() - u'0']) / 2;
            drawRun(x + inset, QString(digit));
            x += known.digitCell;
        }
    });
}
