// Whole years for the month and year pages: each read into an almanac, at most three held, and
// read again a while after the calendars change.
#include "store/store.h"

#include "base/day_calendar.h"
#include "core/memory.h"
#include "core/prefs.h"
#include "reading/itinerary.h"
#include "reading/rhythm.h"

#include <QDate>

#include <chrono>
#include <cstdlib>

using namespace std::chrono_literals;

namespace {

constexpr auto yearReloadDelay = 20s;
constexpr int heldYears = 3;
// The pages show the weeks around a year's first and last days as well.
constexpr double leadIn = 3'024'000; // 35 days

} // namespace

QCoro::Task<> Store::readYear(int year, std::shared_ptr<const bool> cancelled)
{
    if (readingYears_.contains(year))
        co_return;
    readingYears_.insert(year);
    const QDate first(year, 1, 1), last(year + 1, 1, 8);
    if (!first.isValid() || !last.isValid()) {
        readingYears_.remove(year);
        co_return;
    }
    const DayCalendar calendar = DayCalendar::current();
    const Fetched fetched = co_await fetch(calendar.startOfDay(first) - leadIn, calendar.startOfDay(last));
    if (cancelled && *cancelled) {
        readingYears_.remove(year);
        co_return;
    }

    EventList events;
    for (const CalEvent& event : merge(fetched.events, hidden_)) {
        if (!hidden_.contains(event.calendarID) && event.myResponse != QLatin1String("declined"))
            events.append(event);
    }
    const Rhythm rhythm(events, routineChoices_);
    Itinerary itinerary(events, Prefs::homeZone(defaults_));
    Almanac almanac(events, rhythm, std::move(itinerary),
                    [this](const CalEvent& event) { return shape(event.calendarID); });

    QMap<int, Almanac> almanacs = almanacs_;
    if (!almanacs.contains(year) && almanacs.size() >= heldYears) {
        // The farthest year goes; of two as far, the earlier.
        auto farthest = almanacs.begin();
        for (auto it = almanacs.begin(); it != almanacs.end(); ++it) {
            if (std::abs(it.key() - year) > std::abs(farthest.key() - year))
                farthest = it;
        }
        almanacs.erase(farthest);
    }
    almanacs.insert(year, std::move(almanac));
    setAlmanacs(almanacs);
    Memory::settle(QStringLiteral("year %1 read").arg(year), 1.5);
    readingYears_.remove(year);
}

QCoro::Task<> Store::loadYear(int year)
{
    if (!almanacs_.contains(year))
        co_await readYear(year);
}

void Store::scheduleYearReload()
{
    // A reload armed earlier stays armed.
    if (almanacs_.isEmpty())
        return;
    yearReload_.start(yearReloadDelay);
}

void Store::readHeldYears()
{
    [](Store* store, QList<int> years) -> QCoro::Task<> {
        for (const int year : years)
            co_await store->readYear(year);
    }(this, almanacs_.keys());
}

void Store::setAlmanacs(const QMap<int, Almanac>& almanacs)
{
    almanacs_ = almanacs;
    Q_EMIT almanacsChanged();
}
