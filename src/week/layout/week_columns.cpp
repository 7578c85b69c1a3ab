// Day columns of unequal width, and whether today is done so tomorrow gets the room.
#include "week/layout/week_build.h"

#include <algorithm>
#include <limits>

namespace {

// Width of a past day once the past days are collapsed.
constexpr double goneWidth = 64;
// Past days collapse when an even-handed split would leave some column narrower than this.
constexpr double collapseBelow = 112;

struct Weights {
    std::vector<double> weight;
    std::optional<int> focus;
    double fullWidth = 0;

    // Shares a width among some days by weight; the focus day is capped so it never dwarfs
    // the narrowest of the others, and what it gives up goes evenly to them.
    std::map<int, double> split(const std::vector<int>& ids, double share) const
    {
        // Each day gets its weight's part of the share; the floor of 0.001 below keeps a zero sum
        // from dividing.
        double sum = 0;
        for (int i : ids)
            sum += weight[i];
        std::map<int, double> widths;
        for (int i : ids)
            widths[i] = weight[i] * share / std::max(0.001, sum);
        // The cap needs a focus day among these ids and at least one other day to take the
        // surplus.
        if (!focus || !widths.count(*focus) || ids.size() < 2)
            return widths;
        double narrowest = std::numeric_limits<double>::infinity();
        for (int i : ids) {
            if (i != *focus)
                narrowest = std::min(narrowest, widths[i]);
        }
        // The first limit goes by the full width, not by the share. Sharing 480 by weights 1.5 and
        // 1.15 gives 271.7 and 208.3; with a full width of 800 the cap is 256, so 15.7 moves
        // across and the days end at 256 and 224.
        const double cap = std::min(0.32 * fullWidth, 1.9 * narrowest);
        if (widths[*focus] > cap) {
            const double extra = (widths[*focus] - cap) / double(ids.size() - 1);
            for (int i : ids)
                widths[i] = i == *focus ? cap : widths[i] + extra;
        }
        return widths;
    }
};

double weekdayWeight(const DayCalendar& cal, Date day)
{
    const int weekday = cal.weekday(day);
    return weekday == 1 || weekday == 7 ? 0.9 : 1.0;
}

} // namespace

QList<WeekLayout::Column> WeekLayout::columnsFor(const QList<Date>& days, Date now,
                                                 std::optional<int> todayIndex, double width,
                                                 bool todayDone)
{
    if (days.isEmpty())
        return {};
    const DayCalendar cal = DayCalendar::current();
    const int count = int(days.size());
    Weights weights{std::vector<double>(count), std::nullopt, width};
    std::vector<int> all;
    std::vector<int> past;
    for (int i = 0; i < count; ++i) {
        all.push_back(i);
        const Kind k = kind(days[i], now);
        // This weight lasts only for days that are not past, today or tomorrow, or when today is
        // not laid out; otherwise the cases below replace it.
        double w = weekdayWeight(cal, days[i]);
        if (todayIndex) {
            if (k == Kind::past)
                w = 0.8;
            else if (k == Kind::today)
                w = todayDone ? 0.8 : 1.5;
            else if (k == Kind::tomorrow)
                w = todayDone ? 1.5 : 1.15;
        }
        weights.weight[i] = w;
        if (todayIndex && k == Kind::past)
            past.push_back(i);
    }
    // The focus follows the room: it moves to tomorrow once today is done, but stays on today if
    // tomorrow is not laid out.
    if (todayIndex)
        weights.focus = (todayDone && *todayIndex + 1 < count) ? *todayIndex + 1 : *todayIndex;

    // A trial split over all days decides about collapsing. If it does collapse, the remaining
    // days are split again over what the past ones leave: 5 past days in 800 take 320 and leave
    // 480.
    std::map<int, double> widths = weights.split(all, width);
    double narrowest = std::numeric_limits<double>::infinity();
    for (const auto& [i, w] : widths)
        narrowest = std::min(narrowest, w);
    const bool collapse = narrowest < collapseBelow && !past.empty();
    if (collapse) {
        std::vector<int> others;
        // Both lists were filled in ascending order, which set_difference here and binary_search
        // below depend on.
        std::set_difference(all.begin(), all.end(), past.begin(), past.end(), std::back_inserter(others));
        widths = weights.split(others, std::max(0.0, width - goneWidth * double(past.size())));
        for (int i : past)
            widths[i] = goneWidth;
    }

    QList<Column> columns;
    columns.reserve(count);
    double x = 0;
    for (int i = 0; i < count; ++i) {
        const double w = widths.count(i) ? widths[i] : 0;
        const bool gone = collapse && std::binary_search(past.begin(), past.end(), i);
        columns.append({x, w, gone});
        x += w;
    }
    return columns;
}

void WeekBuild::makeTodayDone()
{
    // A strip takes over the week's own answer, so the two agree on which day is the focus.
    if (rest && rest->todayIndex) {
        L.todayDone = rest->todayDone;
        return;
    }
    if (!in.rhythm || !L.todayIndex || *L.todayIndex + 1 >= dayCount())
        return;
    bool any = false;
    for (const Span& span : spans) {
        if (span.day != *L.todayIndex)
            continue;
        // One event of today that is still running or to come settles it: the method leaves before
        // todayDone is set.
        if (span.e > L.nowMinute)
            return;
        any = true;
    }
    // With no events today, the day counts as done from 17:00, minute 1020.
    L.todayDone = any || L.nowMinute >= 1020;
}

void WeekBuild::makeColumns()
{
    if (!rest) {
        L.columns = WeekLayout::columnsFor(L.days, in.now, L.todayIndex,
                                           std::max(280.0, in.size.width() - L.axis), L.todayDone);
        L.lead = 0;
        L.stripWidth = L.width;
        return;
    }
    // A strip lays the days around the week at the week's average column width, and the
    // week's own columns unchanged between them.
    const double inner = rest->width - rest->axis;
    // Take an inner width of 700 and 2 days before: colW is 100 and lead 200, the week's columns
    // shift right by 200, and the first day after the week starts at 0 + 700 + 200 = 900.
    const double colW = inner / 7;
    const int n = stripBefore;
    L.lead = n * colW;
    for (int i = 0; i < dayCount(); ++i) {
        if (i < n) {
            L.columns.append({i * colW, colW, false});
        } else if (i < n + 7) {
            WeekLayout::Column column = rest->columns.value(i - n);
            column.x += L.lead;
            L.columns.append(column);
        } else {
            L.columns.append({(i - n - 7) * colW + inner + L.lead, colW, false});
        }
    }
    L.stripWidth = L.axis + L.lead + inner + stripAfter * colW;
}
