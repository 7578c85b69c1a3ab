#pragma once

#include "week/layout/week_layout.h"

#include <QHash>

#include <algorithm>

#include <vector>

// The working state of one run of WeekLayout's initialiser, one member per step, in the order
// they run. It lives only while the layout is made.
struct WeekBuild {
    // The part of one timed event that falls on one day, 0 <= s < e <= 1440 in that day's zone.
    struct Span {
        const CalEvent* event = nullptr;
        int day = 0;
        double s = 0;
        double e = 0;
        [[nodiscard]] bool same(const Span& other) const
        {
            return day == other.day && (*event)->id == (*other.event)->id;
        }
    };
    using Spans = std::vector<Span>;

    WeekBuild(WeekLayout& layout, const WeekLayout::Input& input);
    void run();

    void makeDays();
    void makeSecondClock();
    void makeTrips();
    void makeBand();
    void makeZones();
    void makeSpans();
    void makeNowMinute();
    void makeHours();
    void makeTodayDone();
    void makeColumns();
    void chooseGrounds();
    void makeBlocks();
    void makeGroundRecords();
    void nameRoutineBlocks();
    void makeChips();
    void makeFree();
    void makeNext();

    // Helpers shared by the steps.
    [[nodiscard]] int dayCount() const { return int(L.days.size()); }
    [[nodiscard]] std::optional<WeekItinerary::Place> placeOn(Date day) const;
    [[nodiscard]] std::pair<int, int> range(const Spans& spans) const;
    [[nodiscard]] double paddedEnd(const Span& span) const;
    void gaps(int day, double from, bool faint);
    // Title key of a routine: the cleaned title with its start and end minute of the day.
    [[nodiscard]] QString slot(const CalEvent& event) const;
    // The indexes of records (items or grounds) of one routine slot, in groups: each group
    // holds the records on shown days first, then by day, equal ones in their order.
    template <class Record, class Filter>
    [[nodiscard]] std::vector<std::vector<int>> slotGroups(const QList<Record>& records, Filter keep) const
    {
        QHash<QString, int> groupOf;
        std::vector<std::vector<int>> groups;
        for (int i = 0; i < records.size(); ++i) {
            if (!keep(records[i]))
                continue;
            const QString key = slot(records[i].event);
            if (!groupOf.contains(key)) {
                groupOf.insert(key, int(groups.size()));
                groups.emplace_back();
            }
            groups[size_t(groupOf.value(key))].push_back(i);
        }
        for (std::vector<int>& group : groups) {
            std::stable_sort(group.begin(), group.end(), [&](int a, int b) {
                const bool aShown = L.visible.contains(records[a].day);
                const bool bShown = L.visible.contains(records[b].day);
                return aShown != bShown ? aShown : records[a].day < records[b].day;
            });
        }
        return groups;
    }

    static double clockMinute(const DayCalendar& calendar, Date date);
    [[nodiscard]] static bool contains(const Spans& spans, const Span& span);

    WeekLayout& L;
    const WeekLayout::Input& in;
    const DayCalendar cal;       // the current calendar, read once
    const WeekLayout* rest = nullptr; // the strip's week layout
    int stripBefore = 0;
    int stripAfter = 0;
    Date rangeEnd;
    // Where each laid-out day is spent, asked once per day: the itinerary's look-up is not free.
    std::vector<std::optional<WeekItinerary::Place>> places;
    std::vector<bool> allDayLike; // per input event, decided once for the band and the spans
    std::vector<Date> ends;      // end of each day's bounds; starts are L.starts_
    Spans spans;                 // every timed span
    Spans grid;                  // spans inside the hours shown
    Spans edge;                  // spans that became edge chips
    Spans groundSpans;
    Spans blockSpans;            // grid spans that are not grounds
};
