#pragma once

#include "widget/shared/widget_snapshot.h"

// The widget benchmarks' snapshot: 200 items from 20 minutes after `now`, every 45 minutes, a
// third of them calls, some of them routine.
inline WidgetSnapshot bigSnapshot(Date now)
{
    WidgetSnapshot snap;
    snap.written = now;
    for (int i = 0; i < 200; ++i) {
        WidgetSnapshot::Item item;
        item.id = QStringLiteral("g:me@example.org:%1").arg(i);
        item.title = QStringLiteral("Meeting number %1 about the plan").arg(i);
        item.start = now + 1200 + i * 2700.0;
        item.end = item.start + 1800;
        item.isCall = i % 3 == 0;
        item.ground = i % 7 == 0;
        item.usual = i % 2 == 0;
        snap.items.append(item);
    }
    return snap;
}
