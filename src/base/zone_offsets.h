#pragma once

#include <QTimeZone>

#include <memory>
#include <vector>

// A zone's offsets from UTC as a table of its transitions, made once per zone and shared.
// Asking QTimeZone for an offset costs microseconds; day arithmetic asks many times a layout.
class ZoneOffsets final {
public:
    static std::shared_ptr<const ZoneOffsets> of(const QTimeZone& zone);

    explicit ZoneOffsets(QTimeZone zone);
    // Seconds east of UTC at a moment given in seconds since 1970.
    [[nodiscard]] int at(qint64 unixSeconds) const;

private:
    QTimeZone zone_;
    qint64 from_ = 0;          // the table covers [from_, to_); outside it the zone is asked
    qint64 to_ = 0;
    int firstOffset_ = 0;      // before the first transition in the table
    std::vector<qint64> starts_;
    std::vector<int> offsets_; // offsets_[i] holds from starts_[i]
};
