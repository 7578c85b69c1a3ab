#pragma once

#include "ui/text_style.h"

#include <QColor>
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <optional>

class QPainter;

// A face laid out as a list of marks, so tests read what a face shows and where before (or
// instead of) looking at its pixels; the face's links ride along with the areas they cover.
struct WidgetDrawing {
    struct Mark {
        QString name;                 // what the mark is: "header.time", "gap.number", "row.title", …
        QString text;                 // empty for shapes
        std::optional<TextStyle> style;
        QPointF baseline;             // text only
        QPainterPath path;            // shapes only
        QColor color;
        std::optional<QColor> border; // a 1-point line inside the shape's edge
        QRectF bounds;                // the area the mark takes
    };

    struct Link {
        QRectF area;
        QString url;
    };

    QList<Mark> marks;
    QList<Link> links;

    void addText(const QString& name, const TextStyle& style, const QColor& color, QPointF baseline,
                 const QString& text);
    void addShape(const QString& name, const QPainterPath& path, const QColor& color,
                  std::optional<QColor> border = std::nullopt);

    // The first mark of that name, or none.
    [[nodiscard]] const Mark* find(const QString& name) const;
    [[nodiscard]] QList<const Mark*> all(const QString& name) const;
    // The link under a point, or none.
    [[nodiscard]] std::optional<QString> linkAt(QPointF point) const;

    void paint(QPainter& painter) const;
};
