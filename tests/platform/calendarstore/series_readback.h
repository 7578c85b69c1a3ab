#pragma once

#include "base/day_calendar.h"
#include "platform/calendarstore/calendar_store.h"

#include <algorithm>
#include <utility>
#include <vector>

// What a repeating-event round trip reads back: (start, title) pairs in order of start, over
// slots counted in calendar days from a Monday in Berlin before a change of summer time.
struct SeriesReadBack {
    using Seen = std::vector<std::pair<Date, QString>>;

    DayCalendar calendar{QTimeZone("Europe/Berlin")};
    Date base = calendar.date(2026, 3, 9);

    [[nodiscard]] Date slot(int day, int hour) const
    {
        return calendar.settingTime(calendar.addingDays(base, day), hour, 0);
    }

    // One calendar's occurrences from a week before the first slot to day 56.
    [[nodiscard]] Seen readBack(const CalendarStore& store, const QString& calendarPath) const
    {
        Seen found;
        for (const auto& event : store.events(calendar.addingDays(base, -7), calendar.addingDays(base, 56),
                                              QStringList{calendarPath}))
            found.emplace_back(event.startDate, event.title.value_or(QString()));
        return sorted(std::move(found));
    }

    [[nodiscard]] Seen at(const QString& title, int hour, std::initializer_list<int> days) const
    {
        Seen found;
        for (int day : days)
            found.emplace_back(slot(day, hour), title);
        return found;
    }

    // The read-back after each step of the round trip: six Mondays "Check"; the second moved
    // alone ("Only"); the rest from the third on at 09:00 ("Later"); those from the fourth on
    // a day later; the ones from the fifth on removed; the first removed; a Wednesday series
    // "Always" renamed "Thursdays" and moved a day from its third time on.
    enum class Step { Made, OnlyThis, FutureTime, FutureDay, RemoveFuture, RemoveThis, Endless };
    [[nodiscard]] Seen expected(Step step) const
    {
        switch (step) {
        case Step::Made: return at("Check", 10, {0, 7, 14, 21, 28, 35});
        case Step::OnlyThis: return joined({at("Check", 10, {0, 14, 21, 28, 35}), at("Only", 11, {7})});
        case Step::FutureTime: return joined({at("Check", 10, {0}), at("Only", 11, {7}), at("Later", 9, {14, 21, 28, 35})});
        case Step::FutureDay: return joined({at("Check", 10, {0}), at("Only", 11, {7}), at("Later", 9, {14, 22, 29, 36})});
        case Step::RemoveFuture: return joined({at("Check", 10, {0}), at("Only", 11, {7}), at("Later", 9, {14, 22})});
        case Step::RemoveThis: return joined({at("Only", 11, {7}), at("Later", 9, {14, 22})});
        case Step::Endless:
            return joined({at("Only", 11, {7}), at("Later", 9, {14, 22}), at("Always", 14, {2, 9}),
                           at("Thursdays", 14, {17, 24, 31, 38, 45, 52})});
        }
        return {};
    }

    static Seen joined(std::initializer_list<Seen> parts)
    {
        Seen all;
        for (const Seen& part : parts)
            all.insert(all.end(), part.begin(), part.end());
        return sorted(std::move(all));
    }

    static Seen sorted(Seen seen)
    {
        std::stable_sort(seen.begin(), seen.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        return seen;
    }
};
