// Whole years for the month and year pages: each read into an almanac, at most three held, and
// read again a while after the calendars change.
#include "store/store.h"

#include "base/day_calendar.h"
#include "core/memory.h"
#include "core/prefs.h"
#include "reading/itinerary.h"
#include "reading/rhythm.h"

#include <QDate>

namespace {

// The pages show the weeks around a year's first and last days as well.
constexpr double leadIn = 3'024'000; // 35 days

} // namespace

QCoro::Task<> Store::readYear(int year, std::shared_ptr<const bool> cancelled)
{
    if (!pages_.beginYearRead(year))
        co_return;
    const QDate first(year, 1, 1), last(year + 1, 1, 8);
    if (!first.isValid() || !last.isValid()) {
        pages_.endYearRead(year);
        co_return;
    }
    const DayCalendar calendar = DayCalendar::current();
    const Fetched fetched = co_await fetch(calendar.startOfDay(first) - leadIn, calendar.startOfDay(last));
    if (cancelled && *cancelled) {
        pages_.endYearRead(year);
        co_return;
    }

    EventList events;
    for (const CalEvent& event : merge(fetched.events, hidden_)) {
        if (!hidden_.contains(event->calendarID) && !event.declined())
            events.append(event);
    }
    const Rhythm rhythm(events, routineChoices_);
    Itinerary itinerary(events, Prefs::homeZone(defaults_));
    Almanac almanac(events, rhythm, std::move(itinerary),
                    [this](const CalEvent& event) { return shape(event->calendarID); });

    setAlmanacs(HeldPages::withYear(pages_.almanacs(), year, std::move(almanac)));
    Memory::settle(QStringLiteral("year %1 read").arg(year), 1.5);
    pages_.endYearRead(year);
}

QCoro::Task<> Store::loadYear(int year)
{
    if (!pages_.almanacs().contains(year))
        co_await readYear(year);
}

void Store::scheduleYearReload()
{
    pages_.scheduleYearReload();
}

void Store::readHeldYears()
{
    [](Store* store, QList<int> years) -> QCoro::Task<> {
        for (const int year : years)
            co_await store->readYear(year);
    }(this, pages_.almanacs().keys());
}

void Store::setAlmanacs(const QMap<int, Almanac>& almanacs)
{
    pages_.setAlmanacs(almanacs);
    Q_EMIT almanacsChanged();
}
