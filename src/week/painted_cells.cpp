/*
 * Gives Qt's accessibility tree a child for each cell that a widget paints itself. The installed
 * factory wraps such a widget in a CellsWidget, which lists the cells ahead of the widget's real
 * children and registers a CellInterface for an id when it is first asked for. A CellInterface
 * keeps only the widget and the id and looks the cell up again for its answers, so label, place
 * and actions follow the present cells, and it turns invalid when its cell or widget is gone.
 */
#include "week/painted_cells.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>
#include <QWidget>

namespace {

PaintedCells* cellsOf(QWidget* widget)
{
    // PaintedCells is no QObject, so qobject_cast cannot find it; the result is null for a widget
    // without painted cells.
    return dynamic_cast<PaintedCells*>(widget);
}

// Builds the widget's whole list on each call and returns a copy of the first match, so ids must
// be unique within a widget: a second cell with the same id would never be found.
std::optional<PaintedCells::Cell> cellOf(QWidget* widget, const QString& id)
{
    PaintedCells* cells = widget ? cellsOf(widget) : nullptr;
    if (!cells)
        return std::nullopt;
    for (const PaintedCells::Cell& cell : cells->accessibleCells()) {
        if (cell.id == id)
            return cell;
    }
    return std::nullopt;
}

QString pressName()
{
    return QAccessibleActionInterface::pressAction();
}

// One painted cell, found again by its id in its widget's cells on every question.
class CellInterface final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    CellInterface(QWidget* owner, QString id) : owner_(owner), id_(std::move(id)) {}

    bool isValid() const override { return bool(cellOf(owner_, id_)); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return owner_ ? owner_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(owner_.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override
    {
        const auto cell = cellOf(owner_, id_);
        return cell && t == QAccessible::Name ? cell->label : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        const auto cell = cellOf(owner_, id_);
        if (!cell)
            return {};
        // Rounded outwards to whole pixels so the cell is fully covered, then moved from the
        // widget's coordinates to the screen's, which accessibility expects.
        const QRect local = cell->rect.toAlignedRect();
        return QRect(owner_->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override
    {
        const auto cell = cellOf(owner_, id_);
        return cell ? cell->role : QAccessible::NoRole;
    }
    QAccessible::State state() const override { return {}; }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override
    {
        const auto cell = cellOf(owner_, id_);
        if (!cell || !cell->press)
            return {};
        QStringList names { pressName() };
        if (cell->actionName)
            names.append(*cell->actionName);
        return names;
    }
    void doAction(const QString& name) override
    {
        // A copy, so the callback being run stays alive even when it changes the widget's cells,
        // as picking a row in the More list does.
        const auto cell = cellOf(owner_, id_);
        if (!cell)
            return;
        if (name == pressName() && cell->press)
            cell->press();
        else if (cell->actionName && name == *cell->actionName && cell->action)
            cell->action();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<QWidget> owner_;
    QString id_;
};

// The widget with its painted cells as children. A cell's interface is made once per id and
// handed to Qt's registry, which keeps it for the id's life.
class CellsWidget final : public QAccessibleWidget {
public:
    explicit CellsWidget(QWidget* widget) : QAccessibleWidget(widget) {}
    ~CellsWidget() override
    {
        // The cells' interfaces have no QObject whose end would make Qt drop them, so they are
        // deleted here by id.
        for (QAccessible::Id id : std::as_const(made_))
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return int(cells().size()) + QAccessibleWidget::childCount(); }
    QAccessibleInterface* child(int index) const override
    {
        const QList<PaintedCells::Cell> all = cells();
        // The cells take the first indexes: with 5 cells, index 6 is the widget's own child 1.
        if (index >= all.size())
            return QAccessibleWidget::child(index - int(all.size()));
        if (index < 0)
            return nullptr;
        return interfaceFor(all[index].id);
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const QList<PaintedCells::Cell> all = cells();
        for (int i = 0; i < all.size(); ++i) {
            // An id without an interface cannot belong to the child asked about, so the search
            // creates none.
            if (made_.contains(all[i].id) && QAccessible::accessibleInterface(made_[all[i].id]) == child)
                return i;
        }
        const int own = QAccessibleWidget::indexOfChild(child);
        // The reverse of the shift in child: own child 1 behind 5 cells is 6.
        return own < 0 ? -1 : own + int(all.size());
    }

private:
    QList<PaintedCells::Cell> cells() const { return cellsOf(widget())->accessibleCells(); }
    QAccessibleInterface* interfaceFor(const QString& id) const
    {
        // An id stays in the map after its cell goes, so a cell that comes back under it gets the
        // same interface.
        if (!made_.contains(id))
            made_.insert(id, QAccessible::registerAccessibleInterface(new CellInterface(widget(), id)));
        return QAccessible::accessibleInterface(made_[id]);
    }

    // Mutable because Qt asks for children through const methods, and the first question creates
    // the interface.
    mutable QHash<QString, QAccessible::Id> made_;
};

QAccessibleInterface* factory(const QString&, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    // Null lets Qt go on to its other factories, so other widgets keep their usual interface.
    return widget && cellsOf(widget) ? new CellsWidget(widget) : nullptr;
}

} // namespace

void PaintedCells::install()
{
    // The initialiser of a static runs once, so every MoreList can call this and the factory is
    // still installed a single time.
    static const bool installed = [] {
        QAccessible::installFactory(&factory);
        return true;
    }();
    Q_UNUSED(installed);
}
