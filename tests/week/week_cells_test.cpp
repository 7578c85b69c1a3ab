/*
 * Clicks through a week page that is fed from calendar files on disk and checks which popover
 * comes up. Setup writes the files, gets the store ready and builds the page from the store's
 * events. A test then finds an item by title in the page's layout, uses its index to get the
 * cell's rectangle from the grid, clicks there and looks at the popover's content, which is either
 * an event's detail or a list.
 */
#include "../store/edit_fixture.h"

#include "core/time_text.h"
#include "ui/colors.h"
#include "ui/text_fit.h"
#include "week/more_list.h"
#include "week/week_grid.h"
#include "week/week_page.h"

#include <QTest>

namespace {

// A week page over a real calendar folder, whose cells open the store's events.
class WeekCells : public EditFixture {
protected:
    std::unique_ptr<WeekPage> page;
    std::vector<QString> acted;

    void SetUp() override
    {
        EditFixture::SetUp();
        put("plan.ics", "UID:plan-1\nSUMMARY:Planning\nDTSTART;TZID=Europe/Berlin:" + stamp(11, 14)
                            + "\nDTEND;TZID=Europe/Berlin:" + stamp(11, 16) + "\n");
        put("invite.ics", "UID:invite-1\nSUMMARY:Offsite prep\nDTSTART;TZID=Europe/Berlin:" + stamp(12, 10)
                              + "\nDTEND;TZID=Europe/Berlin:" + stamp(12, 11) + "\n");
        // Starts lie ten minutes apart and each event lasts an hour, so from 13:40 to 14:00 all
        // five overlap. That is more than the page lays out side by side, which gives the chip the
        // last test needs.
        for (int i = 0; i < 5; ++i)
            put(QStringLiteral("crowd%1.ics").arg(i),
                "UID:crowd-" + QByteArray::number(i) + "\nSUMMARY:Interview " + QByteArray::number(i)
                    + "\nDTSTART;TZID=Europe/Berlin:" + stamp(13, 13, i * 10) + "\nDTEND;TZID=Europe/Berlin:"
                    + stamp(13, 14, i * 10) + "\n");
        Store& s = ready();
        WeekPage::Inputs in;
        in.events = s.events();
        in.weekStart = calendar.date(2026, 3, 9);
        in.now = clock;
        in.scrollable = false;
        in.action = [](const CalEvent& e) {
            return e->title == u"Offsite prep" ? NextAction(NextAction::Answer {}) : NextAction();
        };
        in.onAct = [this](const CalEvent& e, const NextAction&) { acted.push_back(e->title); };
        page = std::make_unique<WeekPage>(in, WeekPage::Services { store.get(), &travel });
        page->resize(1240, 760);
        page->show();
    }
    void TearDown() override
    {
        // The page was given plain pointers to the store and to travel, so it has to go before the
        // base class tears its part down.
        page.reset();
        EditFixture::TearDown();
    }

    // The index also serves the grid's itemRect and block. -1 means no such title, so the tests
    // check it before use.
    [[nodiscard]] int item(const QString& title) const
    {
        const WeekLayout& l = page->layout();
        for (int i = 0; i < l.items.size(); ++i) {
            if (l.items[i].event->title == title)
                return i;
        }
        return -1;
    }
    // The grid's rectangles are in content coordinates, while a simulated click needs a point in
    // the widget itself.
    [[nodiscard]] QPoint centreOf(const QRectF& content) const
    {
        return page->grid().fromContent(content.center()).toPoint();
    }
    // Null both when nothing is open and when the popover holds something else, such as the list
    // of a chip.
    [[nodiscard]] EventDetail* detail() const
    {
        return page->popover() ? qobject_cast<EventDetail*>(page->popover()->content()) : nullptr;
    }
};

TEST_F(WeekCells, AClickOpensTheDetailAndADoubleClickItsEditor)
{
    const int plan = item(QStringLiteral("Planning"));
    ASSERT_GE(plan, 0);
    const QPoint at = centreOf(page->grid().itemRect(plan));
    QTest::mouseClick(&page->grid(), Qt::LeftButton, {}, at);
    ASSERT_TRUE(detail());
    EXPECT_EQ(detail()->effectiveMode(), EventDetail::Mode::view);
    EXPECT_EQ(page->openCell(), page->layout().items[plan].identity());
    EXPECT_TRUE(page->grid().block(plan).open);

    page->popover()->close();
    // Lets the page take note of the closing before the open cell is read.
    QCoreApplication::processEvents();
    EXPECT_TRUE(page->openCell().isEmpty());

    QTest::mouseDClick(&page->grid(), Qt::LeftButton, {}, at);
    ASSERT_TRUE(detail());
    EXPECT_EQ(detail()->effectiveMode(), EventDetail::Mode::edit) << "the local calendar can be changed here";
}

TEST_F(WeekCells, AnInvitationsButtonOpensItsDetailToBeAnswered)
{
    const int invite = item(QStringLiteral("Offsite prep"));
    ASSERT_GE(invite, 0);
    const WeekLayout::Item& it = page->layout().items[invite];
    // Calls the page directly in place of a click, so the rectangle is just some anchor for the
    // popover.
    page->perform(it.event, QRect(0, 0, 10, 10), Popover::Edge::trailing, it.identity());
    ASSERT_TRUE(detail());
    EXPECT_EQ(detail()->effectiveMode(), EventDetail::Mode::view);
    EXPECT_TRUE(acted.empty()) << "an answer is given in the detail, never through the action";
}

TEST_F(WeekCells, AMoreChipListsItsEventsAndOpensOne)
{
    ASSERT_FALSE(page->layout().mores.isEmpty());
    const WeekLayout::More& more = page->layout().mores.first();
    QTest::mouseClick(&page->grid(), Qt::LeftButton, {}, centreOf(page->grid().moreRect(0)));
    ASSERT_TRUE(page->popover());
    auto* list = qobject_cast<MoreList*>(page->popover()->content());
    ASSERT_TRUE(list);
    EXPECT_EQ(page->popover()->edge(), Popover::Edge::trailing);
    // The list lies on the page's paper, and every start time is drawn whole in its column.
    const QImage shown = list->grab().toImage();
    EXPECT_EQ(shown.pixelColor(4, 4), qColor(Palette::at(page->layout().now).paper));
    const double column = MoreList::timeColumn(more.events);
    for (const CalEvent& e : more.events) {
        const QString time = TimeText::full(e->start);
        EXPECT_EQ(TextFit::fitted(time, TextStyle::system(12).tabular(), column), time);
    }
    // Picking puts the event's detail inside the list itself, so it is searched for among the
    // list's children; picking nothing clears the choice again.
    list->pick(more.events.first());
    QCoreApplication::processEvents();
    EXPECT_TRUE(list->findChild<EventDetail*>());
    list->pick(std::nullopt);
    EXPECT_FALSE(list->picked());
    EXPECT_EQ(MoreList::listHeight(13), 396);
    EXPECT_EQ(MoreList::listHeight(14), 420);
}

} // namespace
