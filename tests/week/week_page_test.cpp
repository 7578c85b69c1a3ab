/*
 * Checks the week page from its smallest parts up to whole pictures. Blocks, chips and drag ghosts
 * are built by hand and asked for their form, texts and geometry, while page tests adjust a set of
 * fixture inputs before they construct a page, then read its layout, its accessibility tree or its
 * rendered image. Input reaches the page as simulated mouse events, accessibility actions or steps
 * of a day slide. A page is sized before its geometry is checked, and the lens is shared by the
 * whole process, so a test that locks it must release it again.
 */
#include "week_fixture.h"

#include "support/artifacts.h"
#include "support/contrast.h"
#include "support/drawn_texts.h"
#include "ui/action_button.h"
#include "ui/colors.h"
#include "week/week_paint.h"
#include "ui/capture.h"
#include "core/lens.h"
#include "reading/rhythm.h"
#include "core/time_text.h"
#include "week/clock_margin.h"
#include "week/drag_ghost.h"
#include "week/edge_chip.h"
#include "week/event_accessibility.h"
#include "week/week_block.h"
#include "week/grid_scroll_bar.h"
#include "week/week_grid.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "week/day_slide.h"

using namespace WeekFixture;

namespace {

// A wide page with a routine (the gym is a ground) and last week folded at its side.
TEST(WeekPage, WidePictureWithRoutineAndFold)
{
    WeekPage::Inputs in = inputs();
    const Rhythm rhythm(in.events, { { QStringLiteral("gym"), true }, { QStringLiteral("standup"), true } });
    // Both callbacks hold their own copy of the rhythm, so the page can go on asking them without
    // depending on the local variable.
    in.rhythm = WeekRoutine { [rhythm](const CalEvent& e) { return rhythm.isUsual(e); },
                              [rhythm](const CalEvent& e) { return rhythm.isGround(e); } };
    QList<CalEvent> before;
    // The loop variable is a copy, so moving it back by 7 × 86,400 seconds leaves the fixture's
    // event at its own time.
    for (CalEvent e : week()) {
        e.edit().start -= 7 * 86'400;
        e.edit().end -= 7 * 86'400;
        before.append(e);
    }
    // The fold's start comes from calendar days rather than seconds, so it stays at midnight even
    // where a clock change makes a day longer or shorter.
    in.fold = Fold(QStringLiteral("Last week"), before, berlin().addingDays(monday, -7), monday, rhythm);
    in.scrollable = false;
    WeekPage page(in, {});
    page.resize(1500, 760);
    EXPECT_TRUE(keepPicture(page, QStringLiteral("week"), QStringLiteral("week-wide")));
    // Fifteen percent of 1500 would be 225, so this width also meets the fold's upper limit of
    // 220.
    EXPECT_EQ(page.foldWidth(), 220);
    EXPECT_EQ(page.layout().width, 1500 - 220) << "the layout has the width the fold leaves";
    EXPECT_FALSE(page.layout().grounds.isEmpty());
}

// A fold whose day lists more titles than the column is tall draws them down to the column's
// foot, the one the foot cuts included, and none wholly below it.
TEST(WeekPage, FoldDrawsTitlesDownToTheColumnsFoot)
{
    WeekPage::Inputs in = inputs();
    QList<CalEvent> busy;
    // The starts lie one minute apart, from 8:00 to 9:59, so all 120 titles fall on the same day
    // and overfill a column 760 high.
    for (int i = 0; i < 120; ++i)
        busy.append(event(QStringLiteral("busy%1").arg(i), QStringLiteral("Busy meeting %1").arg(i),
                          at(2, 8) + i * 60, 30));
    in.fold = Fold(QStringLiteral("Last week"), busy, at(2, 0), monday, Rhythm());
    in.scrollable = false;
    WeekPage page(in, {});
    page.resize(1500, 760);
    // Two measures bound the drawing from both sides: the lowest bottom edge shows that it does
    // not stop early, and the count shows that nothing is drawn past the foot.
    qreal lowest = 0;
    int below = 0;
    for (const DrawnTexts::Text& text : DrawnTexts(page).containing(QStringLiteral("Busy meeting"))) {
        // A title cut by the foot has its top above the page's height and is not counted, which is
        // what lets the last partly visible one be drawn.
        below += text.box.top() > page.height() ? 1 : 0;
        lowest = std::max(lowest, text.box.bottom());
    }
    EXPECT_GE(lowest, page.height()) << "the titles reach the column's foot";
    EXPECT_EQ(below, 0) << "titles drawn wholly below the column";
}

// The grid's scroll bar keeps a picture of itself at rest. Making that picture must not paint the
// bar again inside its own paint, which Qt reports as a recursive repaint on every such frame.
TEST(GridScrollBarPicture, ComesFromTheStyleWithoutARecursivePaint)
{
    // A Qt message handler is a plain function pointer, so the lambda cannot capture anything and
    // the list has to be static. Clearing it keeps a repeated run from seeing old messages.
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& text) { warnings.append(text); });
    GridScrollBar bar;
    bar.setRange(0, 500);
    bar.setPageStep(100);
    bar.resize(14, 300);
    const QImage top = Capture::image(bar);
    // Moving from 0 to 400 of 500 puts the handle four fifths of the way down. A stored picture
    // that was not renewed would make both images equal.
    bar.setValue(400);
    const QImage bottom = Capture::image(bar);
    // The handler serves the whole process, so the former one goes back before the checks and
    // later messages take their usual way.
    qInstallMessageHandler(previous);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(Capture::uniform(top));
    EXPECT_NE(top, bottom) << "the picture follows the bar";
}

// The same page is drawn at 10:07 and at 22:40. The first image only has to be more than one flat
// colour; the kept pictures are for looking at.
TEST(WeekPage, PicturesByDayAndByNight)
{
    struct Row {
        const char* name;
        Date now;
    };
    for (const Row& row : { Row { "week-day", at(11, 10, 7) }, Row { "week-night", at(11, 22, 40) } }) {
        SCOPED_TRACE(row.name);
        WeekPage::Inputs in = inputs(row.now);
        in.scrollable = false;
        WeekPage page(in, {});
        page.resize(1240, 760);
        const QImage picture = Capture::image(page);
        EXPECT_FALSE(Capture::uniform(picture));
        EXPECT_TRUE(keepPicture(page, QStringLiteral("week"), QString::fromLatin1(row.name)));
    }
}

} // namespace

namespace {

// The event starts at 14:00 and the block's clock stands at 10:00, so it is still ahead. The tests
// then change the one or two fields their case is about.
WeekBlock blockOf(double width, double height)
{
    WeekBlock b;
    b.event = event(QStringLiteral("b"), QStringLiteral("Planning"), at(11, 14), 60);
    b.now = at(11, 10);
    b.kind = WeekLayout::Kind::today;
    b.width = width;
    b.height = height;
    return b;
}

TEST(WeekBlock, ShowsMoreAsItGrows)
{
    struct Row {
        const char* name;
        double width;
        double height;
        WeekBlock::Form form;
    };
    // The sizes stand on either side of each limit: text needs a width of 34, the compact form a
    // height of 26 and the full form a height of 42. The height rows use a width of 120, well
    // clear of the width limit.
    const std::vector<Row> rows {
        { "33 wide: a bare tint", 33, 80, WeekBlock::Form::bare },
        { "34 wide: text", 34, 80, WeekBlock::Form::full },
        { "25 high: one row", 120, 25, WeekBlock::Form::row },
        { "26 high: compact", 120, 26, WeekBlock::Form::compact },
        { "41 high: compact", 120, 41, WeekBlock::Form::compact },
        { "42 high: full", 120, 42, WeekBlock::Form::full },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(blockOf(row.width, row.height).form(), row.form);
    }
}

// Walks through the row, compact and full forms with a title too long for the narrow blocks, so
// lines that would spill over have to be dropped or shortened.
TEST(WeekBlock, ShowsOnlyTheLinesThatFitWhole)
{
    struct Row {
        const char* name;
        double width;
        double height;
        bool next;
    };
    const std::vector<Row> rows {
        { "a narrow compact block", 80, 30, false },
        { "a narrow compact block, taller", 60, 40, false },
        { "a wide compact block", 200, 34, false },
        { "the next event in a row", 200, 16, true },
        { "the next event in a low row", 200, 12, true },
        { "the next event, compact", 200, 27, true },
        { "the next event, full", 200, 44, true },
        { "a narrow full block", 60, 50, false },
        { "a full block", 140, 70, false },
        { "a tall full block", 300, 120, true },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        WeekBlock b = blockOf(row.width, row.height);
        b.event.edit().title = QStringLiteral("1:1 with Priya about the quarter");
        b.isNext = row.next;
        // A next event is ten minutes away, the others two hours. The end stays where it was, so
        // the event merely becomes longer and does not end before it starts.
        b.event.edit().start = b.now + (row.next ? 600 : 7200);
        const QRectF frame(0, 0, row.width, row.height);
        // Touching the frame's edge still counts as inside, but a box that crosses it by any
        // amount fails.
        for (const QRectF& box : b.lineBoxes())
            EXPECT_TRUE(frame.contains(box)) << box.left() << ',' << box.top() << ' ' << box.width() << 'x' << box.height();
    }
}

// Separates two questions: owesButton depends on the action and the clock, while showPill and
// showsActionButton also depend on the room the block has.
TEST(WeekBlock, OwesItsButtonToTheNextEventAnInvitationAndACallUnderWay)
{
    WeekBlock next = blockOf(109, 60);
    next.isNext = true;
    next.action = NextAction::Join {};
    EXPECT_FALSE(next.showPill()) << "109 points is too narrow";
    // The limit is inclusive: 110 is the first width with a pill, and buttonRect has to have a
    // value there too.
    next.width = 110;
    EXPECT_TRUE(next.showPill());
    EXPECT_TRUE(next.buttonRect());

    WeekBlock invite = blockOf(150, 60);
    invite.action = NextAction::Answer {};
    EXPECT_TRUE(invite.owesButton());
    // The end itself already counts as over, so an invitation loses its button at that very
    // moment.
    invite.now = invite.event->end;
    EXPECT_FALSE(invite.owesButton()) << "not once it has ended";

    WeekBlock started = blockOf(150, 60);
    started.action = NextAction::Join {};
    EXPECT_FALSE(started.owesButton());
    // An event that is not the next one owes its Join button from the exact start on, not a moment
    // before.
    started.now = started.event->start;
    EXPECT_TRUE(started.owesButton());

    WeekBlock tall = blockOf(120, 84);
    tall.isNext = true;
    tall.action = NextAction::Directions { QStringLiteral("Lisbon") };
    EXPECT_TRUE(tall.showsActionButton());
    // The action button needs a width of 120 here; one point less hides it although the height of
    // 84 is unchanged.
    tall.width = 119;
    EXPECT_FALSE(tall.showsActionButton());
}

// Draws a late event's button and reads back the ink that was used, so the check covers the colour
// on the paper and not just the one the palette promises.
TEST(WeekBlock, AnOutlinedJoinReadsOnTheNightPaper)
{
    WeekBlock late = blockOf(160, 120);
    // Start and clock are set together: 22:00 seen from 21:30 keeps the event ahead, and its late
    // start selects the accent compared below.
    late.event.edit().start = at(11, 22);
    late.event.edit().end = at(11, 23);
    late.now = at(11, 21, 30);
    late.isNext = true;
    late.action = NextAction::Join {};
    ASSERT_FALSE(ActionButton::isHot(late.action)) << "an outlined button";
    ASSERT_TRUE(late.showsActionButton());
    // The block is painted at the origin of a surface of its own size, and the recorder keeps each
    // text with its ink.
    const DrawnTexts drawn(QSize(160, 120), [&](QPainter& painter) { late.paint(painter, QPointF(), Palette::night); });
    const std::vector<DrawnTexts::Text> join = drawn.containing(QStringLiteral("Join"));
    // One match is required before join[0] is read; a second would mean that the label was drawn
    // twice.
    ASSERT_EQ(join.size(), 1U);
    EXPECT_EQ(join[0].ink.name(), qColor(WeekPaint::phase(late.event->start).accent(Palette::night)).name());
    EXPECT_GE(contrast(join[0].ink, qColor(Palette::night.paper)), 4.5);
}

TEST(WeekBlock, TintsCountsDownAndNamesThePeople)
{
    WeekBlock b = blockOf(120, 60);
    EXPECT_DOUBLE_EQ(b.fill(false), 0.16);
    // The true variant scales the same base: 0.16 × 1.7 = 0.272. Hovering replaces the base with
    // 0.21.
    EXPECT_DOUBLE_EQ(b.fill(true), 0.16 * 1.7);
    b.hover = true;
    EXPECT_DOUBLE_EQ(b.fill(false), 0.21);

    b.now = b.event->start - 600;
    EXPECT_EQ(b.countdown(), QStringLiteral("in ") + TimeText::minutes(10));
    // Minutes are rounded up, so 30 seconds before the start reads as one minute and not as zero.
    // The word "now" begins at the start itself.
    b.now = b.event->start - 30;
    EXPECT_EQ(b.countdown(), QStringLiteral("in ") + TimeText::minutes(1));
    b.now = b.event->start;
    EXPECT_EQ(b.countdown(), QStringLiteral("now"));

    // Three people are named by their first names and the rest are counted: five give "Ana, Ben,
    // Cleo and 2 more", and exactly three give no remainder.
    for (const char* name : { "Ana Lima", "Ben", "Cleo", "Dan", "Eve" })
        b.event.edit().people.append({ QString::fromUtf8(name), std::nullopt, false, std::nullopt });
    EXPECT_EQ(b.extraLines().value(0), QStringLiteral("With Ana, Ben, Cleo and 2 more"));
    b.event.edit().people.resize(3);
    EXPECT_EQ(b.extraLines().value(0), QStringLiteral("With Ana, Ben, Cleo"));
    // The note's first line, "Planning for Q3", begins with the title "Planning", so the note adds
    // no line and the one about people stays alone.
    b.event.edit().notes = QStringLiteral("Planning for Q3\nbring numbers");
    EXPECT_EQ(b.extraLines().size(), 1) << "a note repeating the title is left out";

    b.dimmed = true;
    b.faded = true;
    EXPECT_DOUBLE_EQ(b.opacity(), 0.35) << "the dragged block wins over fading";
}

// An event without an action yields no name at all, which differs from an empty one: a caller can
// then leave the action out of its list.
TEST(EventAccessibility, NamesTheEventsMainAction)
{
    EXPECT_FALSE(EventAccessibility::actionName(NextAction()));
    EXPECT_EQ(EventAccessibility::actionName(NextAction::Open {}), QStringLiteral("Open link"));
    EXPECT_EQ(EventAccessibility::actionName(NextAction::Join {}), QStringLiteral("Join"));
    EXPECT_EQ(EventAccessibility::actionName(NextAction::Answer {}), QStringLiteral("Answer"));
}

TEST(WeekPage, ShortNamesOfAccountsAndTheFoldColumnsWidth)
{
    // Known mail domains map to a fixed name, and other addresses take the first part of their
    // domain. A name without an at sign stays whole, and one with nothing after it keeps the part
    // before. The lookup minds letter case, so "GMAIL.com" takes the general route and gives
    // "GMAIL".
    const std::vector<std::pair<QString, QString>> names {
        { "ana@gmail.com", "Gmail" },     { "ana@googlemail.com", "Gmail" }, { "ana@icloud.com", "iCloud" },
        { "ana@hotmail.de", "Outlook" },  { "ana@acme.org", "acme" },        { "Family", "Family" },
        { "ana@", "ana" },                { "ana@GMAIL.com", "GMAIL" },
    };
    for (const auto& [name, label] : names) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(WeekPage::shortName(name), label);
    }
    // From a page width of 1000 on, the fold takes 15 percent, rounded, up to 220. So 1010 gives
    // 151.5 and thus 152, 1463 gives 219.45 and thus 219, and 1464 is the first to reach 220.
    const std::vector<std::pair<double, double>> widths {
        { 999, 0 }, { 1000, 150 }, { 1010, 152 }, { 1400, 210 }, { 1463, 219 }, { 1464, 220 }, { 2000, 220 },
    };
    for (const auto& [page, fold] : widths) {
        SCOPED_TRACE(page);
        EXPECT_EQ(WeekPage::foldWidthFor(page, true), fold);
    }
    EXPECT_EQ(WeekPage::foldWidthFor(1400, false), 0);
}

// The legend ranks calendars by how many events they have in the week, cuts the list at seven, and
// adds a locked calendar even when its rank would leave it out.
TEST(WeekPage, LegendKeepsSevenCalendarsByCountAndTheLockedOne)
{
    WeekPage::Inputs in = inputs();
    in.events.clear();
    // Shape k has k + 1 events, so the shapes sort from the last down.
    for (int k = 0; k < 9; ++k) {
        for (int n = 0; n <= k; ++n)
            in.events.append(event(QStringLiteral("e%1-%2").arg(k).arg(n), QStringLiteral("x"), at(10, 9 + n), 30,
                                   QStringLiteral("Cal %1").arg(k)));
    }
    // It runs from 23:00 to midnight and so ends exactly where the week begins.
    in.events.append(event(QStringLiteral("before"), QStringLiteral("x"), at(8, 23), 60, QStringLiteral("Cal 0")));
    // The last character of the calendar's name is its shape number, so "Cal 8" with nine events
    // gets shape 8.
    in.shape = [](const CalEvent& e) { return *CalendarShape::fromRaw(e->calendarName.right(1).toInt()); };
    WeekPage page(in, {});
    WeekPage::Legend legend = page.legend();
    // The counts run from 9 down to 1. The seven kept are 9 to 3, which leaves the calendars with
    // two events and one event hidden.
    ASSERT_EQ(legend.entries.size(), 7);
    EXPECT_EQ(legend.hidden, 2);
    EXPECT_EQ(legend.entries.front().ink, CalendarShape(CalendarShape::plain));
    EXPECT_EQ(legend.entries.front().count, 9);
    EXPECT_EQ(legend.entries.back().count, 3) << "an event ending at the week's start is not counted";

    Lens::shared().toggle(CalendarShape::dot, { QStringLiteral("Cal 0") });
    legend = page.legend();
    // The lock is released before the next assertion, because a failing ASSERT returns at once and
    // would leave the shared lens locked for later tests.
    Lens::shared().toggle(CalendarShape::dot, {});
    // The locked calendar comes as an eighth entry behind the seven ranked ones and takes none of
    // their places.
    ASSERT_EQ(legend.entries.size(), 8);
    EXPECT_EQ(legend.entries.back().ink, CalendarShape(CalendarShape::dot));
    EXPECT_EQ(legend.entries.back().names, QStringList { QStringLiteral("Cal 0") });
}

TEST(DragGhost, PreviewsTheDragInItsColumn)
{
    WeekPage page(inputs(), {});
    const WeekLayout& l = page.layout();
    // Times are minutes after midnight: 840 to 930 is 14:00 to 15:30, which gives the 90 minutes
    // in the time line. Day 2 of the week is the 11th.
    WeekDrag create { WeekDrag::Kind::create, std::nullopt, l.dayKey(2), 840, 930, false };
    DragGhost ghost { create, l };
    EXPECT_EQ(ghost.title(), QStringLiteral("New event"));
    EXPECT_EQ(ghost.timeLine(), TimeText::range(at(11, 14), at(11, 15, 30)) + QStringLiteral(" · ") + TimeText::minutes(90));

    // The title is blank rather than empty and still counts as missing, and the final true marks a
    // copy. The day lies three past the week's last one, to test how the ghost is kept on the
    // page.
    WeekDrag copy { WeekDrag::Kind::move, event(QStringLiteral("c"), QStringLiteral("  "), at(10, 9), 60), l.dayKey(6) + 3, 600, 615, true };
    DragGhost copied { copy, l };
    EXPECT_EQ(copied.title(), QStringLiteral("No title (copy)"));
    // A quarter of an hour shows just the range, without the length that the longer ghost above
    // adds.
    EXPECT_EQ(copied.timeLine(), TimeText::range(copied.start(), copied.end()));
    EXPECT_DOUBLE_EQ(copied.frame().left(), l.axis + l.columns.last().x + 4) << "a day past the last is drawn in the last";
    // However short the event, the ghost stays at least 18 high.
    EXPECT_GE(copied.frame().height(), 18);
}

// The last value is the height that bottom chips are measured from: a chip in the first slot there
// has its centre at 500 - 11 = 489.
EdgeChip chipIn(const WeekLayout::Chip& chip, double columnWidth)
{
    return { chip, 48, columnWidth, 500 };
}

TEST(EdgeChip, StacksFromItsEdgeAndNeverGoesBelowZeroWidth)
{
    WeekLayout::Chip chip;
    chip.event = event(QStringLiteral("c"), QString(), at(10, 6), 30);
    chip.top = true;
    for (int slot = 0; slot < 3; ++slot) {
        chip.slot = slot;
        // Slots are 20 apart and the first centre is 11 from the edge, so the three chips at the
        // top are centred at 11, 31 and 51.
        EXPECT_DOUBLE_EQ(chipIn(chip, 98).frame().center().y(), 11 + 20 * slot);
    }
    chip.top = false;
    chip.slot = 0;
    EXPECT_DOUBLE_EQ(chipIn(chip, 98).frame().center().y(), 489);
    EXPECT_TRUE(chipIn(chip, 98).showsTitle());
    EXPECT_FALSE(chipIn(chip, 80).showsTitle());
    // A column narrower than the chip's margins gives a width of zero, not a negative one.
    EXPECT_EQ(chipIn(chip, 4).width(), 0);
    EXPECT_EQ(chipIn(chip, 98).titleText(), QStringLiteral("No title"));
}

} // namespace

namespace {

// Follows an action from the accessibility tree back to the page's callback, and checks which role
// and which actions the parts announce.
TEST(WeekPage, ReadsAsHeadersAndButtonsToAssistiveTechnology)
{
    WeekPage::Inputs in = inputs();
    std::vector<QString> acted;
    // Just two events have an action, so the others can be expected to offer a press and nothing
    // more.
    in.action = [](const CalEvent& e) {
        if (e->id == u"call")
            return NextAction(NextAction::Join {});
        if (e->id == u"review")
            return NextAction(NextAction::Open {});
        return NextAction();
    };
    // Joining the id and the label into one text lets a single comparison prove that the right
    // event and the right action arrived.
    in.onAct = [&](const CalEvent& e, const NextAction& a) { acted.push_back(e->id + QLatin1Char(':') + a.label()); };
    WeekPage page(in, {});
    page.resize(1240, 760);

    QAccessibleInterface* top = QAccessible::queryAccessibleInterface(&page);
    ASSERT_TRUE(top);
    QAccessibleInterface* wednesday = childNamed(top, QStringLiteral("Wednesday"));
    ASSERT_TRUE(wednesday);
    EXPECT_EQ(wednesday->role(), QAccessible::ColumnHeader);
    QAccessibleInterface* offsite = childNamed(top, QStringLiteral("Team offsite"));
    ASSERT_TRUE(offsite);
    EXPECT_EQ(offsite->role(), QAccessible::Button);
    EXPECT_EQ(offsite->actionInterface()->actionNames(), QStringList { QAccessibleActionInterface::pressAction() });
    QAccessibleInterface* allDay = childNamed(top, QStringLiteral("All day"));
    ASSERT_TRUE(allDay);
    EXPECT_EQ(allDay->role(), QAccessible::StaticText) << "two rows or fewer: the word does nothing";

    // The grid is a widget with an interface of its own. Timed events are looked up there, while
    // day headers and all-day events are found from the page.
    QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(&page.grid());
    QAccessibleInterface* bank = childNamed(grid, QStringLiteral("Call with the bank"));
    ASSERT_TRUE(bank);
    EXPECT_EQ(bank->role(), QAccessible::Button);
    EXPECT_EQ(bank->actionInterface()->actionNames(),
              (QStringList { QAccessibleActionInterface::pressAction(), QStringLiteral("Join") }));
    // The action is run by its name, as a screen reader would do it, and has to end in onAct with
    // the event it belongs to.
    bank->actionInterface()->doAction(QStringLiteral("Join"));
    EXPECT_EQ(acted, std::vector<QString> { QStringLiteral("call:Join") });
    EXPECT_FALSE(bank->rect().isEmpty());

    int links = 0;
    int chips = 0;
    for (int i = 0; i < grid->childCount(); ++i) {
        QAccessibleInterface* child = grid->child(i);
        // Each comparison adds 0 or 1. The interface is tested first because a child that offers
        // no actions may have none.
        links += child->actionInterface() && child->actionInterface()->actionNames().contains(QStringLiteral("Open link"));
        chips += child->text(QAccessible::Name) == QStringLiteral("3 more events");
    }
    // Exactly one link is expected, since the callback above returns Open for the review alone.
    EXPECT_EQ(links, 1);
    EXPECT_EQ(chips, 1);
}

TEST(WeekPage, DayHeadersNameTheWeekdayThenTheDay)
{
    WeekPage::Inputs in = inputs(berlin().date(2026, 4, 2, 10, 0));
    in.events.clear();
    // This week runs from March into April with the clock on Thursday, so one list covers both a
    // change of month and the current day.
    in.weekStart = berlin().date(2026, 3, 30, 0, 0);
    WeekPage page(in, {});
    page.resize(1240, 760);
    QAccessibleInterface* top = QAccessible::queryAccessibleInterface(&page);
    ASSERT_TRUE(top);
    QStringList headers;
    for (int i = 0; i < top->childCount(); ++i) {
        if (top->child(i)->role() == QAccessible::ColumnHeader)
            headers.append(top->child(i)->text(QAccessible::Name));
    }
    // Today's weekday is spelled out, the first of a month carries the month's name, and the other
    // days keep the short form.
    EXPECT_EQ(headers, (QStringList { "Mon 30", "Tue 31", "Wed, Apr 1", "Thursday 2", "Fri 3", "Sat 4", "Sun 5" }));
    // The clock corner names the zone as in summer so in winter.
    const ClockCorner corner { page.layout(), Palette::day, std::nullopt };
    EXPECT_EQ(corner.mainHelp(), "The hours are on Central European Time.");
}

// A page whose hours scroll, at a zoom the user chose, on a screen as the window shows it.
struct ScrollingPage {
    std::unique_ptr<WeekPage> page;

    // A zoom of 0 gives a page whose hours do not scroll, so a test can also use this helper for
    // that case.
    explicit ScrollingPage(Date now, int zoom = 3)
    {
        WeekPage::Inputs in = inputs(now);
        in.zoom = zoom;
        page = std::make_unique<WeekPage>(in, WeekPage::Services {});
        page->resize(1240, 760);
        page->show();
        // The constructor can use EXPECT but not ASSERT, which returns from the function and does
        // not compile here. Waiting for the window and running queued events lets the page settle
        // before a test reads the scroll position.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(page.get()));
        QCoreApplication::processEvents();
    }

    [[nodiscard]] QScrollBar& bar() const { return *page->scrollArea()->verticalScrollBar(); }
};

TEST(WeekPage, AScrollingGridOpensWithTheCurrentHourNearItsTop)
{
    const ScrollingPage afternoon(at(11, 16));
    const WeekLayout& l = afternoon.page->layout();
    ASSERT_TRUE(l.scrolls);
    const double viewport = afternoon.page->scrollArea()->viewport()->height();
    EXPECT_GT(afternoon.bar().value(), 0);
    // 16:00 is minute 960, and its line should stand 30 percent down the viewport: 180 points from
    // the top if that is 600 high. The scroll bar holds whole numbers, hence the tolerance of 1.
    EXPECT_NEAR(afternoon.bar().value(), l.y(16 * 60.0) - 0.3 * viewport, 1);

    // A week without today opens at its first hour.
    WeekPage::Inputs in = inputs(at(11, 16));
    in.zoom = 3;
    // The week starts on the 16th while the clock stands on the 11th, so no column is today and
    // there is no current hour to scroll to.
    in.weekStart = at(16, 0);
    WeekPage other(in, {});
    other.resize(1240, 760);
    other.show();
    QCoreApplication::processEvents();
    EXPECT_NEAR(other.scrollArea()->verticalScrollBar()->value(), other.layout().y(other.layout().startHour * 60.0), 1);
}

TEST(WeekPage, TheScrollBarTakesItsOwnStripAndNoneOfTheLastDay)
{
    for (const int zoom : {0, 3}) {
        const ScrollingPage shown(at(11, 10), zoom);
        WeekPage& page = *shown.page;
        SCOPED_TRACE(zoom);
        EXPECT_EQ(page.layout().scrolls, zoom != 0);
        // Equal widths mean that the bar lies beside the grid and covers no part of it, whether or
        // not the hours scroll.
        EXPECT_EQ(page.scrollArea()->viewport()->width(), page.grid().width());
        EXPECT_EQ(page.grid().width(), int(std::ceil(page.layout().width)));
        // QRect's right edge is left + width - 1, so the last column of pixels inside the page is
        // width - 1.
        EXPECT_LE(page.scrollArea()->geometry().right(), page.width() - 1);
    }
}

// Presses on the grid reach the gestures once they move far enough, with what lies under the
// press and points in the sliding layer; short moves are clicks.
TEST(WeekPage, ReportsGridDragsToItsGestures)
{
    WeekPage::Inputs in = inputs();
    in.scrollable = false;
    WeekPage page(in, {});
    page.resize(1240, 760);
    page.show();
    struct Seen {
        WeekPage::GridHit hit;
        WeekPage::GridDrag drag;
    };
    // The callbacks store copies of what they are given, so the values can be checked after the
    // mouse is released.
    std::vector<Seen> changed;
    std::vector<Seen> ended;
    std::vector<QPointF> doubles;
    page.gestures.changed = [&](const WeekPage::GridHit& h, const WeekPage::GridDrag& d) { changed.push_back({ h, d }); };
    page.gestures.ended = [&](const WeekPage::GridHit& h, const WeekPage::GridDrag& d) { ended.push_back({ h, d }); };
    page.gestures.doubleClicked = [&](const WeekPage::GridHit&, QPointF p) { doubles.push_back(p); };

    WeekGrid& grid = page.grid();
    const WeekLayout& l = page.layout();
    // The layout decides the order of its items, so the block is found by its event's id and not
    // by a fixed index.
    int plan = -1;
    for (int i = 0; i < l.items.size(); ++i)
        plan = l.items[i].event->id == u"plan" ? i : plan;
    ASSERT_GE(plan, 0);
    // Item rectangles are in the content's coordinates while mouse events need the widget's, so
    // the centre is converted first.
    const QPoint inside = grid.fromContent(grid.itemRect(plan).center()).toPoint();
    QTest::mousePress(&grid, Qt::LeftButton, {}, inside);
    QTest::mouseMove(&grid, inside + QPoint(0, 3));
    EXPECT_TRUE(changed.empty()) << "3 points is not yet a move";
    QTest::mouseMove(&grid, inside + QPoint(0, 40));
    QTest::mouseRelease(&grid, Qt::LeftButton, {}, inside + QPoint(0, 40));
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0].hit.part, WeekPage::GridHit::Part::block);
    EXPECT_EQ(changed[0].hit.index, plan);
    // The distance counts from the press and not from the point where the move was recognised, so
    // the early 3 points are part of the 40.
    EXPECT_EQ(changed[0].drag.translation(), QPointF(0, 40));
    ASSERT_EQ(ended.size(), 1u);

    // The point lies 20 into the last column at 16:00, where the fixture leaves the grid free.
    const QPoint empty = grid.fromContent(QPointF(l.axis + l.columns[6].x + 20, l.y(16 * 60))).toPoint();
    QTest::mouseDClick(&grid, Qt::LeftButton, {}, empty);
    ASSERT_EQ(doubles.size(), 1u);
    // The reported point goes into hitAt without conversion: the gesture already speaks in content
    // coordinates.
    EXPECT_EQ(grid.hitAt(doubles[0]).part, WeekPage::GridHit::Part::empty);
    EXPECT_EQ(grid.hitAt(doubles[0]).day, 6);

    // The block fades to 0.35 because its event is the one being moved. The final flag marks a
    // copy, which is what the second call turns on.
    page.setDrag(WeekDrag { WeekDrag::Kind::move, l.items[plan].event, 3, 600, 720, false });
    EXPECT_TRUE(page.isDragged(l.items[plan].event));
    EXPECT_DOUBLE_EQ(grid.block(plan).opacity(), 0.35);
    page.setDrag(WeekDrag { WeekDrag::Kind::move, l.items[plan].event, 3, 600, 720, true });
    EXPECT_FALSE(page.isDragged(l.items[plan].event)) << "a copy leaves its source as it is";
}

// While a day slide runs the page lays out a strip of days around the week and tells the
// slide where they lie; a step of the fingers only moves what slides.
TEST(WeekPage, LaysOutAStripWhileTheDaysSlide)
{
    // The page keeps a pointer to the slide, so the slide is declared first and is destroyed after
    // the page.
    DaySlide slide;
    WeekPage::Inputs in = inputs();
    in.slide = &slide;
    WeekPage page(in, {});
    page.resize(1240, 760);
    EXPECT_EQ(page.layout().days.size(), 7);
    EXPECT_TRUE(slide.edges.empty()) << "a week's own layout is no strip";

    int evaluations = 0;
    QObject::connect(&page, &WeekPage::evaluated, [&] { ++evaluations; });
    slide.follow(-40);
    // The strip holds three weeks: seven days before the one shown, the week itself and seven
    // after it.
    EXPECT_EQ(page.layout().days.size(), 21);
    EXPECT_EQ(evaluations, 1);
    // Edges count from the start of the week shown, so its first day is at 0. Its second day is
    // column 8 of the strip, less the lead that the seven days before it take up.
    EXPECT_EQ(slide.edge(0), 0);
    EXPECT_DOUBLE_EQ(slide.edge(1), page.layout().columns[8].x - page.layout().lead);
    slide.follow(-90);
    EXPECT_EQ(evaluations, 1) << "a step only moves the strip";
    const QPointF content = page.grid().toContent(QPointF(300, 100));
    // With the strip moved 90 to the left, the point at 300 shows content 90 further right, and
    // the lead is added because content starts with the week before.
    EXPECT_DOUBLE_EQ(content.x(), 300 + 90 + page.layout().lead);
}

// The strip's days are painted as they first show: a slide that went back and forth over three
// weeks ends on the same picture as one that moved there at once, at both scales.
TEST(WeekPage, PaintsTheStripTheSameStepByStepAsAtOnce)
{
    const auto picture = [](WeekPage& page, qreal scale) {
        // The image has the page's size in device pixels, 2480 by 1520 at scale 2. The ratio is
        // set before rendering so that the page still draws in its own units.
        QImage image((QSizeF(page.size()) * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(scale);
        page.render(&image);
        return image;
    };
    for (const qreal scale : { 1.0, 2.0 }) {
        SCOPED_TRACE(scale);
        DaySlide stepped;
        WeekPage::Inputs in = inputs();
        in.slide = &stepped;
        WeekPage page(in, {});
        page.resize(1240, 760);
        // Rendering after each step matters: it makes days appear bit by bit, first towards one
        // side and then, from -420 up, across the week to the other.
        for (double x = -2; x >= -420; x -= 37) {
            stepped.follow(x);
            picture(page, scale);
        }
        for (double x = -420; x <= 380; x += 53) {
            stepped.follow(x);
            picture(page, scale);
        }
        DaySlide jumped;
        // The second page reuses the inputs but needs a slide of its own, or both pages would
        // follow the same movement.
        in.slide = &jumped;
        WeekPage once(in, {});
        once.resize(1240, 760);
        jumped.follow(-2);
        // The target is read from the first slide instead of being written out. The loop's last
        // step is -420 + 15 × 53 = 375, and changing its step size needs no change here.
        jumped.follow(stepped.offset().x());
        EXPECT_EQ(picture(page, scale), picture(once, scale));
    }
}

} // namespace

namespace {

// Four all-day events on Tuesday need four rows: collapsed the band shows two with an overflow
// chip; the chip or the word expands it, and "Fewer" collapses it again.
TEST(WeekPage, BandExpandsAndCollapses)
{
    WeekPage::Inputs in = inputs();
    for (int i = 0; i < 4; ++i)
        in.events.append(allDay(QStringLiteral("a%1").arg(i), QStringLiteral("Holiday %1").arg(i), 10, 1));
    WeekPage page(in, {});
    page.resize(1240, 760);
    QAccessibleInterface* top = QAccessible::queryAccessibleInterface(&page);
    QAccessibleInterface* allDayWord = childNamed(top, QStringLiteral("All day"));
    ASSERT_TRUE(allDayWord);
    // With more than two rows there is something to expand, so the word turns from static text
    // into a button.
    EXPECT_EQ(allDayWord->role(), QAccessible::Button);
    QAccessibleInterface* overflow = childNamed(top, QStringLiteral("+"));
    ASSERT_TRUE(overflow);
    EXPECT_FALSE(childNamed(top, QStringLiteral("Fewer")));
    // The height is remembered before expanding, so the end of the test can require exactly the
    // same one.
    const double collapsed = page.layout().bandHeight();

    overflow->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(page.bandExpanded());
    EXPECT_GT(page.layout().bandHeight(), collapsed);
    // This chip exists just while the band is expanded, so it can be looked up no earlier than
    // here.
    QAccessibleInterface* fewer = childNamed(top, QStringLiteral("Fewer"));
    ASSERT_TRUE(fewer);
    fewer->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_FALSE(page.bandExpanded());
    EXPECT_EQ(page.layout().bandHeight(), collapsed);
}

// Hovering a legend chip fades the other calendars' blocks; leaving lets the lens decide.
TEST(WeekPage, LegendHoverFadesOtherCalendars)
{
    WeekPage page(inputs(), {});
    page.resize(1240, 760);
    page.show();
    const WeekLayout& l = page.layout();
    // Lunch and the plan belong to calendars of different shapes, so hovering one shape has to
    // treat them differently.
    int lunch = -1;
    int plan = -1;
    for (int i = 0; i < l.items.size(); ++i) {
        lunch = l.items[i].event->id == u"lunch" ? i : lunch;
        plan = l.items[i].event->id == u"plan" ? i : plan;
    }
    ASSERT_GE(lunch, 0);
    // Square is the shape of lunch's calendar: that block keeps its strength and the plan fades.
    page.setKeyHover(CalendarShape::square);
    EXPECT_FALSE(page.grid().block(lunch).faded);
    EXPECT_TRUE(page.grid().block(plan).faded);
    // Without a hover the lens decides again. It has to be unlocked for the plan to come back,
    // which is why tests that lock it must release it.
    page.setKeyHover(std::nullopt);
    EXPECT_FALSE(page.grid().block(plan).faded);
}

} // namespace
