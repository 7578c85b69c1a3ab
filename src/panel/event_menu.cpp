/*
 * Builds the context menu from the event, the next action and the store's current state. Items are
 * added in display order, and each is wired to a lambda holding its own copies of the event, ID,
 * URL or callback, so a menu can outlive the struct that made it. The store is captured by
 * reference and has to outlive the menu.
 */
#include "panel/event_menu.h"

#include "core/calendar_shape.h"
#include "core/join_engine.h"
#include "sources/system_calendar.h"
#include "store/store.h"
#include "ui/colors.h"
#include "ui/swatch_menu.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QPixmap>

namespace {

// Lists the kinds of action that earn an item; for other kinds addActionItem adds nothing.
bool hasMenuItem(const NextAction& action)
{
    return action.is<NextAction::Join>() || action.is<NextAction::Leave>() || action.is<NextAction::Directions>()
        || action.is<NextAction::CallIn>() || action.is<NextAction::Open>();
}

// A copy lands at the time of the event it copies; a failure is not shown.
QCoro::Task<> duplicate(Store& store, CalEvent event)
{
    // The event is a by-value parameter, so the coroutine keeps its own copy while it is
    // suspended; the store is only a reference.
    co_await store.duplicate(event, event->start, event->end);
}

} // namespace

QString EventMenu::elsewhereTitle(const CalEvent& event)
{
    // Every source other than google takes the system calendar's wording.
    return event->source == CalEvent::Source::google ? QStringLiteral("Open in Google Calendar")
                                                    : SystemCalendar::openTitle;
}

std::unique_ptr<QMenu> EventMenu::make(Store& store) const
{
    auto menu = std::make_unique<QMenu>();
    const bool timed = !event->isAllDay;
    const bool editable = store.canEdit(event);
    QObject::connect(menu->addAction(QStringLiteral("Open")), &QAction::triggered, [open = open] { open(EventDetail::Mode::view); });
    addActionItem(*menu);
    // Editing needs a caller that can show the card's edit mode, an event with times and the
    // store's permission.
    if (canEditHere && timed && editable)
        QObject::connect(menu->addAction(QStringLiteral("Edit…")), &QAction::triggered, [open = open] { open(EventDetail::Mode::edit); });
    // Duplicating works directly on the store without opening the card, so canEditHere is not
    // asked.
    if (timed && editable)
        QObject::connect(menu->addAction(QStringLiteral("Duplicate")), &QAction::triggered, [&store, e = event] { duplicate(store, e); });
    if (timed) {
        menu->addSeparator();
        addRoutineItems(*menu, store);
    }
    menu->addSeparator();
    addCalendarItems(*menu, store);
    menu->addSeparator();
    QObject::connect(menu->addAction(elsewhereTitle(event)), &QAction::triggered, [&store, e = event] { store.openElsewhere(e); });
    if (const std::optional<MeetingLink> link = JoinEngine::link(event)) {
        QObject::connect(menu->addAction(QStringLiteral("Copy link")), &QAction::triggered, [url = link->url] {
            QGuiApplication::clipboard()->clear();
            QGuiApplication::clipboard()->setText(url.toString());
        });
    }
    // There is no test for a timed event here: an editable all-day event gets this item but
    // neither Edit nor Duplicate.
    if (canEditHere && editable) {
        menu->addSeparator();
        QObject::connect(menu->addAction(QStringLiteral("Delete…")), &QAction::triggered, [open = open] { open(EventDetail::Mode::remove); });
    }
    return menu;
}

void EventMenu::addActionItem(QMenu& menu) const
{
    if (!hasMenuItem(action))
        return;
    QObject::connect(menu.addAction(action.label()), &QAction::triggered, [act = act, a = action] { act(a); });
}

// The rhythm is read once: the menu shows the routine as it stood when it was opened.
void EventMenu::addRoutineItems(QMenu& menu, Store& store) const
{
    const Rhythm& rhythm = store.rhythm();
    QAction* routine = menu.addAction(QStringLiteral("Routine"));
    routine->setCheckable(true);
    // The check mark is set before toggled is connected; the other way round, merely building the
    // menu could write a routine choice to the store.
    routine->setChecked(rhythm.isUsual(event));
    QObject::connect(routine, &QAction::toggled, [&store, e = event](bool on) { store.setRoutine(e, on); });
    // Offered only when the rhythm reports a choice for this event; nullopt is passed in place of
    // on or off.
    if (rhythm.isChosen(event))
        QObject::connect(menu.addAction(QStringLiteral("Let Kelvoy decide")), &QAction::triggered,
                         [&store, e = event] { store.setRoutine(e, std::nullopt); });
}

void EventMenu::addCalendarItems(QMenu& menu, Store& store) const
{
    QMenu* colors = menu.addMenu(QStringLiteral("Color for ") + event->calendarName);
    // Both calendar items act by calendar ID, so they affect the whole calendar; the name serves
    // only as the label.
    addSwatchItems(*colors, [&store, id = event->calendarID](CalendarShape shape) { store.setShape(id, shape); });
    QObject::connect(menu.addAction(QStringLiteral("Hide ") + event->calendarName), &QAction::triggered,
                     [&store, id = event->calendarID] { store.hideCalendar(id); });
}
