#pragma once

// The events cache a program run's store reads as it is created, written by a test into its own
// home, and the hour-long events it is made of.

#include "base/folders.h"
#include "core/cal_event.h"
#include "support/event_builder.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

// An hour from `fromNow` seconds after now, in the calendar "Home".
inline CalEvent cachedEvent(const char* id, const char* title, double fromNow)
{
    return EventBuilder(QString::fromLatin1(id))
        .titled(QString::fromUtf8(title))
        .lasting(Date::now() + fromNow, 3600)
        .in(QStringLiteral("home"), QStringLiteral("Home"))
        .build();
}

inline QString eventsCachePath()
{
    return Folders::appSupport() + QStringLiteral("/events.json");
}

// The cache with these events and no calendars; false when it cannot be written.
inline bool writeEventsCache(const QList<CalEvent>& events)
{
    QDir().mkpath(Folders::appSupport());
    const QJsonObject cache{{"events", CalEvent::toJson(events)}, {"calendars", QJsonArray()}, {"saved", 0.0}};
    QFile file(eventsCachePath());
    return file.open(QIODevice::WriteOnly) && file.write(QJsonDocument(cache).toJson()) > 0;
}
