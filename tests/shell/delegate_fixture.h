/*
 * Lets a test drive an AppDelegate without a real store, system service or window. The delegate
 * calls its calendar, system and surfaces parts; the recorders in their place write lines into the
 * fixture's shared list and answer questions from its plain fields. A test sets those fields,
 * builds the delegate with make(), runs it and compares the lines, order included. The delegate
 * works through recorders the fixture owns, so the fixture has to outlive it.
 */
#pragma once

#include "base/defaults.h"
#include "base/notice_hub.h"
#include "platform/updater/updater.h"
#include "shell/app_delegate.h"
#include "support/event_builder.h"

#include <QCoreApplication>
#include <QMenu>
#include <QNetworkAccessManager>
#include <QTemporaryDir>

#include <memory>

// The recorders refer to the fixture and the fixture holds them by value, so this declaration
// comes first and the bodies that touch its fields follow the struct, inline because they stand in
// a header.
struct DelegateFixture;

// The store, the process and the windows as recorders over the fixture's fields.
class RecordingCalendar final : public AppDelegate::Calendar {
public:
    explicit RecordingCalendar(DelegateFixture& f) : f_(f) {}
    AppDelegate::CalendarAccess access() const override;
    QCoro::Task<bool> requestAccess() override;
    void setSystemAccess(bool granted) override;
    void showAccessPlace() override;
    void start() override;
    QCoro::Task<> refresh() override;
    void subscribe(const std::function<void()>& redraw) override;
    Date now() const override;
    QList<CalEvent> events() const override;
    QList<CalEvent> day(Date) const override;
    void join(const CalEvent& e) override;
    void directions(const CalEvent& e) override;

private:
    DelegateFixture& f_;
};

class RecordingSystem final : public AppDelegate::System {
public:
    explicit RecordingSystem(DelegateFixture& f) : f_(f) {}
    void log(const QString& line) override;
    void settleMemory(const QString& label, double seconds) override;
    void pinHomeZone() override;
    HotKeys::Outcome registerHotKey(quint32 identifier, int key, std::function<void()> action) override;
    bool registerLoginItem() override;
    void beep() override;

private:
    DelegateFixture& f_;
};

// Opens no window. weekIsKey() and panelShown() read the fixture's fields and leave no line, and
// no step changes those fields: after showPanel() the panel still counts as hidden until the test
// sets panelShown.
class RecordingSurfaces final : public AppDelegate::Surfaces {
public:
    explicit RecordingSurfaces(DelegateFixture& f) : f_(f) {}
    void makeStatus() override { note("makeStatus"); }
    QMenu& statusMenu() override { return menu; }
    // A real widget, so a QApplication must exist before a fixture is built.
    QMenu menu;
    void shoot() override { note("shoot"); }
    void showWeek(bool focus) override;
    void rebuildWeek() override { note("rebuildWeek"); }
    bool weekIsKey() const override;
    void weekBack() override { note("weekBack"); }
    void weekForward() override { note("weekForward"); }
    void weekToday() override { note("weekToday"); }
    void weekZoom(int by) override;
    void weekMode(int mode) override;
    bool panelShown() const override;
    void showPanel() override { note("showPanel"); }
    void hidePanel() override { note("hidePanel"); }
    void showCommand() override { note("showCommand"); }
    // The date is dropped: the line is the same with and without one.
    void showAway(std::optional<Date>) override { note("showAway"); }
    void hideAway() override { note("hideAway"); }
    void showSettings() override { note("showSettings"); }
    void showWelcome() override { note("showWelcome"); }
    void hideIsland() override { note("hideIsland"); }
    void styleCard() override { note("styleCard"); }
    void styleWeek() override { note("styleWeek"); }
    void styleWelcome() override { note("styleWelcome"); }
    void updateStatus() override { note("updateStatus"); }
    void checkMoment() override { note("checkMoment"); }

private:
    void note(const char* step);
    DelegateFixture& f_;
};

// An AppDelegate whose store, services and windows are recorders: every step it takes appends
// a line to `calls`, so a test reads the launch as a list.
struct DelegateFixture {
    // Stands first because members are built in order: defaults takes its path from this folder,
    // and the folder is removed only after defaults is destroyed.
    QTemporaryDir dir;
    Defaults defaults{dir.filePath(QStringLiteral("defaults.json"))};
    NoticeHub notices;
    QNetworkAccessManager network;
    Updater updater{true, defaults, network, QStringLiteral("1.4"), [this](const QString& line) {
                        calls << QStringLiteral("log ") + line;
                    }};
    QStringList calls;
    // access() casts this to CalendarAccess at each call, so a change takes effect in the middle
    // of a test. requestAccess() leaves it alone, whatever it answers.
    int status = 3;
    bool grantAccess = false;
    QMap<int, HotKeys::Outcome> refusedKeys;
    QList<CalEvent> events{event(QStringLiteral("e1"))};
    QList<CalEvent> today;
    Date now = Date::fromUnix(1772445600);   // 2026-03-02 10:00 UTC
    // The actions by identifier, for a test to call as if the keys were pressed. A second
    // registration of an identifier replaces the first.
    QMap<quint32, std::function<void()>> hotKeys;
    QList<std::function<void()>> changeCallbacks;
    bool panelShown = false;
    bool weekIsKey = false;
    RecordingCalendar calendar{*this};
    RecordingSystem system{*this};
    RecordingSurfaces surfaces{*this};

    // Another updater, or the desktop's own hot keys, in place of the recorders.
    Updater* otherUpdater = nullptr;
    // While this is set, registerHotKey() passes straight through to it: no hotKey line is written
    // and hotKeys stays as it was.
    std::function<HotKeys::Outcome(quint32, int, std::function<void()>)> realHotKeys;

    std::unique_ptr<AppDelegate> make(QStringList arguments = {})
    {
        // The program's name leads the arguments, as in argv: make({"--background"}) hands over
        // kelvoy and --background. otherUpdater is read here, so it has to be set before this
        // call.
        return std::make_unique<AppDelegate>(AppDelegate::Parts{
            defaults, notices, otherUpdater ? *otherUpdater : updater, calendar, system, surfaces,
            QStringList{QStringLiteral("kelvoy")} + arguments, QStringLiteral("1.4")});
    }

    // A call from `start` to `end`, with a Meet link.
    static CalEvent event(const QString& id, Date start = {}, Date end = {})
    {
        return EventBuilder(id).from(start, end).call();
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
        // Each pass handles what is pending and returns without waiting, so a timer that is not
        // due yet does not fire here.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    // Runs nothing: these are lines for a test to compare with, in this order. The store's own
    // refresh() writes refreshStore instead.
    static QStringList refresh()
    {
        return {QStringLiteral("styleCard"), QStringLiteral("styleWeek"), QStringLiteral("styleWelcome"),
                QStringLiteral("updateStatus"), QStringLiteral("checkMoment")};
    }
};

inline AppDelegate::CalendarAccess RecordingCalendar::access() const { return AppDelegate::CalendarAccess(f_.status); }
inline QCoro::Task<bool> RecordingCalendar::requestAccess()
{
    // There is no co_await and a QCoro task starts at once, so this line is in calls and the
    // answer is ready when the caller gets the task.
    f_.calls << QStringLiteral("requestAccess");
    co_return f_.grantAccess;
}
inline void RecordingCalendar::setSystemAccess(bool granted) { f_.calls << QStringLiteral("systemAccess %1").arg(granted); }
inline void RecordingCalendar::showAccessPlace() { f_.calls << QStringLiteral("openPrivacy"); }
inline void RecordingCalendar::start() { f_.calls << QStringLiteral("startStore"); }
inline QCoro::Task<> RecordingCalendar::refresh()
{
    f_.calls << QStringLiteral("refreshStore");
    co_return;
}
// Three published values, each handing its value to the new subscriber.
inline void RecordingCalendar::subscribe(const std::function<void()>& redraw)
{
    // One subscription therefore runs redraw three times before it returns and leaves three copies
    // in changeCallbacks, which a test can call later to play a change.
    for (int i = 0; i < 3; ++i) {
        f_.changeCallbacks << redraw;
        redraw();
    }
}
inline Date RecordingCalendar::now() const { return f_.now; }
inline QList<CalEvent> RecordingCalendar::events() const { return f_.events; }
inline QList<CalEvent> RecordingCalendar::day(Date) const { return f_.today; }
inline void RecordingCalendar::join(const CalEvent& e) { f_.calls << QStringLiteral("join ") + e->id; }
inline void RecordingCalendar::directions(const CalEvent& e) { f_.calls << QStringLiteral("directions ") + e->id; }

inline void RecordingSystem::log(const QString& line) { f_.calls << QStringLiteral("log ") + line; }
inline void RecordingSystem::settleMemory(const QString& label, double seconds)
{
    f_.calls << QStringLiteral("settle %1 %2").arg(label).arg(seconds);
}
inline void RecordingSystem::pinHomeZone() { f_.calls << QStringLiteral("pinHomeZone"); }
inline HotKeys::Outcome RecordingSystem::registerHotKey(quint32 identifier, int key, std::function<void()> action)
{
    if (f_.realHotKeys)
        return f_.realHotKeys(identifier, key, std::move(action));
    f_.calls << QStringLiteral("hotKey %1").arg(identifier);
    f_.hotKeys.insert(identifier, action);
    // Outcomes are looked up by identifier, not by Qt key, and an absent one counts as registered.
    // A refused key has still left its line and its action above.
    return f_.refusedKeys.value(int(identifier), HotKeys::Outcome::registered);
}
inline bool RecordingSystem::registerLoginItem()
{
    f_.calls << QStringLiteral("registerLoginItem");
    return true;
}
inline void RecordingSystem::beep() { f_.calls << QStringLiteral("beep"); }

inline void RecordingSurfaces::note(const char* step) { f_.calls << QString::fromLatin1(step); }
inline void RecordingSurfaces::showWeek(bool focus) { f_.calls << QStringLiteral("showWeek %1").arg(focus); }
inline bool RecordingSurfaces::weekIsKey() const { return f_.weekIsKey; }
inline void RecordingSurfaces::weekZoom(int by) { f_.calls << QStringLiteral("weekZoom %1").arg(by); }
inline void RecordingSurfaces::weekMode(int mode) { f_.calls << QStringLiteral("weekMode %1").arg(mode); }
inline bool RecordingSurfaces::panelShown() const { return f_.panelShown; }
