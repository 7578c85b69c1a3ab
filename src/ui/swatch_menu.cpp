/*
 * Adds one action per shape, each holding its own copy of `pick` and the shape, because the
 * references end before a click comes.
 */
#include "ui/swatch_menu.h"

#include "ui/colors.h"

#include <QMenu>

void addSwatchItems(QMenu& menu, const std::function<void(CalendarShape)>& pick)
{
    for (const CalendarShape& shape : CalendarShape::menuOrder()) {
        QAction* item = menu.addAction(QIcon(QPixmap::fromImage(swatch(shape))), shape.name());
        QObject::connect(item, &QAction::triggered, [pick, shape] { pick(shape); });
    }
}
