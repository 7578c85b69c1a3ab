/*
 * Collects text and shapes as named marks and paints them in the order they were added, so a later
 * mark covers an earlier one. Lookups by name search the marks and lookups by point search the
 * links, both from the front.
 */
#include "widget/shared/widget_drawing.h"

#include <QPainter>

void WidgetDrawing::addText(const QString& name, const TextStyle& style, const QColor& color, QPointF baseline,
                            const QString& text)
{
    // The baseline is where the letters stand, so the box starts one ascent above it.
    const QRectF bounds(baseline.x(), baseline.y() - style.ascent(), style.width(text), style.height());
    marks.append({name, text, style, baseline, {}, color, std::nullopt, bounds});
}

void WidgetDrawing::addShape(const QString& name, const QPainterPath& path, const QColor& color,
                             std::optional<QColor> border)
{
    marks.append({name, {}, std::nullopt, {}, path, color, border, path.boundingRect()});
}

// The pointer leads into marks, so adding another mark may leave it dangling; look marks up once
// the layout is complete.
const WidgetDrawing::Mark* WidgetDrawing::find(const QString& name) const
{
    for (const Mark& mark : marks) {
        if (mark.name == name)
            return &mark;
    }
    return nullptr;
}

QList<const WidgetDrawing::Mark*> WidgetDrawing::all(const QString& name) const
{
    QList<const Mark*> found;
    for (const Mark& mark : marks) {
        if (mark.name == name)
            found.append(&mark);
    }
    return found;
}

std::optional<QString> WidgetDrawing::linkAt(QPointF point) const
{
    for (const Link& link : links) {
        // Where areas overlap, the link added first wins.
        if (link.area.contains(point))
            return link.url;
    }
    return std::nullopt;
}

void WidgetDrawing::paint(QPainter& painter) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    for (const Mark& mark : marks) {
        // The style tells text from shape: addText() sets it and addShape() leaves it empty.
        if (mark.style) {
            painter.setPen(mark.color);
            mark.style->draw(painter, mark.baseline, mark.text);
            continue;
        }
        painter.fillPath(mark.path, mark.color);
        if (mark.border) {
            // Half a point in from the edge, so the whole line lies inside the shape.
            painter.save();
            painter.setClipPath(mark.path);
            painter.strokePath(mark.path, QPen(*mark.border, 2));
            painter.restore();
        }
    }
    painter.restore();
}
