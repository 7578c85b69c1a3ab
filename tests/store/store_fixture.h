/*
 * Gives the store tests their common ground: fake calendar sources, settings in a temporary
 * directory, a clock and position under the test's control, and helpers that build events and
 * drive the store. A test fills the sources and settings, calls make(), then pass(), and reads the
 * results off the store. A second make() within a test stands for a restart, since the files the
 * earlier store wrote are still there; SetUp() removes them before each test.
 */
#pragma once

#include "fake_sources.h"

#include "base/day_calendar.h"
#include "base/defaults.h"
#include "base/log.h"
#include "platform/location/location.h"
#include "platform/maps/maps_service.h"
#include "reading/travel.h"
#include "store/store.h"
#include "support/event_builder.h"
#include "support/log_lines.h"
#include "support/scripted_position_source.h"

#include <QFile>
#include <QTemporaryDir>

#include <qcoro/qcorotask.h>

#include <gtest/gtest.h>

#include <memory>

// A store over fake sources, a settings file of its own, a travel estimator whose position the
// test gives (none until it does) and a clock the test sets. The store's files, the widget file
// and the log are removed before each test.
class StoreFixture : public testing::Test {
protected:
    QTemporaryDir dir;
    Defaults defaults{dir.filePath("defaults.json")};
    FakeSources sources;
    DayCalendar calendar = DayCalendar::current();
    Date clock = calendar.date(2026, 3, 10, 9, 30);
    // Declared ahead of location, which is built from it: members are initialised in the order
    // they are declared.
    ScriptedPositionSource* position = new ScriptedPositionSource;
    Location location{position};
    MapsService maps{defaults};
    Travel travel{location, maps, defaults, [this] { return clock; }};
    std::unique_ptr<Store> store;

    void SetUp() override
    {
        for (const QString& path : {Store::diskPath(), Store::watchPath(), WidgetSnapshot::filePath(), Log::url()})
            QFile::remove(path);
    }

    Store& make(Store::FirstRead firstRead = Store::FirstRead::onFirstPass)
    {
        // Without this the old store would still be alive while the new one is built over the same
        // files, because the assignment drops it only afterwards.
        store.reset();
        store = std::make_unique<Store>(sources, defaults, travel, [this] { return clock; }, nullptr, firstRead);
        return *store;
    }

    // Blocks until the refresh has finished; make() has to come first, as store is null until
    // then.
    void pass() { QCoro::waitFor(store->refresh()); }

    Date at(int day, int hour, int minute = 0) const { return calendar.date(2026, 3, day, hour, minute); }

    static CalEvent event(const QString& id, const QString& title, Date start, double length = 1800,
                          const QString& calendarID = "a:work")
    {
        return EventBuilder(id).titled(title).lasting(start, length).in(calendarID, "Work");
    }

    static CalEvent googleEvent(const QString& id, const QString& title, Date start,
                                const QString& calendar, std::optional<QString> account)
    {
        return EventBuilder(event(id, title, start, 1800, "g:" + calendar)).google(account, id);
    }

    static QStringList ids(const QList<CalEvent>& events)
    {
        QStringList list;
        for (const CalEvent& e : events)
            list.append(e->id);
        return list;
    }
};
