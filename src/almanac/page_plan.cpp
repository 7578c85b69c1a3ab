#include "almanac/page_plan.h"

#include "ui/colors.h"
#include "ui/text_fit.h"

#include <QHash>
#include <QPainter>

namespace {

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

void paintFill(QPainter& painter, const PagePlan::Fill& fill)
{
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

} // namespace

Rgb mixed(Rgb color, double opacity, Rgb ground)
{
    const double a = color.alpha * opacity;
    const auto mix = [a](double top, double under) { return top * a + under * (1 - a); };
    return {mix(color.red, ground.red), mix(color.green, ground.green), mix(color.blue, ground.blue), 1};
}

QPointF PagePlan::Text::baseline() const
{
    qreal left = at.x();
    if (anchor == Anchor::topCentre || anchor == Anchor::centre)
        left -= width / 2;
    else if (anchor == Anchor::topRight)
        left -= width;
    const bool middle = anchor == Anchor::centre || anchor == Anchor::leadingCentre;
    const qreal top = middle ? at.y() - style.height() / 2 : at.y();
    return {left, top + style.ascent()};
}

const TextStyle& PagePlan::style(int points, Face face)
{
    static QHash<int, TextStyle> made;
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
    const QString shown = TextFit::fitted(text, style, maxWidth);
    if (shown.isEmpty())
        return;
    texts.append({name, day, shown, style, at, anchor, color, opacity, style.width(shown)});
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
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(Qt::NoPen);
    for (const Fill& fill : fills)
        paintFill(painter, fill);
    painter.setBrush(Qt::NoBrush);
    painter.strokePath(lines, QPen(qColor(lineColor.withAlpha(lineOpacity)), 1, Qt::SolidLine, Qt::FlatCap));
    for (const Text& text : texts) {
        painter.setPen(qColor(text.color.withAlpha(text.color.alpha * text.opacity)));
        text.style.draw(painter, text.baseline(), text.text);
    }
    painter.restore();
}
