// Timed blocks: clusters of events too close to tell apart, side-by-side lanes, More chips for
// what a narrow column cannot show, and one title for a routine that repeats at one time.
#include "week/layout/week_build.h"

#include "core/titles.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double laneGap = 2;
// The column loses twice this, 8, to make the inner width, so the two have to change together.
constexpr double inset = 4;
constexpr double minBlock = 16;
constexpr double routineLaneWeight = 1.7;

// One cluster's lanes and the widths they get.
struct Lanes {
    // Holds positions within the cluster; cluster[k] turns one into a position in the day, and
    // mixing the two picks the wrong event.
    std::vector<int> laneOf;              // per member
    std::vector<std::vector<int>> members; // per lane, hidden members included
    std::vector<double> weight;
    std::vector<bool> hidden;
    int count = 0;
    double equal = 0;
    double unit = 0;

    [[nodiscard]] double laneX(int lane) const
    {
        double x = inset;
        for (int k = 0; k < lane; ++k)
            x += weight[k] * unit + laneGap;
        return x;
    }
};

} // namespace

// An event too short to fill 16 points counts as lasting to the bottom of the block drawn for it.
// At 48 points an hour that is 20 minutes, so 600 to 605 ends at 620. The hour height must be set
// before this is called.
double WeekBuild::paddedEnd(const Span& span) const
{
    return std::max(span.e, span.s + 16 / L.hourHeight * 60);
}

QString WeekBuild::slot(const CalEvent& event) const
{
    // Both minutes are read in the current calendar, not in the day's zone, and lose their
    // seconds, so an event gives one key whatever column it stands in. From 7:00 to 8:00 the key
    // ends in |420|480.
    return Titles::clean(event->title).head + QLatin1Char('|')
        + QString::number(qint64(clockMinute(cal, event->start))) + QLatin1Char('|')
        + QString::number(qint64(clockMinute(cal, event->end)));
}

// Takes each day alone: sorts its spans, cuts them into clusters, gives each cluster lanes, then
// places its items and at most one More chip. The hours, the columns and blockSpans must be final
// by now.
void WeekBuild::makeBlocks()
{
    // A rhythm alone turns on weighted lanes. If it has no isUsual, no event is usual, so each
    // lane gets the same 1.7 and the widths still come out equal.
    const bool routine = in.rhythm.has_value();
    auto isUsual = [&](const CalEvent& event) { return routine && in.rhythm->isUsual && in.rhythm->isUsual(event); };

    std::vector<Spans> byDay(dayCount());
    for (const Span& span : blockSpans)
        byDay[span.day].push_back(span);

    for (int d = 0; d < dayCount(); ++d) {
        Spans& day = byDay[d];
        if (day.empty())
            continue;
        // Clusters and lanes are found in one pass that relies on start order. At a tie the longer
        // event goes first and so takes the lane further left.
        std::stable_sort(day.begin(), day.end(), [](const Span& a, const Span& b) {
            return a.s != b.s ? a.s < b.s : a.e - a.s > b.e - b.s;
        });
        std::vector<double> padded(day.size());
        for (size_t i = 0; i < day.size(); ++i)
            padded[i] = paddedEnd(day[i]);

        std::vector<std::vector<int>> clusters;
        double runningEnd = -std::numeric_limits<double>::infinity();
        for (size_t i = 0; i < day.size(); ++i) {
            // Touching is not overlapping: a span that starts exactly at the running end opens a
            // new cluster. The initial minus infinity makes the first span open one, so back() is
            // never called on an empty list.
            if (runningEnd <= day[i].s)
                clusters.emplace_back();
            clusters.back().push_back(int(i));
            runningEnd = std::max(runningEnd, padded[i]);
        }

        const double columnWidth = L.columns[d].w;
        // Below the smallest column the lanes still never get a negative width.
        const double inner = std::max(0.0, columnWidth - 8);
        // Lanes of 46 with gaps of 2 need 48n - 2, so an inner width of 152 allows 3. At least 2
        // are kept, so one lane can show events beside the More chip.
        const int maxLanes = std::max(2, int((inner + 2) / 48));
        const int dayKey = L.dayKey(d);

        for (const std::vector<int>& cluster : clusters) {
            Lanes lanes;
            std::vector<double> laneEnds;
            for (int m : cluster) {
                const auto free = std::find_if(laneEnds.begin(), laneEnds.end(),
                                               [&](double end) { return end <= day[m].s; });
                const int lane = int(free - laneEnds.begin());
                if (free == laneEnds.end())
                    laneEnds.push_back(padded[m]);
                else
                    *free = padded[m];
                lanes.laneOf.push_back(lane);
            }
            lanes.count = int(laneEnds.size());
            lanes.hidden.assign(cluster.size(), false);
            // The last allowed lane becomes the More lane and takes its own events and those
            // beyond it. With 3 allowed and 5 needed, lanes 0 and 1 stay, while 2, 3 and 4 are
            // hidden in lane 2.
            if (lanes.count > maxLanes) {
                for (size_t k = 0; k < cluster.size(); ++k) {
                    if (lanes.laneOf[k] >= maxLanes - 1) {
                        lanes.hidden[k] = true;
                        lanes.laneOf[k] = maxLanes - 1;
                    }
                }
                lanes.count = maxLanes;
            }
            lanes.members.assign(lanes.count, {});
            lanes.weight.assign(lanes.count, 1.0);
            for (size_t k = 0; k < cluster.size(); ++k) {
                lanes.members[lanes.laneOf[k]].push_back(int(k));
                // One unusual event, even a hidden one, is enough to widen its lane. With weights
                // 1 and 1.7 and 108 to share, unit is 40 and the lanes get 40 and 68.
                if (routine && !isUsual(*day[cluster[k]].event))
                    lanes.weight[lanes.laneOf[k]] = routineLaneWeight;
            }
            const double avail = std::max(0.0, inner - laneGap * (lanes.count - 1));
            double weightSum = 0;
            for (double w : lanes.weight)
                weightSum += w;
            lanes.equal = avail / lanes.count;
            lanes.unit = avail / weightSum;

            for (size_t k = 0; k < cluster.size(); ++k) {
                if (lanes.hidden[k])
                    continue;
                const Span& span = day[cluster[k]];
                WeekLayout::Item item;
                item.event = *span.event;
                item.day = d;
                item.dayKey = dayKey;
                item.usual = isUsual(*span.event);
                item.y = L.y(span.s);
                item.h = std::max(minBlock, L.y(span.e) - item.y - 1.5);
                const int lane = lanes.laneOf[k];
                if (lanes.count == 1) {
                    item.x = inset;
                    item.w = inner;
                } else {
                    // The block widens into lanes to its right that hold nothing it overlaps.
                    int taken = 1;
                    for (int j = lane + 1; j < lanes.count; ++j) {
                        // Both ends are padded, so a short event blocks the room it is drawn with.
                        // The first lane that meets ends the search, because a block cannot jump
                        // over it.
                        const bool meets = std::any_of(lanes.members[j].begin(), lanes.members[j].end(), [&](int o) {
                            return padded[cluster[k]] > day[cluster[o]].s && padded[cluster[o]] > span.s;
                        });
                        if (meets)
                            break;
                        ++taken;
                    }
                    if (routine) {
                        double w = laneGap * (taken - 1);
                        for (int j = lane; j < lane + taken; ++j)
                            w += lanes.weight[j] * lanes.unit;
                        item.x = lanes.laneX(lane);
                        item.w = w;
                    } else {
                        item.x = lane * (lanes.equal + laneGap) + inset;
                        item.w = laneGap * (taken - 1) + taken * lanes.equal;
                    }
                }
                L.items.append(item);
            }

            std::vector<int> hiddenMembers;
            for (size_t k = 0; k < cluster.size(); ++k) {
                if (lanes.hidden[k])
                    hiddenMembers.push_back(cluster[k]);
            }
            if (hiddenMembers.empty())
                continue;
            WeekLayout::More more;
            more.day = d;
            more.dayKey = dayKey;
            double first = day[hiddenMembers.front()].s;
            double last = padded[hiddenMembers.front()];
            for (int m : hiddenMembers) {
                first = std::min(first, day[m].s);
                last = std::max(last, padded[m]);
            }
            // Members are hidden only when the count was cut to maxLanes, so this index is in
            // range.
            const int moreLane = maxLanes - 1;
            if (routine) {
                more.x = lanes.laneX(moreLane);
                more.w = lanes.weight[moreLane] * lanes.unit;
            } else {
                more.x = (lanes.equal + laneGap) * moreLane + inset;
                more.w = lanes.equal;
            }
            more.y = L.y(first);
            more.h = std::max(minBlock, (last - first) / 60 * L.hourHeight - 1.5);
            // A piece continued from the day before has s 0, so the list goes by the event's own
            // start instead.
            std::stable_sort(hiddenMembers.begin(), hiddenMembers.end(),
                             [&](int a, int b) { return (*day[a].event)->start < (*day[b].event)->start; });
            for (int m : hiddenMembers)
                more.events.append(*day[m].event);
            L.mores.append(more);
        }
    }
}

void WeekBuild::nameRoutineBlocks()
{
    if (!in.rhythm)
        return;
    const auto usual = [](const WeekLayout::Item& item) { return item.usual; };
    for (const std::vector<int>& members : slotGroups(L.items, usual)) {
        // Groups list shown days first, so the title goes to the first occurrence in that order
        // that has not ended, or to the group's first one when they are all over.
        const auto upcoming = std::find_if(members.begin(), members.end(),
                                           [&](int i) { return L.items[i].event->end > in.now; });
        const int keeper = upcoming != members.end() ? *upcoming : members.front();
        for (int i : members)
            L.items[i].named = i == keeper;
    }
}
