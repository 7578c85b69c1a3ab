/*
 * Drives SlideHost with scroll steps and direct calls and checks which page is current, how far
 * the pages have moved, which ones are built and what window heights are asked for. A gesture
 * moves the pages until its release, which starts a slide; the index changes when that slide
 * lands. land jumps to the slide's end and settle runs the deferred building of neighbours, so a
 * test calls them before it looks at the result. While a gesture or a slide is under way, reset
 * changes nothing.
 */
#include "panel/slide_host.h"
#include "support/artifacts.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QVariantAnimation>
#include <QWheelEvent>

#include <vector>

namespace {

using Scroll = SlideHost::Scroll;

constexpr int width = 400; // 18 % of it is exactly 72 points

// The braces fill Scroll by position, here and in the three helpers below, so they depend on the
// order of its members; notches is left at its default.
Scroll began(qreal dx, qreal dy = 0)
{
    return { true, false, false, false, true, dx, dy };
}
Scroll step(qreal dx, qreal dy = 0)
{
    return { false, false, false, false, true, dx, dy };
}
Scroll ended()
{
    return { false, true, false, false, true, 0, 0 };
}
Scroll momentum()
{
    return { false, false, true, false, true, 0, -4 };
}

// A shown host over numbered pages that counts how often each page is built, with heights
// that differ by page so the window's height can be followed.
struct Pager {
    QMap<int, int> made;
    QList<qreal> heightsAsked;
    QList<double> secondsAsked;
    QList<int> changes;
    // The host builds page 0 while it is constructed, so made must be declared before it; and this
    // is captured, so a Pager must stay where it was built.
    SlideHost host { [this](int k) {
        ++made[k];
        auto* page = new QLabel(QStringLiteral("Page %1").arg(k));
        page->setAlignment(Qt::AlignCenter);
        page->setAutoFillBackground(true);
        // The 5 keeps the hue from going below zero for pages down to -5: page -1 gets 160 and
        // page 0 gets 200.
        page->setPalette(QPalette(QColor::fromHsv((k + 5) * 40 % 360, 90, 250)));
        return page;
    } };

    Pager()
    {
        host.heightFor = [](int k) { return 200.0 + 20 * k; };
        host.resizeWindow = [this](qreal height, double seconds, const std::optional<QEasingCurve>&) {
            heightsAsked.append(height);
            secondsAsked.append(seconds);
        };
        host.didChange = [this](int k) { changes.append(k); };
        host.resize(width, 240);
        host.show();
        settle();
    }
    // Runs the deferred neighbour building: the current page's first paint on one turn of the
    // event loop, its neighbours on the next.
    static void settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    QVariantAnimation& slide() { return *host.findChild<QVariantAnimation*>(QStringLiteral("slide")); }
    // Lets a running slide arrive at once, as its last frame would.
    void land()
    {
        // Setting the time to the duration ends the animation as if it had run out. A stopped
        // slide is left alone, so land can also follow a gesture that started none.
        if (slide().state() == QAbstractAnimation::Running)
            slide().setCurrentTime(slide().duration());
        settle();
    }
    void feed(const std::vector<Scroll>& steps)
    {
        for (const Scroll& s : steps)
            host.track(s);
    }
};

// The whole way is first + count × each, plus last if given: drag(-6, 11, -6) goes 72 points to
// the left. The host judges a release by this total and by the final step, which is why last can
// be set alone.
std::vector<Scroll> drag(qreal first, int count, qreal each, std::optional<qreal> last = std::nullopt)
{
    std::vector<Scroll> steps { began(first) };
    for (int i = 0; i < count; ++i)
        steps.push_back(step(each));
    if (last)
        steps.push_back(step(*last));
    steps.push_back(ended());
    return steps;
}

// Notes whether a widget has had a paint event.
class PaintSeen final : public QObject {
public:
    bool seen = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        seen = seen || event->type() == QEvent::Paint;
        return false;
    }
};

TEST(SlideHost, BuildsPageZeroAtOnceAndItsNeighboursAfterItsFirstPaint)
{
    int made = 0;
    PaintSeen pageZero;
    bool paintedFirst = false;
    SlideHost host([&](int k) {
        auto* page = new QWidget;
        if (k == 0)
            page->installEventFilter(&pageZero);
        else
            paintedFirst = pageZero.seen;
        ++made;
        return page;
    });
    EXPECT_EQ(made, 1) << "page 0 before any callback is set";
    host.canGo = [](int k) { return k >= 0; };
    host.resize(width, 200);
    QCoreApplication::processEvents();
    EXPECT_EQ(host.builtPages(), QList<int>({ 0 })) << "none while page 0 is not shown";
    host.show();
    EXPECT_EQ(host.builtPages(), QList<int>({ 0 }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return host.builtPages() == QList<int>({ 0, 1 }); }));
    EXPECT_TRUE(paintedFirst) << "page 0 showed before its neighbour was built";
}

TEST(SlideHost, DecidesTurnsFromTheGesture)
{
    struct Row {
        const char* name;
        std::vector<Scroll> steps;
        bool nextExists;
        int landsOn;
        qreal draggedTo; // the pages' place before the release
    };
    // 18 % of 400 is 72, and the release must be past it: -6 - 66 = -72 springs back, another half
    // point turns. Below that, the last step decides: 6 + 12 + 7 = 25 points ending in a 7 turn
    // the page, but a 7 against the drag sends it back. Where no page exists the pages move 0.22
    // of the way, so 100 points show as 22.
    const Row rows[] = {
        { "down two, sideways one: vertical throughout", { began(-1, 2), step(-30), step(-60), ended() }, true, 0, 0 },
        { "exactly 18 % in slow steps springs back", drag(-6, 11, -6), true, 0, -72 },
        { "just past 18 % turns", drag(-6, 11, -6, -0.5), true, 1, -72.5 },
        { "25 points ending in a 7-point step turns", drag(-6, 2, -6, -7), true, 1, -25 },
        { "a flick whose last step turns back springs back", drag(-10, 2, -10, 7), true, 0, -23 },
        { "fingers moving right bring the page before", drag(6, 14, 6), true, -1, 90 },
        { "no page there: a rubber band, then back", drag(-10, 9, -10), false, 0, -100 * 0.22 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Pager pager;
        pager.host.canGo = [&](int k) { return k <= 0 || row.nextExists; };
        std::vector<Scroll> steps = row.steps;
        // The release is held back so the offset can be read while the fingers are still down.
        const Scroll release = steps.back();
        steps.pop_back();
        pager.feed(steps);
        EXPECT_DOUBLE_EQ(pager.host.offset(), row.draggedTo);
        EXPECT_DOUBLE_EQ(pager.host.shownOffset(), row.draggedTo);
        pager.host.track(release);
        pager.land();
        EXPECT_EQ(pager.host.index(), row.landsOn);
        EXPECT_EQ(pager.host.offset(), 0);
        EXPECT_EQ(pager.host.shownOffset(), 0);
        EXPECT_FALSE(pager.host.isBusy());
        EXPECT_EQ(pager.changes, row.landsOn == 0 ? QList<int>() : QList<int>({ row.landsOn }));
    }
}

TEST(SlideHost, DragsWithoutBuildingOrPlacingPagesAfterTheFirstStep)
{
    Pager pager;
    pager.host.canGo = [](int k) { return k == 0 || k == 1; };
    // The constructor built its neighbours before canGo was set; resetting builds them under the
    // new rule, and the counts are cleared after that to hold only what the drag causes.
    pager.host.reset(0);
    Pager::settle();
    pager.made.clear();
    pager.heightsAsked.clear();
    pager.feed({ began(-40), step(-60) });
    QWidget* next = pager.host.pageView(1);
    ASSERT_NE(next, nullptr);
    const QRect resting = next->geometry();
    pager.feed({ step(-100) });
    keepPicture(pager.host, QStringLiteral("panel"), QStringLiteral("slide-host-dragged"));
    // The steps add up to -1200 and are held at -400, one page. Along the way -40, -100, -200 and
    // -400 are 0.1, 0.25, 0.5 and 1 of the width, which of a 20-point difference gives 2, 5, 10
    // and 20.
    pager.feed({ step(-1000) });
    EXPECT_EQ(pager.made, (QMap<int, int> {})) << "the neighbour was built before the drag";
    EXPECT_EQ(next->geometry(), resting);
    EXPECT_DOUBLE_EQ(pager.host.offset(), -width) << "the pages follow no further than one page";
    // Heights 200 and 220: the window's height follows the share of the way.
    EXPECT_EQ(pager.heightsAsked, QList<qreal>({ 202, 205, 210, 220 }));
    EXPECT_EQ(pager.secondsAsked, QList<double>({ 0, 0, 0, 0 }));
}

TEST(SlideHost, TurnsTakeTimeByTheDistanceLeft)
{
    Pager fromRest;
    fromRest.host.go(1);
    EXPECT_EQ(fromRest.slide().duration(), 360);
    EXPECT_EQ(fromRest.heightsAsked.last(), 220);
    EXPECT_EQ(fromRest.secondsAsked.last(), 0.36);
    EXPECT_TRUE(fromRest.host.isBusy());

    // The drag covers 10 + 190 = 200 of 400 points, so half the way is left: 0.5 × 0.36 s = 0.18
    // s, below the floor. The index stays 0 until the slide lands.
    Pager halfWay;
    halfWay.feed(drag(-10, 19, -10));
    EXPECT_EQ(halfWay.host.index(), 0);
    EXPECT_EQ(halfWay.slide().duration(), 200) << "0.18 s is raised to 0.2 s";
    EXPECT_EQ(halfWay.slide().easingCurve(), SlideHost::landing());
    halfWay.land();
    EXPECT_EQ(halfWay.host.index(), 1);
}

TEST(SlideHost, IgnoresATurnToTheCurrentPageOrDuringATurn)
{
    Pager pager;
    pager.host.go(0);
    EXPECT_FALSE(pager.host.isBusy());
    pager.host.go(1);
    // This call and the two after it find a turn under way and must change nothing: the slide
    // still ends one page to the left, and a single change is reported at the end.
    pager.host.go(-1);
    pager.host.reset(5);
    pager.host.refit();
    EXPECT_EQ(pager.slide().endValue().toReal(), -width);
    EXPECT_FALSE(pager.host.track(began(-10)));
    pager.land();
    EXPECT_EQ(pager.host.index(), 1);
    EXPECT_EQ(pager.changes, QList<int>({ 1 }));
}

TEST(SlideHost, SlidesAFarPageInBesideTheCurrentOneAndKeepsTheOneBetween)
{
    Pager pager;
    ASSERT_EQ(pager.host.builtPages(), QList<int>({ -1, 0, 1 }));
    // Page 2 isn't built for the turn, hence four pages: -1, 0, 1 and 3. Page 3 waits one width
    // away and not three; landing then drops the far ones and builds 2 and 4 around it.
    pager.host.go(3);
    QWidget* far = pager.host.pageView(3);
    ASSERT_NE(far, nullptr);
    EXPECT_EQ(far->mapTo(&pager.host, QPoint()).x(), width) << "right beside the current page";
    EXPECT_EQ(pager.host.builtPages().size(), 4);
    pager.host.resize(width, 300); // the window grows with the turn
    EXPECT_EQ(far->mapTo(&pager.host, QPoint()).x(), width);
    pager.land();
    EXPECT_EQ(pager.host.index(), 3);
    EXPECT_EQ(far->mapTo(&pager.host, QPoint()).x(), 0);
    EXPECT_EQ(pager.host.builtPages(), QList<int>({ 2, 3, 4 }));
    EXPECT_EQ(pager.made.value(2), 1);

    Pager near;
    QWidget* between = near.host.pageView(1);
    near.host.go(2);
    near.land();
    EXPECT_EQ(near.host.builtPages(), QList<int>({ 1, 2, 3 }));
    EXPECT_EQ(near.host.pageView(1), between) << "the page between stays as a neighbour";
    EXPECT_EQ(between->mapTo(&near.host, QPoint()).x(), -width);
}

TEST(SlideHost, SwallowsMomentumOnlyAfterASidewaysGesture)
{
    Pager pager;
    // With no page on either side the drag springs back, yet it was sideways, so the momentum
    // after it is swallowed. The vertical gesture that follows clears this.
    pager.host.canGo = [](int k) { return k == 0; };
    pager.feed(drag(-10, 3, -10));
    EXPECT_TRUE(pager.host.track(momentum()));
    pager.land();
    pager.feed({ began(0, 8), step(0, 8), ended() });
    EXPECT_FALSE(pager.host.track(momentum()));
}

TEST(SlideHost, HandsTheDragToAnOwnerThatSlidesItself)
{
    Pager pager;
    QList<qreal> slid;
    QList<qreal> ends;
    pager.host.slides = [] { return true; };
    pager.host.slid = [&](qreal total) { slid.append(total); };
    pager.host.slidEnd = [&](qreal last) { ends.append(last); };
    // slid gets the running total, -5 and then -12, with the still step repeating it; slidEnd gets
    // -7, the last step that moved, not the zero after it.
    pager.feed({ began(-5), step(-7), step(0), ended() });
    EXPECT_EQ(slid, QList<qreal>({ -5, -12, -12 }));
    EXPECT_EQ(ends, QList<qreal>({ -7 }));
    EXPECT_EQ(pager.host.offset(), 0);
    pager.host.reset(0);
    Pager::settle();
    EXPECT_EQ(pager.host.builtPages(), QList<int>({ 0 })) << "no neighbours while the owner slides";
}

TEST(SlideHost, BuildsNeighboursOnlyWhileItsWindowIsActiveWhenAsked)
{
    QWidget window;
    window.resize(width, 240);
    SlideHost* host = new SlideHost([](int) { return new QWidget; }, &window);
    host->neighborsOnlyWhileKey = true;
    host->resize(width, 240);
    window.show();
    Pager::settle();
    QApplication::setActiveWindow(nullptr); // the offscreen platform activates a window it shows
    Pager::settle();
    EXPECT_EQ(host->builtPages(), QList<int>({ 0 }));
    QApplication::setActiveWindow(&window);
    Pager::settle();
    EXPECT_EQ(host->builtPages(), QList<int>({ -1, 0, 1 }));
    QApplication::setActiveWindow(nullptr);
    Pager::settle();
    EXPECT_EQ(host->builtPages(), QList<int>({ 0 }));
}

// A page that counts the wheel events that reach it.
class WheelCounter final : public QWidget {
public:
    int wheels = 0;

protected:
    void wheelEvent(QWheelEvent* event) override
    {
        ++wheels;
        event->accept();
    }
};

TEST(SlideHost, LetsAMouseWheelThroughToThePage)
{
    QWidget window;
    window.resize(width, 240);
    WheelCounter* first = nullptr;
    auto* host = new SlideHost(
        [&](int k) {
            auto* page = new WheelCounter;
            if (k == 0)
                first = page;
            return page;
        },
        &window);
    host->resize(width, 240);
    window.show();
    // The handle is there once the window has been shown. Events are sent to it and not to the
    // page, so they take the way of real input and the host can claim them first.
    ASSERT_NE(window.windowHandle(), nullptr);
    const QPointF at(100, 100);
    QWheelEvent wheel(at, window.mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(window.windowHandle(), &wheel);
    EXPECT_EQ(first->wheels, 1);
    EXPECT_FALSE(host->isTracking());

    // Sideways, the mouse turns the page instead.
    QWheelEvent sideways(at, window.mapToGlobal(at), QPoint(), QPoint(-120, 0), Qt::NoButton, Qt::NoModifier,
                         Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(window.windowHandle(), &sideways);
    EXPECT_EQ(first->wheels, 1);
    EXPECT_TRUE(host->isBusy());
}

TEST(SlideHost, AMouseNotchTurnsOnePageOrStepsAnOwnerThatSlides)
{
    Pager pager;
    Scroll notch;
    notch.inside = true;
    notch.notches = 1;
    EXPECT_TRUE(pager.host.track(notch));
    pager.land();
    EXPECT_EQ(pager.host.index(), 1);
    notch.notches = -1;
    EXPECT_TRUE(pager.host.track(notch));
    pager.land();
    EXPECT_EQ(pager.host.index(), 0);
    EXPECT_EQ(pager.changes, QList<int>({ 1, 0 }));

    notch.inside = false;
    EXPECT_FALSE(pager.host.track(notch)) << "a wheel outside the pages is not the host's";
    // The open gesture blocks the notch until ended() arrives. Its 10 points are too few to turn,
    // so page 0 is still current at the end.
    pager.feed({ began(-10) });
    notch.inside = true;
    EXPECT_FALSE(pager.host.track(notch)) << "the fingers are at work";
    pager.feed({ ended() });
    pager.land();

    QList<int> steps;
    pager.host.slides = [] { return true; };
    pager.host.slidSteps = [&](int days) { steps.append(days); };
    notch.notches = 2;
    EXPECT_TRUE(pager.host.track(notch));
    EXPECT_EQ(steps, QList<int>({ 2 }));
    EXPECT_EQ(pager.host.index(), 0);
}

TEST(SlideHost, RefitsAndResetsOnlyAtRest)
{
    Pager pager;
    pager.host.refit();
    EXPECT_EQ(pager.heightsAsked.last(), 200);
    EXPECT_EQ(pager.secondsAsked.last(), 0.2);
    pager.host.track(began(-10));
    pager.host.reset(4);
    EXPECT_EQ(pager.host.index(), 0);
    pager.host.track(ended());
    pager.land();
    pager.host.reset(4);
    // No event loop turn comes between reset and this check, so page 4 stands alone, before any
    // neighbours are built.
    EXPECT_EQ(pager.host.builtPages(), QList<int>({ 4 }));
    EXPECT_EQ(pager.changes.last(), 4);
    EXPECT_EQ(pager.made.value(4), 1);
}

} // namespace
