// The week window on the screen the test runs on: the screens are set by the test's
// environment (small ones, and scaled ones), and the window meets each as it comes.
#include "live_week_fixture.h"

#include "almanac/year_page.h"
#include "ui/window_frame.h"
#include "week/week_mode.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class WeekWindowScreenTest : public WeekWindowTest {
protected:
    static QRect area() { return QGuiApplication::primaryScreen()->availableGeometry(); }

    // The window and its frame lie on the screen, as large as it allows up to the preferred size,
    // and no smaller than the minimum where the screen has room for it.
    static void expectOnScreen(const WeekWindow& w, const char* which)
    {
        SCOPED_TRACE(which);
        const QRect frame = w.frameGeometry();
        EXPECT_TRUE(area().contains(frame)) << frame.x() << ',' << frame.y() << ' ' << frame.width() << 'x'
                                           << frame.height() << " on " << area().width() << 'x' << area().height();
        EXPECT_LE(w.width(), WeekWindow::contentSize.width());
        EXPECT_LE(w.height(), WeekWindow::contentSize.height());
        EXPECT_EQ(area().size().expandedTo(w.minimumSize()), area().size()) << "the minimum fits the screen";
        if (area().width() >= 800 && area().height() >= 600) {
            EXPECT_EQ(w.minimumSize(), WeekWindow::minimumContent);
        }
    }
};

TEST_F(WeekWindowScreenTest, TheFirstFrameFitsTheScreen)
{
    WeekWindow& w = open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    expectOnScreen(w, "first frame");
    if (area().width() >= 1300) {
        EXPECT_EQ(w.width(), WeekWindow::contentSize.width()) << "a wide enough screen takes the preferred width";
    }
}

TEST_F(WeekWindowScreenTest, AKeptFrameThatNoLongerFitsIsFittedAgain)
{
    // Kept on a larger screen, and partly off this one.
    WindowFrame::save(defaults, WeekWindow::frameKey, QRect(200, 100, 1240, 800));
    WeekWindow& w = open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    expectOnScreen(w, "kept frame");
}

TEST_F(WeekWindowScreenTest, AKeptFrameThatFitsStaysWhereItWas)
{
    if (area().width() < 1000 || area().height() < 600)
        GTEST_SKIP() << "no room for a frame beside the minimum";
    const QRect kept(area().topLeft() + QPoint(10, 40), QSize(800, area().height() - 50));
    WindowFrame::save(defaults, WeekWindow::frameKey, kept);
    EXPECT_EQ(open().geometry(), kept);
}

// On a short screen, a scaled one above all, the year page keeps its rows apart and scrolls
// rather than drawing its day numbers over each other, and the window still fits the screen.
TEST_F(WeekWindowScreenTest, TheYearPageKeepsItsRowsApartAndTheWindowFitsItsScreen)
{
    WeekWindow& w = open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.model().setMode(WeekMode::year);
    ASSERT_TRUE(waitFor([&] { return w.currentPage() && w.currentPage()->yearPage(); }));
    const YearPage& year = *w.currentPage()->yearPage();
    ASSERT_TRUE(waitFor([&] { return year.isVisible(); }));
    EXPECT_GE(year.layout().cellHeight(), 15.0) << year.width() << 'x' << year.height();
    expectOnScreen(w, "year page");
}

} // namespace
