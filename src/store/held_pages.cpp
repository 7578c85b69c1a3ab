/*
 * Keeps weeks and almanacs already read, along with the state of reads still running. Overlapping
 * reads of a week are told apart by rising tickets, while a second read of a year is refused until
 * `endYearRead`. `withYear` only computes a new map; it takes effect once given to `setAlmanacs`.
 */
#include "store/held_pages.h"

#include <chrono>
#include <cstdlib>

using namespace std::chrono_literals;

namespace {

constexpr auto yearReloadDelay = 20s;
constexpr int heldYears = 3;

} // namespace

HeldPages::HeldPages()
{
    yearReload_.setSingleShot(true);
    yearReload_.setTimerType(Qt::PreciseTimer);
    yearReload_.setInterval(yearReloadDelay);
}

quint64 HeldPages::beginWeekRead(Date start)
{
    const quint64 ticket = ++lastWeekRead_;
    weekReads_.insert(start, ticket);
    return ticket;
}

bool HeldPages::isNewest(Date start, quint64 ticket) const
{
    // Tickets start at 1, so the 0 of a week never read matches none of them.
    return weekReads_.value(start) == ticket;
}

void HeldPages::setWeek(Date start, const QList<CalEvent>& events)
{
    weeks_.insert(start, events);
}

bool HeldPages::beginYearRead(int year)
{
    if (readingYears_.contains(year))
        return false;
    readingYears_.insert(year);
    return true;
}

void HeldPages::endYearRead(int year)
{
    readingYears_.remove(year);
}

void HeldPages::setAlmanacs(const QMap<int, Almanac>& almanacs)
{
    almanacs_ = almanacs;
}

QMap<int, Almanac> HeldPages::withYear(QMap<int, Almanac> almanacs, int year, Almanac almanac)
{
    if (!almanacs.contains(year) && almanacs.size() >= heldYears) {
        auto farthest = almanacs.begin();
        for (auto it = almanacs.begin(); it != almanacs.end(); ++it) {
            // Years ascend, and only a strictly farther one replaces the choice: with 2023, 2024
            // and 2027 held, adding 2025 drops 2023.
            if (std::abs(it.key() - year) > std::abs(farthest.key() - year))
                farthest = it;
        }
        almanacs.erase(farthest);
    }
    almanacs.insert(year, std::move(almanac));
    return almanacs;
}

void HeldPages::scheduleYearReload()
{
    if (!almanacs_.isEmpty())
        yearReload_.start();
}
