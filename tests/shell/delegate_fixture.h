#pragma once

#include "base/defaults.h"
#include "base/notice_hub.h"
#include "platform/updater/updater.h"
#include "shell/app_delegate.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QTemporaryDir>

#include <memory>

// An AppDelegate whose store, services and windows are recorders: every step it takes appends
// a line to `calls`, so a test reads the launch as a list.
struct DelegateFixture {
    QTemporaryDir dir;
    Defaults defaults{dir.filePath(QStringLiteral("defaults.json"))};
    NoticeHub notices;
    QNetworkAccessManager network;
    Updater updater{true, defaults, network, QStringLiteral("1.4"), [this](const QString& line) {
                        calls << QStringLiteral("log ") + line;
                    }};
    QStringList calls;
    int status = 3;
    bool grantAccess = false;
    QMap<int, HotKeys::Outcome> refusedKeys;
    QList<CalEvent> events{event(QStringLiteral("e1"))};
    QList<CalEvent> today;
    Date now = Date::fromUnix(1772445600);   // 2026-03-02 10:00 UTC
    QMap<quint32, std::function<void()>> hotKeys;
    QList<std::function<void()>> changeCallbacks;
    bool panelShown = false;
    bool weekIsKey = false;

    AppDelegate::Services services(QStringList arguments = {})
    {
        AppDelegate::Services s;
        s.defaults = &defaults;
        s.notices = &notices;
        s.updater = &updater;
        s.arguments = QStringList{QStringLiteral("kelvoy")} + arguments;
        s.version = QStringLiteral("1.4");
        s.log = record(QStringLiteral("log"));
        s.settleMemory = [this](const QString& label, double seconds) {
            calls << QStringLiteral("settle %1 %2").arg(label).arg(seconds);
        };
        s.pinHomeZone = record0(QStringLiteral("pinHomeZone"));
        s.calendarStatus = [this] { return status; };
        s.requestCalendarAccess = [this]() -> QCoro::Task<bool> {
            calls << QStringLiteral("requestAccess");
            co_return grantAccess;
        };
        s.setAppleAccess = [this](bool granted) { calls << QStringLiteral("appleAccess %1").arg(granted); };
        s.openCalendarPrivacy = record0(QStringLiteral("openPrivacy"));
        s.startStore = record0(QStringLiteral("startStore"));
        s.refreshStore = [this]() -> QCoro::Task<> {
            calls << QStringLiteral("refreshStore");
            co_return;
        };
        for (int i = 0; i < 3; ++i)
            s.changes << [this](std::function<void()> callback) { changeCallbacks << callback; };
        s.now = [this] { return now; };
        s.events = [this] { return events; };
        s.day = [this](Date) { return today; };
        s.join = [this](const CalEvent& e) { calls << QStringLiteral("join ") + e.id; };
        s.directions = [this](const CalEvent& e) { calls << QStringLiteral("directions ") + e.id; };
        s.registerHotKey = [this](quint32 identifier, int, std::function<void()> action) {
            calls << QStringLiteral("hotKey %1").arg(identifier);
            hotKeys.insert(identifier, action);
            return refusedKeys.value(int(identifier), HotKeys::Outcome::registered);
        };
        s.registerLoginItem = [this] {
            calls << QStringLiteral("registerLoginItem");
            return true;
        };
        s.beep = record0(QStringLiteral("beep"));
        return s;
    }

    AppDelegate::Surfaces surfaces()
    {
        AppDelegate::Surfaces s;
        s.makeStatus = record0(QStringLiteral("makeStatus"));
        s.shoot = record0(QStringLiteral("shoot"));
        s.showWeek = [this](bool focus) { calls << QStringLiteral("showWeek %1").arg(focus); };
        s.rebuildWeek = record0(QStringLiteral("rebuildWeek"));
        s.weekIsKey = [this] { return weekIsKey; };
        s.weekBack = record0(QStringLiteral("weekBack"));
        s.weekForward = record0(QStringLiteral("weekForward"));
        s.weekToday = record0(QStringLiteral("weekToday"));
        s.weekZoom = [this](int by) { calls << QStringLiteral("weekZoom %1").arg(by); };
        s.weekMode = [this](int mode) { calls << QStringLiteral("weekMode %1").arg(mode); };
        s.panelShown = [this] { return panelShown; };
        s.showPanel = record0(QStringLiteral("showPanel"));
        s.hidePanel = record0(QStringLiteral("hidePanel"));
        s.showCommand = record0(QStringLiteral("showCommand"));
        s.showSettings = record0(QStringLiteral("showSettings"));
        s.showWelcome = record0(QStringLiteral("showWelcome"));
        s.hideIsland = record0(QStringLiteral("hideIsland"));
        s.styleCard = record0(QStringLiteral("styleCard"));
        s.styleWeek = record0(QStringLiteral("styleWeek"));
        s.styleWelcome = record0(QStringLiteral("styleWelcome"));
        s.updateStatus = record0(QStringLiteral("updateStatus"));
        s.checkMoment = record0(QStringLiteral("checkMoment"));
        return s;
    }

    std::unique_ptr<AppDelegate> make(QStringList arguments = {})
    {
        return std::make_unique<AppDelegate>(services(std::move(arguments)), surfaces());
    }

    // A call from `start` to `end`, with a Meet link.
    static CalEvent event(const QString& id, Date start = {}, Date end = {})
    {
        CalEvent made;
        made.id = id;
        made.title = id;
        made.start = start;
        made.end = end;
        made.conferenceURL = QStringLiteral("https://meet.google.com/abc-defg-hij");
        return made;
    }

    // Marks a later launch: the welcome window has run before.
    void launchedBefore() { defaults.setValue(QStringLiteral("launchedBefore"), true); }

    QStringList take()
    {
        QStringList taken = calls;
        calls.clear();
        return taken;
    }

    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    static QStringList refresh()
    {
        return {QStringLiteral("styleCard"), QStringLiteral("styleWeek"), QStringLiteral("styleWelcome"),
                QStringLiteral("updateStatus"), QStringLiteral("checkMoment")};
    }

private:
    std::function<void(const QString&)> record(const QString& name)
    {
        return [this, name](const QString& value) { calls << name + QLatin1Char(' ') + value; };
    }
    std::function<void()> record0(const QString& name)
    {
        return [this, name] { calls << name; };
    }
};
