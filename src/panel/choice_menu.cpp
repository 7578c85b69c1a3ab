/*
 * Builds a menu whose actions each fire a Target, and stores the new targets before the blocking
 * exec, because a signal connection does not keep its receiver alive.
 */
#include "panel/choice_menu.h"

#include <QCursor>
#include <QMenu>

namespace ChoiceMenu {

QList<std::shared_ptr<Target>>& targets()
{
    static QList<std::shared_ptr<Target>> list;
    return list;
}

void pop(const QList<Item>& items)
{
    QMenu menu;
    QList<std::shared_ptr<Target>> made;
    for (const Item& item : items)
        made.append(std::make_shared<Target>(item.second));
    targets() = made;
    for (qsizetype i = 0; i < items.size(); ++i)
        QObject::connect(menu.addAction(items[i].first), &QAction::triggered, made[i].get(), &Target::fire);
    menu.exec(QCursor::pos());
}

} // namespace ChoiceMenu
