#pragma once

#include "base/date.h"
#include "core/rgb.h"
#include "widget/shared/widget_size.h"
#include "widget/shared/widget_snapshot.h"

#include <QList>
#include <QString>

#include <optional>

// When the widget redraws and with what: one entry a minute for the coming hour, one every five
// minutes up to two hours, and one at each start, end and leave-by time in between; every entry
// carries the same snapshot. The window shows the latest entry not after the clock.
namespace WidgetTimeline {

struct Entry {
    Date date;
    std::optional<WidgetSnapshot> snap;
};

struct Timeline {
    QList<Entry> entries; // in date order, no two at the same moment
    Date reload;          // when the snapshot is read again and the timeline rebuilt
};

// The first entry's whole minute: now itself when its second field is 0 (its fraction kept),
// else the next whole minute.
Date base(Date now);
Timeline timeline(Date now, const std::optional<WidgetSnapshot>& snap);

// The three calls drawn before any snapshot exists, timed from `now`.
WidgetSnapshot sample(Date now);
// What is drawn before the file is read: the sample.
Entry placeholder(Date now);
// A single entry for now: the file's snapshot, else the sample in a preview, else none.
Entry snapshotEntry(Date now, const std::optional<WidgetSnapshot>& snap, bool preview);

// The entry of `timeline` to show at `clock`: the latest not after it, else the first.
const Entry& current(const Timeline& timeline, Date clock);

} // namespace WidgetTimeline

// What the host needs besides the face: its look, its tap link and its background.
namespace WidgetEntryView {

// Dark when the desktop prefers dark, else by the sun at the entry's moment; a snapshot that
// knows the user's place sets the sky's coordinate first.
bool isDark(const WidgetTimeline::Entry& entry, bool desktopDark);
// The link of a tap outside the face's own links: the small face's action, else the week.
QString tapURL(const WidgetTimeline::Entry& entry, WidgetSize size);
Rgb background(bool dark);

} // namespace WidgetEntryView
