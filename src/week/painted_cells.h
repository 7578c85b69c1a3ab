#pragma once

#include <QAccessible>
#include <QRectF>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

// A widget that paints its cells itself and shows each to assistive technology as a child of
// its own: a button (or column header) with a label, pressed to open, with at most one named
// action. The cells are asked for anew each time, so they follow what is painted now.
class PaintedCells {
public:
    struct Cell {
        QString id; // stays the same while the cell shows the same thing
        QAccessible::Role role = QAccessible::Button;
        QString label;
        QRectF rect; // in the widget's coordinates
        std::function<void()> press;
        std::optional<QString> actionName;
        std::function<void()> action;
    };

    virtual ~PaintedCells() = default;
    [[nodiscard]] virtual QList<Cell> accessibleCells() = 0;

    // Lets assistive technology see the cells of every widget that is PaintedCells; once per
    // program, before such a widget is asked for.
    static void install();
};
