/*
 * Runs the widget window against a clock the test sets by hand and a list that collects the links
 * it opens. Snapshots are written to the file the window reads, so the tests cover the path from
 * file to face to click. They also check when the window moves on: as a timer fires, as the file
 * is replaced and as the reload date passes. The snapshot file is shared by the tests, so it is
 * removed around each one.
 */
#include "widget/extension/widget_window.h"

#include "support/fake_desktop.h"
#include "widget_items.h"

#include <QFile>
#include <QSaveFile>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace WidgetItems;

namespace {

struct Clock {
    Date now = at(9, 0);
};

// Both arguments are captured by reference and must outlive the window, so tests declare them
// first. Later changes to `clock.now` reach the window without any further call.
WidgetWindow::Services services(Clock& clock, QStringList& opened)
{
    WidgetWindow::Services made;
    made.clock = [&clock] { return clock.now; };
    made.open = [&opened](const QString& link) { opened.append(link); };
    return made;
}

// The mark found belongs to the drawing, so the drawing is kept in a static. The next call
// replaces it, and a pointer from an earlier call must not be used after that. Null means the face
// has no pill.
const WidgetDrawing::Mark* capsule(const WidgetWindow& window)
{
    static WidgetDrawing kept;
    kept = window.face().body();
    return kept.find(QStringLiteral("capsule"));
}

// Marks are measured from the face's corner, which lies inside the window by the padding on both
// axes.
QPoint inWindow(const QRectF& faceArea)
{
    return (faceArea.center() + QPointF(WidgetSizes::padding, WidgetSizes::padding)).toPoint();
}

class WidgetWindowTest : public ::testing::Test {
protected:
    // Removed beforehand as well, so that a file left by an interrupted run cannot fill the first
    // face.
    void SetUp() override { QFile::remove(WidgetSnapshot::filePath()); }
    void TearDown() override { QFile::remove(WidgetSnapshot::filePath()); }
};

} // namespace

TEST_F(WidgetWindowTest, WithoutAFileItShowsTheEmptyFaceAndOpensTheWeek)
{
    Clock clock;
    QStringList opened;
    WidgetWindow window(WidgetSize::small, services(clock, opened));
    window.show();
    EXPECT_EQ(window.size(), QSize(170, 170));
    EXPECT_FALSE(window.face().snap);
    EXPECT_EQ(window.timeline().entries.size(), 73);
    QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(85, 85));
    EXPECT_EQ(opened, QStringList({"kelvoy://week"}));
}

TEST_F(WidgetWindowTest, ByItselfItOpensItsLinksThroughTheDesktopOpener)
{
    FakeDesktop desktop;
    Clock clock;
    // `open` stays unset, which makes the window fall back to the desktop's opener, recorded here
    // by FakeDesktop.
    WidgetWindow::Services plain;
    plain.clock = [&clock] { return clock.now; };
    WidgetWindow window(WidgetSize::small, std::move(plain));
    window.show();
    QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(85, 85));
    EXPECT_EQ(desktop.opened, QList<QUrl>({QUrl("kelvoy://week")}));
}

TEST_F(WidgetWindowTest, ASnapshotReplacedByRenameRedrawsIt)
{
    Clock clock;
    QStringList opened;
    snapshot({item("a:first", at(10, 0), 30)}).write();
    WidgetWindow window(WidgetSize::medium, services(clock, opened));
    window.show();
    ASSERT_TRUE(window.face().snap);
    EXPECT_EQ(window.face().snap->items.first().id, "a:first");
    EXPECT_FALSE(capsule(window));

    // The writer replaces the file whole, by rename.
    QSignalSpy rebuilt(&window, &WidgetWindow::rebuilt);
    snapshot({call("a:call/2", at(9, 10), 30)}).write();
    ASSERT_TRUE(rebuilt.wait(5000));
    EXPECT_EQ(window.face().snap->items.first().id, "a:call/2");
    const auto* pill = capsule(window);
    ASSERT_TRUE(pill);
    QTest::mouseClick(&window, Qt::LeftButton, {}, inWindow(pill->bounds));
    // The id is percent-encoded in the query: ":" becomes %3A and "/" becomes %2F.
    EXPECT_EQ(opened, QStringList({"kelvoy://join?id=a%3Acall%2F2"}));

    // And again: the watch outlives each replacement.
    rebuilt.clear();
    snapshot({}).write();
    ASSERT_TRUE(rebuilt.wait(5000));
    // An empty snapshot is still a snapshot, unlike a missing file, which leaves `snap` unset.
    EXPECT_TRUE(window.face().snap->items.isEmpty());
}

TEST_F(WidgetWindowTest, ALateTimerPicksByTheClock)
{
    Clock clock;
    clock.now = at(9, 0, 59) + 0.9; // the next entry is a tenth of a second away
    QStringList opened;
    snapshot({item("a:next", at(10, 0), 30)}).write();
    WidgetWindow window(WidgetSize::large, services(clock, opened));
    EXPECT_EQ(window.face().now, clock.now);
    // An hour after the next full minute: 9:01 gives 10:01.
    EXPECT_EQ(window.timeline().reload, at(10, 1));
    // The machine slept through half an hour before the timer fired.
    clock.now = at(9, 30, 5);
    // The face takes the latest entry that is due, 9:30, not the 9:01 entry the timer was set for.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.face().now == at(9, 30); }, 2000));
}

TEST_F(WidgetWindowTest, PastTheReloadDateItReadsAgain)
{
    Clock clock;
    clock.now = at(9, 0, 59) + 0.9;
    QStringList opened;
    snapshot({item("a:next", at(10, 0), 30)}).write();
    WidgetWindow window(WidgetSize::large, services(clock, opened));
    QSignalSpy rebuilt(&window, &WidgetWindow::rebuilt);
    // Five seconds past the reload date of 10:01, so the old entries no longer serve when the
    // timer fires.
    clock.now = at(10, 1, 5);
    ASSERT_TRUE(rebuilt.wait(2000));
    EXPECT_EQ(window.timeline().reload, at(11, 2));
    // A fresh timeline starts at the exact time of reading, not at a full minute.
    EXPECT_EQ(window.face().now, at(10, 1, 5));
}
