/*
 * Splits the calendars by account, with those that isNoise() marks set apart. make first collects
 * each account's calendars in a map, then sorts them inside each group, then sorts the groups by
 * their summed counts. The noise group is appended after that last sort, which is what keeps it at
 * the end.
 */
#include "settings/calendar_groups.h"

#include <QMap>

#include <algorithm>

namespace {

void sortCalendars(QList<CalInfo>& calendars, const QHash<QString, int>& counts)
{
    std::stable_sort(calendars.begin(), calendars.end(), [&counts](const CalInfo& a, const CalInfo& b) {
        // A calendar with no entry in counts reads as 0, so it sorts behind the busier ones.
        const int left = counts.value(a.id);
        const int right = counts.value(b.id);
        return left != right ? left > right : a.name < b.name;
    });
}

int total(const CalendarGroup& group, const QHash<QString, int>& counts)
{
    int sum = 0;
    for (const CalInfo& calendar : group.calendars)
        sum += counts.value(calendar.id);
    return sum;
}

} // namespace

QList<CalendarGroup> CalendarGroup::make(const QList<CalInfo>& calendars, const QHash<QString, int>& counts)
{
    QMap<QString, QList<CalInfo>> byAccount;
    QList<CalInfo> noise;
    for (const CalInfo& calendar : calendars) {
        if (calendar.isNoise())
            noise.append(calendar);
        else
            byAccount[calendar.account].append(calendar);
    }
    QList<CalendarGroup> groups;
    for (auto it = byAccount.begin(); it != byAccount.end(); ++it) {
        groups.append({it.key(), it.value(), false});
        sortCalendars(groups.last().calendars, counts);
    }
    std::stable_sort(groups.begin(), groups.end(), [&counts](const CalendarGroup& a, const CalendarGroup& b) {
        const int left = total(a, counts);
        const int right = total(b, counts);
        return left != right ? left > right : a.name < b.name;
    });
    // Without noise calendars the group is left out, so no group is empty.
    if (!noise.isEmpty()) {
        sortCalendars(noise, counts);
        groups.append({noiseName, noise, true});
    }
    return groups;
}
