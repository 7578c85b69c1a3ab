// Routine grounds: tinted backgrounds across a day's column, one label for a recurring routine.
#include "week/layout/week_build.h"

#include <algorithm>

// For each day the longest candidate wins and shorter ones that overlap it are turned down. Those
// are not lost: whatever in the grid is not a ground goes to blockSpans and is laid out as a
// block.
void WeekBuild::chooseGrounds()
{
    if (in.rhythm && in.rhythm->isGround) {
        for (int d = 0; d < dayCount(); ++d) {
            Spans candidates;
            for (const Span& span : grid) {
                if (span.day == d && in.rhythm->isGround(*span.event))
                    candidates.push_back(span);
            }
            std::stable_sort(candidates.begin(), candidates.end(),
                             [](const Span& a, const Span& b) { return a.e - a.s > b.e - b.s; });
            // Only grounds of this day are compared, because s and e are minutes of a day and
            // would seem to clash with those of other days.
            const size_t firstOfDay = groundSpans.size();
            for (const Span& candidate : candidates) {
                const bool overlaps = std::any_of(groundSpans.begin() + long(firstOfDay), groundSpans.end(),
                                                  [&](const Span& g) { return candidate.e > g.s && candidate.s < g.e; });
                if (!overlaps)
                    groundSpans.push_back(candidate);
            }
        }
    }
    for (const Span& span : grid) {
        if (!contains(groundSpans, span))
            blockSpans.push_back(span);
    }
}

void WeekBuild::makeGroundRecords()
{
    // Turns 15 points into minutes: at 60 points an hour it is 15 minutes, at 30 it is 30.
    const double need = 15 / L.hourHeight * 60;
    for (const Span& g : groundSpans) {
        WeekLayout::Ground ground;
        ground.event = *g.event;
        ground.day = g.day;
        ground.dayKey = L.dayKey(g.day);
        ground.y = L.y(g.s);
        ground.h = std::max(16.0, L.y(g.e) - ground.y - 1.5);

        // The label goes in the first stretch at least 15 points tall that no block covers.
        std::vector<std::pair<double, double>> covered;
        for (const Span& span : blockSpans) {
            // Overlap is tested on real times, but the covered stretch runs to the padded end, so
            // the label clears a short block at its drawn height.
            if (span.day == g.day && span.s < g.e && span.e > g.s)
                covered.emplace_back(span.s, paddedEnd(span));
        }
        std::stable_sort(covered.begin(), covered.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        double cursor = g.s;
        std::optional<std::pair<double, double>> stretch;
        // For a ground from 540 to 1020 with a block from 540 to 600, the cursor moves to 600 and
        // the label goes there if the next block leaves enough room.
        for (const auto& [start, end] : covered) {
            if (start - cursor >= need) {
                stretch = {cursor, start};
                break;
            }
            cursor = std::max(cursor, end);
        }
        // No opening between blocks was large enough, so the rest after the last one is tried. If
        // that fails too, labelY stays empty and the ground cannot be keeper.
        if (!stretch && g.e - cursor >= need)
            stretch = {cursor, g.e};
        if (stretch) {
            ground.labelY = L.y(stretch->first);
            ground.labelRoom = (stretch->second - stretch->first) / 60 * L.hourHeight;
        }
        L.grounds.append(ground);
    }

    if (!in.rhythm)
        return;
    // One label per recurring routine: the next occurrence still to come on a shown day keeps it.
    const auto every = [](const WeekLayout::Ground&) { return true; };
    for (const std::vector<int>& members : slotGroups(L.grounds, every)) {
        std::optional<int> keeper;
        for (int i : members) {
            if (L.grounds[i].labelY && L.grounds[i].event->end > in.now) {
                keeper = i;
                break;
            }
        }
        // When no labelled occurrence is still to come, the first one with room for a label keeps
        // it.
        for (int i : members) {
            if (!keeper && L.grounds[i].labelY)
                keeper = i;
        }
        // If the group has no keeper, an index never equals the empty optional, so this resets
        // labels that are already empty.
        for (int i : members) {
            if (i != keeper)
                L.grounds[i].labelY.reset();
        }
    }
}
