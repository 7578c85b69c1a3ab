/*
 * Collects a page's marks, then paints them. addText() and addFill() append a mark and drop the
 * cached picture; paint() copies that picture, which picture() redraws when its pixel size or
 * scale no longer fits, or paints the marks directly under a scaling or rotating transform. Both
 * ways go through paintMarks(), whose order decides what covers what. laid() shares measured
 * widths and laid-out glyphs between equal texts in equal fonts.
 */
#include "almanac/page_plan.h"

#include "almanac/text_stamps.h"

#include "ui/colors.h"
#include "ui/text_fit.h"

#include <QHash>
#include <QPainter>

#include <cmath>

namespace {

// An empty day matches marks of any day. The pointers lead into the plan's own list, so they hold
// only until that list changes.
template <typename Mark>
QList<const Mark*> named(const QList<Mark>& marks, const QString& name, const QString& day)
{
    QList<const Mark*> found;
    for (const Mark& mark : marks) {
        if (mark.name == name && (day.isEmpty() || mark.day == day))
            found.append(&mark);
    }
    return found;
}

// Expects the painter to have no pen, as paintMarks() sets it, or the shapes would get outlines.
void paintFill(QPainter& painter, const PagePlan::Fill& fill)
{
    // Square rectangles take Qt's plain fill; only curves need antialiasing.
    painter.setRenderHint(QPainter::Antialiasing, fill.shape != PagePlan::Fill::Shape::rect);
    painter.setBrush(qColor(fill.painted()));
    switch (fill.shape) {
    case PagePlan::Fill::Shape::rect:
        painter.drawRect(fill.rect);
        break;
    case PagePlan::Fill::Shape::rounded:
        painter.drawRoundedRect(fill.rect, fill.radius, fill.radius);
        break;
    case PagePlan::Fill::Shape::ellipse:
        painter.drawEllipse(fill.rect);
        break;
    }
}

// Each line of the path, a point wide, as a solid rectangle in its colour mixed on the paper: a
// stroked or translucent hairline the height of the page would be split over Qt's thread pool.
void paintLines(QPainter& painter, const QPainterPath& lines, const QColor& color)
{
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Elements are read in pairs, a move and the line after it: 0 and 1, then 2 and 3. Joined
    // segments would break the pairing.
    for (int i = 0; i + 1 < lines.elementCount(); i += 2) {
        const QPointF from = lines.elementAt(i);
        const QPointF to = lines.elementAt(i + 1);
        // Equal x means a vertical line; any other is laid flat at the first point's y. The point
        // of width is centred, so x = 100 covers 99.5 to 100.5.
        const QRectF line = from.x() == to.x() ? QRectF(from.x() - 0.5, from.y(), 1, to.y() - from.y())
                                               : QRectF(from.x(), from.y() - 0.5, to.x() - from.x(), 1);
        painter.fillRect(line, color);
    }
}

} // namespace

Rgb mixed(Rgb color, double opacity, Rgb ground)
{
    // The ground counts as opaque whatever its alpha. At a = 0.2, a channel of 0 over 1 gives 0 *
    // 0.2 + 1 * 0.8 = 0.8.
    const double a = color.alpha * opacity;
    const auto mix = [a](double top, double under) { return top * a + under * (1 - a); };
    return {mix(color.red, ground.red), mix(color.green, ground.green), mix(color.blue, ground.blue), 1};
}

QPointF PagePlan::Text::baseline() const
{
    // For a width of 40 at x = 100, the left edge is 80 when centred, 60 for topRight and 100 for
    // the other two.
    qreal left = at.x();
    if (anchor == Anchor::topCentre || anchor == Anchor::centre)
        left -= width / 2;
    else if (anchor == Anchor::topRight)
        left -= width;
    const bool middle = anchor == Anchor::centre || anchor == Anchor::leadingCentre;
    const qreal top = middle ? at.y() - style.height() / 2 : at.y();
    return {left, top + style.ascent()};
}

QPointF PagePlan::Text::topLeft() const
{
    const QPointF exact = baseline() - QPointF(0, style.ascent());
    return {std::round(exact.x()), std::round(exact.y())};
}

QColor PagePlan::Text::pen() const
{
    return qColor(color.withAlpha(color.alpha * opacity));
}

void PagePlan::Text::draw(QPainter& painter, QPointF at) const
{
    painter.setPen(pen());
    painter.setFont(style.font());
    // Static text is placed by its top-left corner, not its baseline. The font must match the one
    // the glyphs were prepared with, or Qt lays them out again.
    painter.drawStaticText(at, glyphs);
}

const TextStyle& PagePlan::style(int points, Face face)
{
    static QHash<int, TextStyle> made;
    // Three faces to a size keep the keys apart: 12 points give 36 to 38, 13 start at 39. A fourth
    // face would need a larger factor.
    const int key = points * 3 + int(face);
    auto found = made.find(key);
    if (found == made.end()) {
        const TextStyle plain = TextStyle::system(points, face == Face::semibold ? QFont::DemiBold : QFont::Normal);
        found = made.insert(key, face == Face::italic ? plain.italic() : plain);
    }
    return *found;
}

Rgb PagePlan::Fill::painted() const
{
    return ground ? mixed(color, opacity, *ground) : color.withAlpha(color.alpha * opacity);
}

void PagePlan::addText(const QString& name, const QString& day, const QString& text, const TextStyle& style,
                       qreal maxWidth, QPointF at, Anchor anchor, Rgb color, double opacity)
{
    const bool fits = laid(text, style).width <= maxWidth;
    const QString shown = fits ? text : TextFit::fitted(text, style, maxWidth);
    // When not even a shortened text fits, no mark is added and the picture stays.
    if (shown.isEmpty())
        return;
    picture_ = {};
    // The shown text may be a shortened one, so it has its own entry and width. Glyphs are made
    // here, not in laid(), so a text that was only measured is never laid out.
    Laid& glyphs = laid(shown, style);
    if (!glyphs.glyphs) {
        QStaticText made(shown);
        // Without this Qt guesses the format, and a title that looks like markup would be read as
        // rich text.
        made.setTextFormat(Qt::PlainText);
        made.setPerformanceHint(QStaticText::AggressiveCaching);
        // Preparing at the device's scale spares the first draw a new layout.
        made.prepare(QTransform::fromScale(scale_, scale_), style.font());
        glyphs.glyphs = made;
    }
    texts.append({name, day, shown, style, at, anchor, color, opacity, glyphs.width, *glyphs.glyphs});
}

void PagePlan::addFill(const Fill& fill)
{
    fills.append(fill);
    picture_ = {};
}

// The reference may dangle after the next call, which can grow the list or the hash, so use it
// before calling again.
PagePlan::Laid& PagePlan::laid(const QString& text, const TextStyle& style)
{
    QList<Laid>& styles = laid_[text];
    for (Laid& known : styles) {
        if (known.style.font() == style.font())
            return known;
    }
    styles.append({style, style.width(text), std::nullopt});
    return styles.last();
}

QList<const PagePlan::Text*> PagePlan::textsNamed(const QString& name, const QString& day) const
{
    return named(texts, name, day);
}

QList<const PagePlan::Fill*> PagePlan::fillsNamed(const QString& name, const QString& day) const
{
    return named(fills, name, day);
}

void PagePlan::paint(QPainter& painter) const
{
    // A move keeps the picture's pixels on the device's; any other transform paints afresh.
    if (painter.transform().type() > QTransform::TxTranslate) {
        // No picture brings the paper along here, so it is filled first.
        painter.fillRect(QRectF(QPointF(), size_), qColor(paper));
        paintMarks(painter);
        return;
    }
    if (!size_.isEmpty())
        painter.drawImage(QPointF(), picture(painter.device()->devicePixelRatioF()));
}

const QImage& PagePlan::picture(qreal scale) const
{
    // Rounded up so a partial pixel at the edge is covered: 100.5 points at scale 1.5 make 150.75,
    // so 151 pixels.
    const QSize pixels(int(std::ceil(size_.width() * scale)), int(std::ceil(size_.height() * scale)));
    if (picture_.size() == pixels && picture_.devicePixelRatio() == scale)
        return picture_;
    // Opaque, so copying it onto a device is a plain copy rather than a blend.
    picture_ = QImage(pixels, QImage::Format_RGB32);
    // Set before the painter opens, so that marks given in points land on device pixels.
    picture_.setDevicePixelRatio(scale);
    picture_.fill(qColor(paper));
    QPainter painter(&picture_);
    paintMarks(painter, &picture_);
    return picture_;
}

void PagePlan::paintMarks(QPainter& painter, QImage* picture) const
{
    painter.save();
    painter.setRenderHint(QPainter::TextAntialiasing);
    paintLines(painter, lines, qColor(mixed(lineColor, lineOpacity, paper)));
    painter.setPen(Qt::NoPen);
    for (const Fill& fill : fills)
        paintFill(painter, fill);
    // Texts come last because TextStamps reads the ground from the pixels already painted.
    for (const Text& text : texts) {
        if (picture)
            TextStamps::draw(*picture, painter, text, text.topLeft());
        else
            text.draw(painter, text.topLeft());
    }
    painter.restore();
}
