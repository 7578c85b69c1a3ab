/*
 * Presents a page widget to Qt's accessibility layer as a group with one child for each element of
 * the page. Once install() has run, Qt calls makePage() for the interface; child() creates an
 * element when its index is first asked for and keeps its registry id. An element holds a guarded
 * pointer to the page and an index, and asks the page for its text, area and day at each call.
 */
#include "almanac/page_accessible.h"

#include "almanac/almanac_page.h"

#include <QWidget>

namespace {

QAccessibleInterface* makePage(const QString&, QObject* object)
{
    if (auto* page = qobject_cast<AlmanacPage*>(object))
        return new PageAccessible(page);
    // Null tells Qt that this factory doesn't handle the object, so it goes on to the others.
    return nullptr;
}

} // namespace

PageAccessible::PageAccessible(AlmanacPage* page)
    : QAccessibleWidget(page, QAccessible::Grouping)
{
}

PageAccessible::~PageAccessible()
{
    // Deleting through the registry frees the element and drops its id; otherwise the elements
    // would outlive their container.
    for (const QAccessible::Id id : std::as_const(children_))
        QAccessible::deleteAccessibleInterface(id);
}

void PageAccessible::install()
{
    static const bool installed = [] {
        QAccessible::installFactory(makePage);
        return true;
    }();
    Q_UNUSED(installed);
}

AlmanacPage* PageAccessible::page() const
{
    // The constructor takes nothing but an AlmanacPage, so the cast holds.
    return static_cast<AlmanacPage*>(widget());
}

QString PageAccessible::text(QAccessible::Text kind) const
{
    if (kind == QAccessible::Name)
        return page()->label();
    return QAccessibleWidget::text(kind);
}

int PageAccessible::childCount() const
{
    return page()->elementCount();
}

QAccessibleInterface* PageAccessible::child(int index) const
{
    if (index < 0 || index >= childCount())
        return nullptr;
    // Qt's registry owns the elements; they are made once per index and go with this container.
    QAccessible::Id& id = children_[index];
    // A new index gets 0 from operator[], which the registry never hands out as an id, so 0 means
    // not made yet.
    if (!id)
        id = QAccessible::registerAccessibleInterface(new PageElementAccessible(page(), index));
    return QAccessible::accessibleInterface(id);
}

int PageAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    const auto* element = dynamic_cast<const PageElementAccessible*>(child);
    // An element can outlast its place: when a page goes from 31 elements to 30, index 30 gives
    // -1.
    return element && element->index() < childCount() ? element->index() : -1;
}

QAccessibleInterface* PageAccessible::childAt(int x, int y) const
{
    // The point comes in screen coordinates, while elementArea() is in the page's own.
    const QPointF local = page()->mapFromGlobal(QPoint(x, y));
    for (int i = 0; i < childCount(); ++i) {
        if (page()->elementArea(i).contains(local))
            return child(i);
    }
    return nullptr;
}

PageElementAccessible::PageElementAccessible(AlmanacPage* page, int index)
    : page_(page)
    , index_(index)
{
}

bool PageElementAccessible::isValid() const
{
    return page_ && index_ < page_->elementCount();
}

QWindow* PageElementAccessible::window() const
{
    return page_ ? page_->window()->windowHandle() : nullptr;
}

QAccessibleInterface* PageElementAccessible::parent() const
{
    return page_ ? QAccessible::queryAccessibleInterface(page_.data()) : nullptr;
}

QString PageElementAccessible::text(QAccessible::Text kind) const
{
    if (kind != QAccessible::Name || !isValid())
        return {};
    return page_->elementText(index_);
}

QRect PageElementAccessible::rect() const
{
    if (!isValid())
        return {};
    // Rounds outwards so no part is cut off: 24 to 50.5 becomes 24 to 51.
    const QRect local = page_->elementArea(index_).toAlignedRect();
    return QRect(page_->mapToGlobal(local.topLeft()), local.size());
}

QAccessible::State PageElementAccessible::state() const
{
    QAccessible::State state;
    state.invisible = !isValid() || !page_->isVisible();
    return state;
}

void* PageElementAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // The cast moves the pointer to the action base; a bare `this` as void* would give the address
    // of the other one.
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
}

QStringList PageElementAccessible::actionNames() const
{
    return {pressAction()};
}

void PageElementAccessible::doAction(const QString& name)
{
    // The page may have gone or shrunk since the element was handed out, so validity is checked
    // before the day is looked up.
    if (name == pressAction() && isValid())
        page_->onOpen(page_->elementDay(index_));
}
