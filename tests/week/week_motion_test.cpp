// The week page's animations, on a hand-driven clock: with reduced motion each change is whole at
// once; with full motion it passes through the way and ends where it should.
#include "week_fixture.h"

#include "base/defaults.h"
#include "support/animation_clock.h"
#include "support/artifacts.h"
#include "ui/text_style.h"
#include "week/band_blend.h"
#include "week/day_slide.h"
#include "week/grid_gestures.h"
#include "week/rolling_text.h"
#include "week/week_grid.h"
#include "week/week_moves.h"
#include "week/week_note_view.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QPainter>

#include <functional>
#include <QScrollArea>

using namespace WeekFixture;

namespace {

// Runs a check with full motion and again with reduced motion, each on a clock of its own.
void inBothMotions(const std::function<void(bool reduced, AnimationClock& clock)>& check)
{
    for (const bool reduced : { false, true }) {
        SCOPED_TRACE(reduced ? "reduced motion" : "full motion");
        // Lives for one pass and outlasts what the check builds, so pages go before the clock that
        // drives them.
        AnimationClock clock(reduced);
        check(reduced, clock);
    }
}

// Four all-day events on Tuesday: the band needs four rows and shows two until expanded.
WeekPage::Inputs busyBand()
{
    WeekPage::Inputs in = inputs();
    for (int i = 0; i < 4; ++i)
        in.events.append(allDay(QStringLiteral("a%1").arg(i), QStringLiteral("Holiday %1").arg(i), 10, 1));
    return in;
}

int gridTop(const WeekPage& page)
{
    // Measured in the page, so it can be compared with the header's height plus the band's.
    return page.scrollArea()->geometry().top();
}

TEST(WeekMotion, TheBandEasesToItsNewHeightWhileWhatWentFadesOut)
{
    inBothMotions([&](bool reduced, AnimationClock& clock) {
        WeekPage page(busyBand(), {});
        page.resize(1240, 760);
        const double collapsed = page.bandShown();
        page.setBand(true);
        // The layout takes its new height at once; bandShown() is what trails behind, and the
        // grid's top follows that one.
        const double expanded = page.layout().bandHeight();
        ASSERT_GT(expanded, collapsed);
        if (!reduced) {
            EXPECT_EQ(page.bandShown(), collapsed) << "the way starts where the band was";
            // 90 falls inside the way and 200 more run past its end. An animation of another
            // length needs both numbers looked at again.
            clock.pass(90);
            EXPECT_GT(page.bandShown(), collapsed);
            EXPECT_LT(page.bandShown(), expanded);
            EXPECT_EQ(gridTop(page), int(std::round(WeekPage::headerHeight + page.bandShown())));
            EXPECT_TRUE(keepPicture(page, QStringLiteral("week-motion"), QStringLiteral("band-expanding")));
            clock.pass(200);
        }
        EXPECT_FALSE(page.bandBlend().running());
        EXPECT_EQ(page.bandShown(), expanded);
        EXPECT_EQ(gridTop(page), int(std::round(WeekPage::headerHeight + expanded)));

        page.setBand(false);
        if (!reduced) {
            clock.pass(90);
            EXPECT_LT(page.bandShown(), expanded);
            EXPECT_GT(page.bandShown(), collapsed);
            EXPECT_TRUE(keepPicture(page, QStringLiteral("week-motion"), QStringLiteral("band-collapsing")));
            clock.pass(200);
        }
        EXPECT_EQ(page.bandShown(), collapsed);
    });
}

// Collapsing, the bars of the rows that go fade out under the "+N" chip that takes their place.
TEST(WeekMotion, ACollapsingBandFadesWhatWentUnderTheChipThatCame)
{
    // Full motion alone, as with reduced motion there is no midway picture to compare.
    AnimationClock clock(false);
    WeekPage page(busyBand(), {});
    page.resize(1240, 760);
    page.setBand(true);
    clock.pass(300);
    page.setBand(false);
    clock.pass(90);
    ASSERT_TRUE(page.bandBlend().running());
    QAccessibleInterface* more = childNamed(QAccessible::queryAccessibleInterface(&page), QStringLiteral("+4"));
    ASSERT_TRUE(more);
    // Accessible rectangles are in screen coordinates, so the corner is mapped back into the page
    // before grabbing.
    const QRect chip(page.mapFromGlobal(more->rect().topLeft()), more->rect().size());
    const QImage midway = page.grab(chip).toImage();
    clock.pass(200);
    ASSERT_FALSE(page.bandBlend().running());
    // The same pixels midway and at rest mean that the chip is drawn whole over the bars still
    // fading beneath it.
    EXPECT_EQ(midway, page.grab(chip).toImage());
}

// Two all-day events on the Monday before a slide of one day: the strip's band has two rows, the
// week it lands on one, and the band eases down once the slide commits.
TEST(WeekMotion, ALandedSlideEasesTheBandToTheNewWeek)
{
    inBothMotions([&](bool reduced, AnimationClock& clock) {
        DaySlide slide;
        WeekPage::Inputs in = inputs();
        in.events.append(allDay(QStringLiteral("m1"), QStringLiteral("Conference"), 9, 1));
        in.events.append(allDay(QStringLiteral("m2"), QStringLiteral("Visit"), 9, 1));
        // The page is handed the slide's address, so the slide is declared first and outlives it.
        in.slide = &slide;
        WeekPage page(in, {});
        page.resize(1240, 760);
        // Does the host's part of a landing: moves the week by the days slid and gives the page
        // its inputs anew, which starts the band's ease.
        slide.commit = [&](int days) {
            in.weekStart = berlin().addingDays(in.weekStart, days);
            page.setInputs(in);
        };
        slide.follow(-100);
        // Read while the slide is open, when the band still has room for Monday's two events.
        const double strip = page.bandShown();
        slide.release(-2);
        clock.pass(400); // the settle lands the slide a day on
        ASSERT_EQ(slide.reach(), 0);
        const double landed = page.layout().bandHeight();
        ASSERT_LT(landed, strip);
        if (!reduced) {
            // The ease starts partway through the 400, so it is still running here. If the settle
            // or the ease got much shorter, this check would find it over.
            EXPECT_TRUE(page.bandBlend().running());
            EXPECT_GT(page.bandShown(), landed);
            clock.pass(300);
        }
        EXPECT_FALSE(page.bandBlend().running());
        EXPECT_EQ(page.bandShown(), landed);
    });
}

QColor pixelAt(WeekPage& page, QPointF point)
{
    // Takes the page's point as a pixel of the picture, which holds at a device pixel ratio of 1.
    return page.grab().toImage().pixelColor(point.toPoint());
}

// The centre of an event's block, in the page.
QPointF blockCentre(WeekPage& page, const QString& id)
{
    const WeekLayout& l = page.layout();
    for (int i = 0; i < l.items.size(); ++i) {
        if (l.items[i].event->id == id) {
            // From the grid's sliding layer to the grid, and from there to the page. An id without
            // a block gives 0,0.
            const QPointF inGrid = page.grid().fromContent(page.grid().itemRect(i).center());
            return page.grid().mapTo(&page, inGrid.toPoint());
        }
    }
    return {};
}

TEST(WeekMotion, ACalendarFocusFadesTheOthersInAMoment)
{
    inBothMotions([&](bool reduced, AnimationClock& clock) {
        WeekPage page(inputs(), {});
        page.resize(1240, 760);
        page.show();
        const QPointF plan = blockCentre(page, QStringLiteral("plan"));
        const QColor clear = pixelAt(page, plan);
        // Focuses the calendars of one shape; `plan` belongs to another, so its block is one that
        // fades.
        page.setKeyHover(CalendarShape::square);
        if (!reduced) {
            EXPECT_EQ(pixelAt(page, plan), clear) << "the fade starts from the look before";
            clock.pass(50);
            const QColor midway = pixelAt(page, plan);
            EXPECT_NE(midway, clear);
            EXPECT_TRUE(keepPicture(page, QStringLiteral("week-motion"), QStringLiteral("focus-fading")));
            clock.pass(150);
            // The snapshot that fades out is deleted later, and deferred deletions wait for an
            // event loop that this test doesn't run. Sending them by hand takes it off the page
            // before the last look at the pixel.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_NE(pixelAt(page, plan), midway);
        }
        const QColor faded = pixelAt(page, plan);
        EXPECT_GT(faded.lightness(), clear.lightness()) << "a faded block shows the paper through";
        EXPECT_TRUE(page.findChildren<QWidget*>(QStringLiteral("fadingSnapshot")).isEmpty());
    });
}

QImage rolled(const RollingText& text)
{
    QImage image(120, 40, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, and without a fill two equal texts could compare as
    // different.
    image.fill(Qt::white);
    QPainter painter(&image);
    // The text ends at x 110, from which the colon's place is counted back below. Tabular digits
    // are equally wide, so a rolling digit shifts none of its neighbours.
    text.drawRight(painter, TextStyle::system(20).tabular(), Qt::black, 110, 5, 100);
    return image;
}

// Whether two pictures agree between two x.
bool sameColumns(const QImage& a, const QImage& b, int from, int to)
{
    return a.copy(from, 0, to - from, a.height()) == b.copy(from, 0, to - from, b.height());
}

TEST(RollingText, RollsOnlyTheCharactersThatChange)
{
    const QImage from = rolled({ QStringLiteral("10:00"), QStringLiteral("10:00"), 1 });
    const QImage to = rolled({ QStringLiteral("10:00"), QStringLiteral("11:00"), 1 });
    const QImage start = rolled({ QStringLiteral("10:00"), QStringLiteral("11:00"), 0 });
    const QImage midway = rolled({ QStringLiteral("10:00"), QStringLiteral("11:00"), 0.5 });
    EXPECT_EQ(start, from);
    EXPECT_NE(midway, from);
    EXPECT_NE(midway, to);
    // Rounding the width up puts the cut at or just left of the colon, so ":00" lies wholly on the
    // still side. Of the hours just the second digit turns, from 0 to 1.
    const int colon = 110 - int(std::ceil(TextStyle::system(20).tabular().width(QStringLiteral(":00"))));
    EXPECT_TRUE(sameColumns(midway, to, colon, 120)) << "\":00\" stands still";
    EXPECT_FALSE(sameColumns(midway, to, 0, colon));
}

// New York moves its clocks on Sunday the 8th of March 2026: the second clock's labels of that
// day differ from Wednesday's, and roll over when the focus moves there.
TEST(WeekMotion, TheClocksRollToTheFocusDay)
{
    // Set before a page is built. A failed ASSERT in the check leaves only the lambda, so the
    // removal at the end still runs and later tests see no second zone.
    Defaults::standard().setValue(QStringLiteral("secondZone"), QStringLiteral("America/New_York"));
    inBothMotions([&](bool reduced, AnimationClock& clock) {
        WeekPage::Inputs in = inputs(at(4, 10));
        in.weekStart = at(2, 0);
        in.scrollable = false;
        WeekPage page(in, {});
        page.resize(1240, 760);
        ASSERT_TRUE(page.layout().second);
        // `upper` is one past the last visible day, so this is Sunday. At 10:00 in Berlin New York
        // reads 4:00 on Wednesday and 5:00 on this Sunday.
        page.clockFocus().setDayKey(page.layout().dayKey(page.layout().visible.upper - 1));
        if (!reduced) {
            EXPECT_EQ(page.clockRoll(), 0);
            clock.pass(60);
            EXPECT_GT(page.clockRoll(), 0);
            EXPECT_LT(page.clockRoll(), 1);
            EXPECT_TRUE(keepPicture(page, QStringLiteral("week-motion"), QStringLiteral("clocks-rolling")));
            clock.pass(150);
        }
        EXPECT_EQ(page.clockRoll(), 1);
    });
    Defaults::standard().remove(QStringLiteral("secondZone"));
}

TEST(WeekMotion, NotesFadeInAndOut)
{
    inBothMotions([&](bool reduced, AnimationClock& clock) {
        WeekPage page(inputs(), {});
        page.resize(1240, 760);
        page.show();
        WeekMoves& moves = page.gridGestures().moves();
        moves.show({ .text = QStringLiteral("Moved Standup to Tue 10:30 AM.") });
        // A QPointer turns null when the view is deleted, which is how the end of the test sees
        // the old note gone.
        QPointer<WeekNoteView> first = page.gridGestures().noteView();
        ASSERT_TRUE(first);
        EXPECT_EQ(first->graphicsEffect() != nullptr, !reduced) << "full motion starts the note clear";
        moves.show({ .text = QStringLiteral("Copied Standup to Wed 9:30 AM.") });
        // noteView() gives the new note at once, while the old one may still be fading.
        EXPECT_NE(page.gridGestures().noteView(), first.data());
        if (!reduced) {
            clock.pass(100);
            EXPECT_TRUE(first && first->isVisible()) << "the note replaced fades while the next comes";
            EXPECT_TRUE(keepPicture(page, QStringLiteral("week-motion"), QStringLiteral("notes-crossing")));
        }
        clock.pass(250);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(first);
        EXPECT_EQ(page.findChildren<WeekNoteView*>().size(), 1);
    });
}

} // namespace
