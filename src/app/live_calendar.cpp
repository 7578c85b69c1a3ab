#include "app/live_calendar.h"

#include "reading/travel.h"
#include "shell/calendar_folder.h"
#include "store/store.h"

#include <QFileInfo>

LiveCalendar::LiveCalendar(Store& store, Travel& travel, StoreSources& calendars, Defaults& defaults)
    : store_(store), travel_(travel), calendars_(calendars), defaults_(defaults)
{
}

AppDelegate::CalendarAccess LiveCalendar::access() const
{
    return calendars_.systemAccess();
}

QCoro::Task<bool> LiveCalendar::requestAccess()
{
    co_return calendars_.requestSystemAccess();
}

void LiveCalendar::setSystemAccess(bool granted)
{
    store_.setSystemAccess(granted);
}

// Access is the calendar folder's own permissions, so the folder that holds it is where to mend
// them: a folder Kelvoy cannot read cannot be shown either.
void LiveCalendar::showAccessPlace()
{
    CalendarFolder::show(QFileInfo(calendars_.systemFolder()).absolutePath());
}

void LiveCalendar::start()
{
    store_.start();
}

QCoro::Task<> LiveCalendar::refresh()
{
    return store_.refresh();
}

// The store's clock and events, and the travel estimates and their failures.
void LiveCalendar::subscribe(const std::function<void()>& redraw)
{
    QObject::connect(&store_, &Store::nowChanged, redraw);
    QObject::connect(&store_, &Store::eventsChanged, redraw);
    QObject::connect(&travel_, &Travel::estimatesChanged, redraw);
    QObject::connect(&travel_, &Travel::failedChanged, redraw);
    for (int value = 0; value < 4; ++value)
        redraw();
}

Date LiveCalendar::now() const
{
    return store_.now();
}

QList<CalEvent> LiveCalendar::events() const
{
    return store_.events();
}

QList<CalEvent> LiveCalendar::day(Date date) const
{
    return store_.day(date);
}

void LiveCalendar::join(const CalEvent& event)
{
    store_.join(event);
}

void LiveCalendar::directions(const CalEvent& event)
{
    if (const auto place = Travel::place(event))
        Travel::openDirections(*place, Travel::Mode::current(defaults_));
}
