/*
 * Drives IslandController through its services, with FakeStore supplying time, events and
 * settings. A test sets the store's fields, calls checkMoment() and looks at the panel, the moment
 * and what the store recorded. Buttons are clicked on the real view, and what they put off goes
 * back into the store, where the next checkMoment() finds it.
 */
#include "shell/island_controller.h"

#include "base/day_calendar.h"
#include "base/defaults.h"
#include "shell/floating_panel.h"
#include "shell/island_hosting_view.h"
#include "shell/island_view.h"
#include "ui/glyph_button.h"
#include "ui/pill_button.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTest>

namespace {

// A store in miniature: the island's services over plain fields, recording what it is asked.
struct FakeStore {
    // Declared before defaults, whose initialiser asks it for a path; members are built in this
    // order.
    QTemporaryDir dir;
    Defaults defaults { dir.filePath(QStringLiteral("defaults.json")) };
    Date now = DayCalendar::current().date(2026, 3, 10, 9, 58, 0);
    QList<CalEvent> events;
    QSet<QString> putOff;
    QSet<QString> joined;
    Travel::Trip trip;
    QStringList calls;
    int chimes = 0;

    IslandController::Services services()
    {
        IslandController::Services s;
        // The functions capture this, so a changed field shows at the next check. The store must
        // stay in place and outlive its controller, which is why tests declare it first.
        s.now = [this] { return now; };
        s.events = [this](Date) { return events; };
        s.rhythm = [] { return Rhythm(); };
        s.putOff = [this] { return putOff; };
        s.joined = [this] { return joined; };
        s.trip = [this](const CalEvent&, Date) { return trip; };
        s.estimateMinutes = [](const CalEvent&) { return std::optional<int>(); };
        s.join = [this](const CalEvent& e) { calls << QStringLiteral("join ") + e.id; };
        s.openDirections = [this](const QString& place, Travel::Mode) { calls << QStringLiteral("directions ") + place; };
        // Goes to the set that putOff returns and leaves no entry in calls, so tests check the two
        // separately.
        s.putOffInsert = [this](const QString& key) { putOff.insert(key); };
        s.refreshSurfaces = [this] { calls << QStringLiteral("refresh"); };
        s.chime = [] { return true; };
        s.playChime = [this] { ++chimes; };
        s.reduceMotion = [] { return false; };
        s.defaults = &defaults;
        return s;
    }
};

CalEvent callAt(Date start)
{
    CalEvent e;
    // The id is the same for each call made here, so a test that needs a different moment changes
    // it.
    e.id = QStringLiteral("c1");
    e.title = QStringLiteral("Design sync");
    e.start = start;
    e.end = start + 1800;
    e.calendarID = QStringLiteral("work");
    e.conferenceURL = QStringLiteral("https://meet.google.com/abc-defg-hij");
    e.people = { CalEvent::Person { QStringLiteral("Ada"), std::nullopt, false, std::nullopt } };
    return e;
}

TEST(IslandController, ShowsRefitsAndHidesAsTheDueMomentChanges)
{
    FakeStore store;
    IslandController island(store.services());
    island.checkMoment();
    EXPECT_EQ(island.island(), nullptr);

    store.events = { callAt(store.now + 45) };
    island.checkMoment();
    ASSERT_NE(island.island(), nullptr);
    ASSERT_TRUE(island.moment());
    EXPECT_EQ(island.moment()->kind, Moment::Kind::call);
    EXPECT_TRUE(island.island()->isVisible());
    EXPECT_FALSE(island.island()->hasShadow());
    EXPECT_FALSE(island.island()->canBecomeKey());
    EXPECT_EQ(island.island()->size(), island.islandHost()->fittingSize());
    EXPECT_EQ(store.chimes, 1);
    // Hung at the top centre of the screen.
    const ScreenInfo screen = *FloatingPanel::screenUnderMouse();
    EXPECT_EQ(island.island()->pos(), FloatingPanel::hangingOrigin(screen, QSizeF(island.island()->size())).toPoint());

    // The same moment again refits the same panel without a second chime.
    const FloatingPanel* shown = island.island();
    // A minute on, the call is 15 seconds past its start and still the due moment.
    store.now = store.now + 60;
    island.checkMoment();
    EXPECT_EQ(island.island(), shown);
    EXPECT_EQ(store.chimes, 1);

    store.events.clear();
    island.checkMoment();
    EXPECT_EQ(island.island(), nullptr);
    EXPECT_FALSE(island.moment());
}

TEST(IslandController, JoiningPutsTheCallOffAndRefreshes)
{
    FakeStore store;
    store.events = { callAt(store.now + 45) };
    IslandController island(store.services());
    island.checkMoment();
    ASSERT_NE(island.islandHost(), nullptr);
    auto* view = qobject_cast<IslandView*>(island.islandHost()->view());
    ASSERT_NE(view, nullptr);
    QTest::mouseClick(view->actionButton(), Qt::LeftButton);
    // The order counts: the call is joined before the surfaces refresh. The click alone also takes
    // the island down, without another checkMoment().
    EXPECT_EQ(store.calls, (QStringList { QStringLiteral("join c1"), QStringLiteral("refresh") }));
    EXPECT_EQ(store.putOff, QSet<QString> { QStringLiteral("c1") });
    EXPECT_EQ(island.island(), nullptr);
}

TEST(IslandController, RemovingPutsItOffWithoutARefreshAndAHiddenMomentStaysHidden)
{
    FakeStore store;
    store.events = { callAt(store.now + 45) };
    IslandController island(store.services());
    island.checkMoment();
    ASSERT_NE(island.islandHost(), nullptr);

    // Taken down by another caller (the join hot key) while the same moment stays due.
    island.hideIsland();
    island.checkMoment();
    EXPECT_EQ(island.island(), nullptr);

    store.events = { callAt(store.now + 45) };
    store.events[0].id = QStringLiteral("c2");
    island.checkMoment();
    ASSERT_NE(island.islandHost(), nullptr);
    auto* view = qobject_cast<IslandView*>(island.islandHost()->view());
    QTest::mouseClick(view->removeButton(), Qt::LeftButton);
    EXPECT_EQ(store.putOff, QSet<QString> { QStringLiteral("c2") });
    // Unlike joining, removing asks for neither a join nor a refresh.
    EXPECT_TRUE(store.calls.isEmpty());
    EXPECT_EQ(island.island(), nullptr);
}

TEST(IslandController, AWarningThenTheLeaveTimeEachGetAPanelAndRemovingTheWarningKeepsTheLeaveTime)
{
    FakeStore store;
    // Twenty minutes' drive and five early: leave 25 minutes before, warned 10 minutes before that.
    store.trip = Travel::Trip::known(20, Travel::Mode());
    CalEvent dentist;
    dentist.id = QStringLiteral("d1");
    dentist.title = QStringLiteral("Dentist");
    // The start is at 10:28, so leaving is due at 10:03 and the warning from 9:53; the store's
    // 9:58 falls between them.
    dentist.start = store.now + 1800;
    dentist.end = dentist.start + 1800;
    dentist.location = QStringLiteral("Torstrasse 12, Berlin");
    store.events = { dentist };
    const Date start = store.now;

    IslandController island(store.services());
    island.checkMoment();
    ASSERT_TRUE(island.moment());
    EXPECT_EQ(island.moment()->kind, Moment::Kind::warn);
    // The old panel may be deleted at once or later. The guarded pointer turns null in the first
    // case, and the check below accepts either.
    const QPointer<FloatingPanel> warned = island.island();
    // Six minutes on it is 10:04, a minute past the leave time.
    store.now = start + 360;
    island.checkMoment();
    EXPECT_EQ(island.moment()->kind, Moment::Kind::leave);
    EXPECT_FALSE(warned && warned->isVisible());
    ASSERT_NE(island.island(), nullptr);
    EXPECT_EQ(store.chimes, 2);

    // A fresh controller remembers no earlier moment and nothing has been put off yet, so going
    // back to the start time shows the warning again.
    IslandController again(store.services());
    store.now = start;
    again.checkMoment();
    ASSERT_NE(again.islandHost(), nullptr);
    auto* view = qobject_cast<IslandView*>(again.islandHost()->view());
    QTest::mouseClick(view->removeButton(), Qt::LeftButton);
    // The suffix keeps the warning apart from the leave time. With plain d1 here, the check at
    // 10:04 would find the leave moment put off too.
    EXPECT_EQ(store.putOff, QSet<QString> { QStringLiteral("d1#warn") });
    again.checkMoment();
    EXPECT_EQ(again.island(), nullptr);
    store.now = start + 360;
    again.checkMoment();
    ASSERT_NE(again.island(), nullptr);
    EXPECT_EQ(again.moment()->kind, Moment::Kind::leave);
}

TEST(IslandController, DoneKeysAndSameness)
{
    CalEvent e = callAt(Date(0));
    EXPECT_EQ(IslandController::doneKey(Moment { Moment::Kind::warn, e, std::nullopt }), QStringLiteral("c1#warn"));
    EXPECT_EQ(IslandController::doneKey(Moment { Moment::Kind::leave, e, std::nullopt }), QStringLiteral("c1"));
    Moment warn { Moment::Kind::warn, e, std::nullopt };
    Moment leave { Moment::Kind::leave, e, std::nullopt };
    // The same event and kind with a new title count as the same moment, so a renamed event does
    // not pass for a new one.
    Moment later = warn;
    later.event.title = QStringLiteral("Renamed");
    EXPECT_FALSE(IslandController::same(warn, leave));
    EXPECT_TRUE(IslandController::same(warn, later));
}

} // namespace
