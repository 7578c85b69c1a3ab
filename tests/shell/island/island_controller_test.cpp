/*
 * Drives the island controller against a fake store and checks which panel is up, what it asks of
 * the store and how often it chimes. A test sets the store's clock and events, then calls
 * checkMoment(), which reads them afresh and shows, refits or hides the panel. Button clicks
 * travel the other way, from the view through the controller into the store's recorded calls and
 * put-off keys. Time is a plain field, so no test has to wait for a real clock.
 */
#include "shell/island/island_controller.h"

#include "base/day_calendar.h"
#include "base/defaults.h"
#include "shell/island/island_hosting_view.h"
#include "shell/island/island_view.h"
#include "support/event_builder.h"
#include "ui/floating_panel.h"
#include "ui/glyph_button.h"
#include "ui/pill_button.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTest>

namespace {

// A store in miniature: the island's services over plain fields, recording what it is asked.
struct FakeStore final : IslandController::Services {
    // Must stay declared before settings, whose initializer asks it for a path; members are built
    // in declaration order.
    QTemporaryDir dir;
    Defaults settings { dir.filePath(QStringLiteral("defaults.json")) };
    Date moment = DayCalendar::current().date(2026, 3, 10, 9, 58, 0);
    QList<CalEvent> upcoming;
    QSet<QString> putOffKeys;
    QSet<QString> joinedIds;
    Travel::Trip travel;
    QStringList calls;
    int chimes = 0;

    Date now() const override { return moment; }
    QList<CalEvent> events(Date) const override { return upcoming; }
    Rhythm rhythm() const override { return Rhythm(); }
    QSet<QString> putOff() const override { return putOffKeys; }
    QSet<QString> joined() const override { return joinedIds; }
    Travel::Trip trip(const CalEvent&, Date) const override { return travel; }
    std::optional<int> estimateMinutes(const CalEvent&) const override { return std::nullopt; }
    void join(const CalEvent& e) override { calls << QStringLiteral("join ") + e->id; }
    void openDirections(const QString& place, Travel::Mode) override { calls << QStringLiteral("directions ") + place; }
    // Writes to the same set that putOff() returns, so the next checkMoment() sees the key. It
    // adds nothing to calls, which lets tests check the two separately.
    void putOffInsert(const QString& key) override { putOffKeys.insert(key); }
    void refreshSurfaces() override { calls << QStringLiteral("refresh"); }
    bool chime() const override { return true; }
    void playChime() override { ++chimes; }
    bool reduceMotion() const override { return false; }
    const Defaults& defaults() const override { return settings; }
};

// Builds a half-hour call (1800 seconds) with the fixed id c1, so two calls made here count as the
// same event unless the id is changed.
CalEvent callAt(Date start)
{
    return EventBuilder(QStringLiteral("c1"))
        .titled(QStringLiteral("Design sync"))
        .lasting(start, 1800)
        .in(QStringLiteral("work"))
        .call()
        .with(CalEvent::Person{QStringLiteral("Ada"), std::nullopt, false, std::nullopt});
}

TEST(IslandController, ShowsRefitsAndHidesAsTheDueMomentChanges)
{
    FakeStore store;
    IslandController island(store);
    island.checkMoment();
    EXPECT_EQ(island.island(), nullptr);

    // The call starts at 09:58:45, 45 seconds after the store's clock, which is near enough to be
    // due.
    store.upcoming = { callAt(store.moment + 45) };
    island.checkMoment();
    ASSERT_NE(island.island(), nullptr);
    // Asserted rather than expected, because the next line dereferences the optional.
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
    // The clock is now 09:59:00, 15 seconds past the start, and the call is still the due moment.
    store.moment = store.moment + 60;
    island.checkMoment();
    EXPECT_EQ(island.island(), shown);
    EXPECT_EQ(store.chimes, 1);

    store.upcoming.clear();
    island.checkMoment();
    EXPECT_EQ(island.island(), nullptr);
    EXPECT_FALSE(island.moment());
}

TEST(IslandController, JoiningPutsTheCallOffAndRefreshes)
{
    FakeStore store;
    store.upcoming = { callAt(store.moment + 45) };
    // Declared after the store it works on, so it is destroyed first.
    IslandController island(store);
    island.checkMoment();
    ASSERT_NE(island.islandHost(), nullptr);
    auto* view = qobject_cast<IslandView*>(island.islandHost()->view());
    ASSERT_NE(view, nullptr);
    QTest::mouseClick(view->actionButton(), Qt::LeftButton);
    // The list compares in order: the join has to come before the refresh.
    EXPECT_EQ(store.calls, (QStringList { QStringLiteral("join c1"), QStringLiteral("refresh") }));
    EXPECT_EQ(store.putOffKeys, QSet<QString> { QStringLiteral("c1") });
    // The click alone takes the panel down; no further checkMoment() is needed.
    EXPECT_EQ(island.island(), nullptr);
}

TEST(IslandController, RemovingPutsItOffWithoutARefreshAndAHiddenMomentStaysHidden)
{
    FakeStore store;
    store.upcoming = { callAt(store.moment + 45) };
    IslandController island(store);
    island.checkMoment();
    ASSERT_NE(island.islandHost(), nullptr);

    // Taken down by another caller (the join hot key) while the same moment stays due.
    island.hideIsland();
    island.checkMoment();
    EXPECT_EQ(island.island(), nullptr);

    store.upcoming = { callAt(store.moment + 45) };
    // A new id makes this a different moment, so the earlier hiding no longer holds it back.
    store.upcoming[0].edit().id = QStringLiteral("c2");
    island.checkMoment();
    ASSERT_NE(island.islandHost(), nullptr);
    auto* view = qobject_cast<IslandView*>(island.islandHost()->view());
    QTest::mouseClick(view->removeButton(), Qt::LeftButton);
    // Only c2 is here, which also shows that hiding c1 stored no key for it.
    EXPECT_EQ(store.putOffKeys, QSet<QString> { QStringLiteral("c2") });
    EXPECT_TRUE(store.calls.isEmpty());
    EXPECT_EQ(island.island(), nullptr);
}

TEST(IslandController, AWarningThenTheLeaveTimeEachGetAPanelAndRemovingTheWarningKeepsTheLeaveTime)
{
    FakeStore store;
    // Twenty minutes' drive and five early: leave 25 minutes before, warned 10 minutes before that.
    store.travel = Travel::Trip::known(20, Travel::Mode());
    CalEvent::Data dentist;
    dentist.id = QStringLiteral("d1");
    dentist.title = QStringLiteral("Dentist");
    dentist.start = store.moment + 1800;
    dentist.end = dentist.start + 1800;
    dentist.location = QStringLiteral("Torstrasse 12, Berlin");
    store.upcoming = { CalEvent(std::move(dentist)) };
    const Date start = store.moment;

    IslandController island(store);
    island.checkMoment();
    ASSERT_TRUE(island.moment());
    EXPECT_EQ(island.moment()->kind, Moment::Kind::warn);
    // A QPointer turns null if the panel is deleted, so the later check is valid whether the old
    // panel was destroyed or just hidden.
    const QPointer<FloatingPanel> warned = island.island();
    // Six minutes on it is 10:04, one minute past the time to leave.
    store.moment = start + 360;
    island.checkMoment();
    EXPECT_EQ(island.moment()->kind, Moment::Kind::leave);
    EXPECT_FALSE(warned && warned->isVisible());
    ASSERT_NE(island.island(), nullptr);
    // One chime for the warning and one for the leave time, since each is a moment of its own.
    EXPECT_EQ(store.chimes, 2);

    // A fresh controller has no memory of moments already shown, so with the clock set back the
    // warning appears again from the same store.
    IslandController again(store);
    store.moment = start;
    again.checkMoment();
    ASSERT_NE(again.islandHost(), nullptr);
    auto* view = qobject_cast<IslandView*>(again.islandHost()->view());
    QTest::mouseClick(view->removeButton(), Qt::LeftButton);
    // The suffix keeps the warning's key apart from the plain d1 of the leave time, so removing
    // one does not silence the other.
    EXPECT_EQ(store.putOffKeys, QSet<QString> { QStringLiteral("d1#warn") });
    again.checkMoment();
    EXPECT_EQ(again.island(), nullptr);
    store.moment = start + 360;
    again.checkMoment();
    ASSERT_NE(again.island(), nullptr);
    EXPECT_EQ(again.moment()->kind, Moment::Kind::leave);
}

// Pins the two rules the other tests lean on: a warning's key carries a suffix while a leave
// time's is the bare event id, and sameness depends on the kind but not on the title. An event
// renamed while its panel is up therefore remains the same moment.
TEST(IslandController, DoneKeysAndSameness)
{
    CalEvent e = callAt(Date(0));
    EXPECT_EQ(IslandController::doneKey(Moment { Moment::Kind::warn, e, std::nullopt }), QStringLiteral("c1#warn"));
    EXPECT_EQ(IslandController::doneKey(Moment { Moment::Kind::leave, e, std::nullopt }), QStringLiteral("c1"));
    Moment warn { Moment::Kind::warn, e, std::nullopt };
    Moment leave { Moment::Kind::leave, e, std::nullopt };
    Moment later = warn;
    later.event.edit().title = QStringLiteral("Renamed");
    EXPECT_FALSE(IslandController::same(warn, leave));
    EXPECT_TRUE(IslandController::same(warn, later));
}

} // namespace
