/*
 * Answers a tray host's D-Bus calls from a live QMenu and reports the menu's changes back. Layout
 * requests walk the menu, giving each action a number on first sight and putting an event filter
 * on each menu they expand. Later calls use those numbers to find the action again. The filter
 * turns action events into property and layout signals and sets the flag that the about-to-show
 * calls return. An unknown number gets a D-Bus error from the single-item calls, while the group
 * calls skip or list it.
 */
#include "platform/statusitem/dbus_menu_exporter.h"

#include <QAction>
#include <QActionEvent>
#include <QActionGroup>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QMenu>
#include <QTimer>

namespace {

// Qt marks a mnemonic with "&" ("&&" for the character itself), dbusmenu with "_" ("__").
QString label(const QString& text)
{
    // For example "Save_as && &Quit" becomes "Save__as & _Quit": the underscore is doubled, the
    // pair collapses to one character and the single "&" turns into the marker. A "&" at the very
    // end has nothing to mark and is copied as it is.
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('_'))
            out += QStringLiteral("__");
        else if (c == QLatin1Char('&') && i + 1 < text.size())
            out += text[++i] == QLatin1Char('&') ? QChar(QLatin1Char('&')) : QLatin1Char('_') + text[i];
        else
            out += c;
    }
    return out;
}

QVariantMap actionProperties(const QAction& action)
{
    QVariantMap all{{QStringLiteral("visible"), action.isVisible()}};
    // A separator has no label, state or submenu to report, so it ends here with two properties.
    if (action.isSeparator()) {
        all.insert(QStringLiteral("type"), QStringLiteral("separator"));
        return all;
    }
    all.insert(QStringLiteral("label"), label(action.text()));
    all.insert(QStringLiteral("enabled"), action.isEnabled());
    if (action.menu())
        all.insert(QStringLiteral("children-display"), QStringLiteral("submenu"));
    if (action.isCheckable()) {
        // An exclusive group lets one action be checked at a time, which hosts draw as a radio
        // button.
        const bool radio = action.actionGroup() && action.actionGroup()->isExclusive();
        all.insert(QStringLiteral("toggle-type"), radio ? QStringLiteral("radio") : QStringLiteral("checkmark"));
        all.insert(QStringLiteral("toggle-state"), action.isChecked() ? 1 : 0);
    }
    return all;
}

QVariantMap only(const QVariantMap& all, const QStringList& names)
{
    // An empty list of names asks for every property.
    if (names.isEmpty())
        return all;
    QVariantMap kept;
    for (const QString& name : names) {
        if (all.contains(name))
            kept.insert(name, all.value(name));
    }
    return kept;
}

} // namespace

DBusMenuExporter::DBusMenuExporter(QMenu& menu, QObject* parent)
    : QObject(parent)
    , menu_(&menu)
{
    registerDBusMenuTypes();
    watch(&menu);
}

// Numbers start at 1, as 0 is the menu itself, and are not reused. Both hashes are filled and
// emptied together. An entry must go when its action is destroyed, since a new action could get
// the same address and would inherit the old number; the pointer serves there only as a key.
int DBusMenuExporter::idOf(QAction* action)
{
    if (const auto found = ids_.constFind(action); found != ids_.constEnd())
        return *found;
    const int id = nextId_++;
    ids_.insert(action, id);
    actions_.insert(id, action);
    connect(action, &QObject::destroyed, this, [this, action, id] {
        ids_.remove(action);
        actions_.remove(id);
    });
    return id;
}

QAction* DBusMenuExporter::action(int id) const
{
    // An unknown number yields an empty QPointer, hence null.
    return actions_.value(id);
}

QMenu* DBusMenuExporter::menuOf(int id) const
{
    if (id == 0)
        return menu_;
    const QAction* item = action(id);
    return item ? item->menu() : nullptr;
}

QVariantMap DBusMenuExporter::properties(int id, const QStringList& names)
{
    if (id == 0)
        return only({{QStringLiteral("children-display"), QStringLiteral("submenu")}}, names);
    const QAction* item = action(id);
    return item ? only(actionProperties(*item), names) : QVariantMap();
}

// Each level passes on depth - 1 and the walk stops at 0, so a depth of 1 gives the item and its
// direct children. A negative depth never meets 0 and gives the whole tree.
DBusMenuLayoutItem DBusMenuExporter::layoutOf(int id, int depth, const QStringList& names)
{
    DBusMenuLayoutItem item{id, properties(id, names), {}};
    QMenu* menu = menuOf(id);
    if (!menu || depth == 0)
        return item;
    // Installing the same filter again does not double it, so repeated layout requests are
    // harmless.
    watch(menu);
    for (QAction* child : menu->actions())
        item.children.append(layoutOf(idOf(child), depth - 1, names));
    return item;
}

uint DBusMenuExporter::GetLayout(int parentId, int recursionDepth, const QStringList& propertyNames,
                                 DBusMenuLayoutItem& layout)
{
    if (parentId != 0 && !action(parentId))
        refuse(parentId);
    else
        layout = layoutOf(parentId, recursionDepth, propertyNames);
    return revision_;
}

QList<DBusMenuItem> DBusMenuExporter::GetGroupProperties(const QList<int>& ids, const QStringList& propertyNames)
{
    QList<DBusMenuItem> found;
    for (const int id : ids) {
        if (id == 0 || action(id))
            found.append({id, properties(id, propertyNames)});
    }
    return found;
}

QDBusVariant DBusMenuExporter::GetProperty(int id, const QString& name)
{
    const QVariantMap all = properties(id, {name});
    // Also refuses a known item that lacks the property, such as "label" on a separator.
    if (!all.contains(name))
        refuse(id);
    return QDBusVariant(all.value(name));
}

void DBusMenuExporter::Event(int id, const QString& eventId, const QDBusVariant&, uint)
{
    if (!handle(id, eventId))
        refuse(id);
}

QList<int> DBusMenuExporter::EventGroup(const QList<DBusMenuEvent>& events)
{
    QList<int> unknown;
    for (const DBusMenuEvent& one : events) {
        if (!handle(one.id, one.eventId))
            unknown.append(one.id);
    }
    return unknown;
}

// Returns false only for an unknown number. Event names it does not know, and clicks on disabled
// items or on items with a submenu, count as handled and do nothing. The delayed trigger is bound
// to the action, so it is dropped if the action dies first.
bool DBusMenuExporter::handle(int id, const QString& eventId)
{
    QAction* item = action(id);
    if (id != 0 && !item)
        return false;
    if (eventId == QStringLiteral("clicked") && item && item->isEnabled() && !item->menu())
        // After the reply: the action may end the process (Quit).
        QTimer::singleShot(0, item, &QAction::trigger);
    else if (eventId == QStringLiteral("opened") && menuOf(id))
        Q_EMIT menuOf(id)->aboutToShow();
    else if (eventId == QStringLiteral("closed") && menuOf(id))
        Q_EMIT menuOf(id)->aboutToHide();
    return true;
}

bool DBusMenuExporter::AboutToShow(int id)
{
    QMenu* menu = menuOf(id);
    if (!menu) {
        refuse(id);
        return false;
    }
    // Cleared just before the signal: slots connected directly run inside the emission, and the
    // event filter sets the flag if they change a watched menu. True tells the host to fetch the
    // layout again.
    changed_ = false;
    Q_EMIT menu->aboutToShow();
    return changed_;
}

QList<int> DBusMenuExporter::AboutToShowGroup(const QList<int>& ids, QList<int>& idErrors)
{
    QList<int> updated;
    for (const int id : ids) {
        QMenu* menu = menuOf(id);
        if (!menu) {
            idErrors.append(id);
            continue;
        }
        // Cleared for each menu, so that one menu's change is not reported for the next.
        changed_ = false;
        Q_EMIT menu->aboutToShow();
        if (changed_)
            updated.append(id);
    }
    return updated;
}

void DBusMenuExporter::refuse(int id)
{
    // Once an error reply is sent, QtDBus ignores the slot's return value. This needs a D-Bus call
    // in progress, so the slots that may refuse are not for direct use.
    sendErrorReply(QDBusError::InvalidArgs, QStringLiteral("no menu item %1").arg(id));
}

void DBusMenuExporter::watch(QMenu* menu)
{
    menu->installEventFilter(this);
}

bool DBusMenuExporter::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ActionAdded:
    case QEvent::ActionRemoved:
        changed_ = true;
        layoutChanged();
        break;
    case QEvent::ActionChanged: {
        changed_ = true;
        QAction* item = static_cast<QActionEvent*>(event)->action();
        // Gives the action a number if no layout has shown it yet.
        const int id = idOf(item);
        Q_EMIT ItemsPropertiesUpdated({{id, actionProperties(*item)}}, {});
        break;
    }
    default:
        break;
    }
    // The base class returns false, so the menu still handles the event itself.
    return QObject::eventFilter(watched, event);
}

void DBusMenuExporter::layoutChanged()
{
    // Counts each change, though the signal is shared: three additions from revision 1 give one
    // LayoutUpdated with 4, as the number is read when the timer fires. The parent 0 means the
    // whole menu.
    ++revision_;
    if (layoutSignalPending_)
        return;
    // One signal for a burst of changes, as a menu fills item by item.
    layoutSignalPending_ = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the signal, so a change made while it is delivered schedules another.
        layoutSignalPending_ = false;
        Q_EMIT LayoutUpdated(revision_, 0);
    });
}
