/*
 * Chooses a wording for the title that fits the present width and draws it as one or two pieces on
 * a shared baseline. pieces() makes the choice anew for painting, for shown() and for the size
 * hint, so these agree without stored results. setContent() replaces everything at once and tells
 * the layout, since the wanted width depends on the texts.
 */
#include "week/week_bar_title.h"

#include "ui/colors.h"
#include "ui/text_fit.h"
#include "ui/text_style.h"
#include "week/week_bar.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace {

constexpr qreal headlineGap = 8;
constexpr qreal weekLabelGap = 12;

const TextStyle& large()
{
    static const TextStyle style = TextStyle::serif(22);
    return style;
}

const TextStyle& small()
{
    static const TextStyle style = TextStyle::system(12).tabular();
    return style;
}

} // namespace

WeekBarTitle::WeekBarTitle(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setFixedHeight(int(std::ceil(large().height())));
}

void WeekBarTitle::setContent(Content content)
{
    content_ = std::move(content);
    setCursor(content_.heading || !content_.headline ? Qt::ArrowCursor : Qt::PointingHandCursor);
    updateGeometry();
    update();
}

qreal WeekBarTitle::widthOf(const QList<Piece>& pieces)
{
    qreal width = 0;
    // Uses the same rounded widths and gaps as paintEvent(), so pieces that pass the fit check
    // also fit when drawn.
    for (const Piece& piece : pieces)
        width += piece.gap + TextFit::roundedWidth(piece.small ? small() : large(), piece.text);
    return width;
}

QList<WeekBarTitle::Piece> WeekBarTitle::headlinePieces(qreal width) const
{
    // Needs a headline to be set; pieces() checks that before calling.
    const auto [lead, rest] = WeekBar::split(*content_.headline);
    if (!rest.isEmpty()) {
        const QList<Piece> both {{lead}, {rest, true, headlineGap}};
        if (widthOf(both) <= width)
            return both;
    }
    if (TextFit::roundedWidth(large(), lead) <= width)
        return {{lead}};
    return {{TextFit::elided(lead, large(), width, Qt::ElideRight)}};
}

QList<WeekBarTitle::Piece> WeekBarTitle::pieces(qreal width) const
{
    if (content_.heading)
        return {{TextFit::elided(*content_.heading, large(), width, Qt::ElideRight)}};
    if (content_.headline)
        return headlinePieces(width);
    // A title with its label that does not fit falls through to the title alone.
    if (content_.wide) {
        const QList<Piece> both {{content_.title}, {content_.weekLabel, true, weekLabelGap}};
        if (widthOf(both) <= width)
            return both;
    }
    return {{TextFit::fitted(content_.title, large(), width)}};
}

QStringList WeekBarTitle::shown() const
{
    QStringList texts;
    for (const Piece& piece : pieces(width()))
        texts.append(piece.text);
    return texts;
}

QSize WeekBarTitle::sizeHint() const
{
    // Asks at a width where nothing needs cutting, which yields the full wording's width.
    return {int(std::ceil(widthOf(pieces(1e6)))), height()};
}

QSize WeekBarTitle::minimumSizeHint() const
{
    // Zero width lets the row squeeze the title, which then picks a shorter wording, before the
    // controls suffer.
    return {0, height()};
}

void WeekBarTitle::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipRect(rect());
    // The large style sets the baseline for both sizes, so small text stands level with the title.
    const qreal baseline = (height() - large().height()) / 2 + large().ascent();
    qreal x = 0;
    for (const Piece& piece : pieces(width())) {
        const TextStyle& style = piece.small ? small() : large();
        x += piece.gap;
        painter.setPen(qColor(piece.small ? content_.pal.quiet : content_.pal.ink));
        style.draw(painter, QPointF(x, baseline), piece.text);
        x += TextFit::roundedWidth(style, piece.text);
    }
}

void WeekBarTitle::mousePressEvent(QMouseEvent* event)
{
    // These are the conditions under which setContent() shows the arrow cursor, plus the button.
    // QWidget's handler ignores the press, so it travels on to the bar.
    if (content_.heading || !content_.headline || event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    onHeadline();
}
