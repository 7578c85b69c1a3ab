#include "base/zone_offsets.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

#include <algorithm>

namespace {

// 1900 to 2100 holds every date a calendar shows; beyond it answers are asked one by one.
constexpr qint64 tableStart = -2208988800; // 1900-01-01 UTC
constexpr qint64 tableEnd = 4102444800;    // 2100-01-01 UTC

QDateTime utc(qint64 unixSeconds)
{
    return QDateTime::fromSecsSinceEpoch(unixSeconds, Qt::UTC);
}

} // namespace

std::shared_ptr<const ZoneOffsets> ZoneOffsets::of(const QTimeZone& zone)
{
    static QMutex mutex;
    static QHash<QByteArray, std::shared_ptr<const ZoneOffsets>> tables;
    QMutexLocker lock(&mutex);
    auto& table = tables[zone.id()];
    if (!table)
        table = std::make_shared<const ZoneOffsets>(zone);
    return table;
}

ZoneOffsets::ZoneOffsets(QTimeZone zone) : zone_(std::move(zone)), from_(tableStart), to_(tableEnd)
{
    firstOffset_ = zone_.offsetFromUtc(utc(from_));
    if (!zone_.hasTransitions())
        return;
    for (const QTimeZone::OffsetData& transition : zone_.transitions(utc(from_), utc(to_))) {
        starts_.push_back(transition.atUtc.toSecsSinceEpoch());
        offsets_.push_back(transition.offsetFromUtc);
    }
    // Past its listed transitions a zone may still change by a yearly rule that the list leaves
    // out (it stops in 2037). Then the table ends there and later moments ask the zone.
    if (starts_.empty())
        return;
    for (qint64 probe = starts_.back(); probe < starts_.back() + 2 * 366 * 86400; probe += 86400 * 30) {
        if (zone_.offsetFromUtc(utc(probe)) != offsets_.back()) {
            to_ = starts_.back() + 1;
            return;
        }
    }
}

int ZoneOffsets::at(qint64 unixSeconds) const
{
    if (unixSeconds < from_ || unixSeconds >= to_)
        return zone_.offsetFromUtc(utc(unixSeconds));
    const auto next = std::upper_bound(starts_.begin(), starts_.end(), unixSeconds);
    if (next == starts_.begin())
        return firstOffset_;
    return offsets_[size_t(next - starts_.begin() - 1)];
}
