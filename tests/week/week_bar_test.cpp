/*
 * Checks the week bar from two sides: static helpers that turn dates, offsets, headlines and
 * counts into text, and a live widget that is resized, clicked and given new inputs. The widget
 * tests start from the fixture's fixed Wednesday, hand over changed inputs through setInputs, then
 * read the title's pieces, the buttons or the menu. Clicks run through recording callbacks into
 * one list, so their order can be compared too. The last test looks at what a whole week view
 * passes to its bar and page.
 */
#include "base/day_calendar.h"
#include "support/artifacts.h"
#include "ui/colors.h"
#include "ui/text_fit.h"
#include "ui/text_style.h"
#include "week/bar_arrow.h"
#include "week/bar_button.h"
#include "week/week_bar.h"
#include "week/week_bar_title.h"
#include "week/week_page.h"
#include "week/week_view.h"
#include "week/week_window.h"

#include <QAction>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Mode = WeekBar::Mode;

class WeekBarTest : public testing::Test {
protected:
    // Has to stand before now, whose initializer calls it: members are initialized in the order
    // they are declared.
    DayCalendar calendar = DayCalendar::current();
    Date now = calendar.date(2026, 3, 11, 10, 15); // a Wednesday morning
    // What onShare answers. The callback reads it when called, so a test can change it after the
    // bar was built.
    int shares = 0;
    QStringList calls;

    WeekBar::Inputs inputs(Date weekStart) const
    {
        WeekBar::Inputs in;
        in.weekStart = weekStart;
        in.now = now;
        return in;
    }

    // The callbacks capture this fixture and write to its members, so a bar built with them must
    // not outlive it; the tests keep their bars as locals.
    WeekBar::Actions actions()
    {
        WeekBar::Actions a;
        a.onPrev = [this] { calls << "prev"; };
        a.onNext = [this] { calls << "next"; };
        a.onToday = [this] { calls << "today"; };
        a.onNew = [this] { calls << "new"; };
        a.onShare = [this] { return shares; };
        a.onSettings = [this] { calls << "settings"; };
        a.onMode = [this](Mode mode) { calls << "mode " + WeekModes::rawValue(mode); };
        a.onHeadline = [this] { calls << "headline"; };
        return a;
    }

    static WeekBarTitle& titleOf(WeekBar& bar) { return *bar.findChild<WeekBarTitle*>(); }

    // Compares the whole text, so a button whose label changes with the width is found under its
    // present label: "New event Ctrl+K" from 900 pixels on, "New event" below that. Gives null
    // when no label matches.
    static BarButton* button(WeekBar& bar, const QString& text)
    {
        for (BarButton* b : bar.findChildren<BarButton*>()) {
            if (b->text() == text)
                return b;
        }
        return nullptr;
    }
};

TEST_F(WeekBarTest, WeekTitlesFollowTheMonthsAndTheYear)
{
    struct Row {
        const char* name;
        Date start;
        const char* title;
    };
    // The start is taken as given: March 3, 2026 is a Tuesday and its title still begins there.
    // The month is spelled out when both ends share it, else shortened. The last day decides on
    // the year: December 26 plus six days is January 1, 2027, not the year of now, so 2027 is
    // written.
    const Row rows[] = {
        {"one month", calendar.date(2026, 3, 3), "March 3 to 9"},
        {"two months", calendar.date(2026, 3, 30), "Mar 30 to Apr 5"},
        {"spring", calendar.date(2026, 4, 28), "Apr 28 to May 4"},
        {"into next year", calendar.date(2026, 12, 29), "Dec 29 to Jan 4, 2027"},
        {"last year", calendar.date(2025, 3, 3), "March 3 to 9, 2025"},
        {"only the last day next year", calendar.date(2026, 12, 26), "Dec 26 to Jan 1, 2027"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(WeekBar::title(row.start, now), QString::fromUtf8(row.title));
    }
}

TEST_F(WeekBarTest, AwayTextsCountWeeksDaysMonthsAndYears)
{
    struct Row {
        int offset;
        Mode mode;
        const char* text;
    };
    // In week mode the offset counts days, and multiples of seven are told in weeks: 7 is one
    // week, 8 stays eight days. In month and year mode it counts those units directly. The sign
    // picks ahead or back.
    const Row rows[] = {
        {7, Mode::week, "1 week ahead"},  {8, Mode::week, "8 days ahead"}, {-14, Mode::week, "2 weeks back"},
        {-1, Mode::week, "1 day back"},   {-1, Mode::month, "1 month back"}, {3, Mode::year, "3 years ahead"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(WeekBar::away(row.offset, row.mode), QString::fromUtf8(row.text));
    }
}

TEST_F(WeekBarTest, HeadlinesSplitBeforeTheirFirstKeywordSentence)
{
    using Split = std::pair<QString, QString>;
    EXPECT_EQ(WeekBar::split("Now: Standup until 10:30. Next: Review at 11:00."),
              Split("Now: Standup until 10:30.", "Next: Review at 11:00."));
    EXPECT_EQ(WeekBar::split("Lunch at noon. Nothing later."), Split("Lunch at noon. Nothing later.", ""));
    // A keyword in the very first sentence makes no split, since nothing would stand before it.
    EXPECT_EQ(WeekBar::split("Next: Review at 11:00."), Split("Next: Review at 11:00.", ""));
    // The keyword must match as a whole: Nextdoor begins with Next and is passed over, and the
    // split falls at Later.
    EXPECT_EQ(WeekBar::split("Free. Nextdoor party. Later: Gym."), Split("Free. Nextdoor party.", "Later: Gym."));
    EXPECT_EQ(WeekBar::split("A. No more today. Moved: x."), Split("A.", "No more today. Moved: x."));
}

TEST_F(WeekBarTest, TheTitleElementIsTheHeadingElseTheHeadlineElseTheWeek)
{
    WeekBar bar(inputs(calendar.date(2026, 3, 9)), actions());
    bar.resize(1240, WeekBar::barHeight);
    bar.show();
    EXPECT_EQ(titleOf(bar).shown(), QStringList({"March 9 to 15", "Week 11"}));
    EXPECT_EQ(titleOf(bar).toolTip(), QStringLiteral("Week 11"));

    WeekBar::Inputs in = inputs(calendar.date(2026, 3, 9));
    in.headline = QStringLiteral("Now: Standup until 10:30. Next: Review at 11:00.");
    bar.setInputs(in);
    QCoreApplication::processEvents();
    EXPECT_EQ(titleOf(bar).shown(), QStringList({"Now: Standup until 10:30.", "Next: Review at 11:00."}));
    // The hover text gives the full headline, which the bar may cut, and adds the week it
    // displaced on a second line.
    EXPECT_EQ(titleOf(bar).toolTip(), *in.headline + "\nMarch 9 to 15, week 11");
    QTest::mouseClick(&titleOf(bar), Qt::LeftButton);
    EXPECT_EQ(calls, QStringList({"headline"}));

    // The headline is still set in these inputs, so this shows that a heading wins over it.
    in.heading = QStringLiteral("March 2026");
    bar.setInputs(in);
    QCoreApplication::processEvents();
    EXPECT_EQ(titleOf(bar).shown(), QStringList({"March 2026"}));
    EXPECT_TRUE(titleOf(bar).toolTip().isEmpty());
    QTest::mouseClick(&titleOf(bar), Qt::LeftButton);
    EXPECT_EQ(calls.size(), 1) << "a heading takes no click";
}

TEST_F(WeekBarTest, ANarrowingBarShowsTheHeadlinesLeadAloneThenCut)
{
    WeekBar::Inputs in = inputs(calendar.date(2026, 3, 9));
    const QString lead = QStringLiteral("Now: Quarterly planning until 10:30.");
    in.headline = lead + QStringLiteral(" Next: Review at 11:00.");
    WeekBar bar(in, actions());
    bar.show();
    // Each width shows the first alternative that fits: both, the lead alone, the lead cut.
    QStringList kinds;
    for (int width = 1600; width >= 700; width -= 20) {
        bar.resize(width, WeekBar::barHeight);
        QCoreApplication::processEvents();
        const QStringList shown = titleOf(bar).shown();
        const QString kind = shown.size() == 2 ? "both" : shown.first() == lead ? "lead" : "cut";
        // Records a kind only when it changes, which folds the 46 widths into a sequence. A bar
        // that went back to a longer form while shrinking would add an entry and fail the
        // comparison below.
        if (kinds.isEmpty() || kinds.last() != kind)
            kinds << kind;
        if (kind == "cut") {
            EXPECT_TRUE(shown.first().endsWith(QStringLiteral("…"))) << width;
        }
    }
    EXPECT_EQ(kinds, QStringList({"both", "lead", "cut"}));
}

TEST_F(WeekBarTest, ANarrowingBarCutsTheWeeksTitleWithAnEllipsisNeverMidLetter)
{
    const QString whole = QStringLiteral("September 20 to 26");
    WeekBar bar(inputs(calendar.date(2026, 9, 20)), actions());
    bar.show();
    const TextStyle large = TextStyle::serif(22);
    const TextStyle small = TextStyle::system(12).tabular();
    bool cut = false;
    for (int width = 1100; width >= WeekWindow::minimumContent.width(); width -= 10) {
        bar.resize(width, WeekBar::barHeight);
        QCoreApplication::processEvents();
        const WeekBarTitle& title = titleOf(bar);
        const QStringList shown = title.shown();
        ASSERT_FALSE(shown.isEmpty());
        qreal used = TextFit::roundedWidth(large, shown.first());
        if (shown.size() == 2)
            used += 12 + TextFit::roundedWidth(small, shown.last());
        EXPECT_LE(used, title.width()) << width;
        // An empty first piece passes too; what is ruled out is a shortened text without its
        // ellipsis.
        EXPECT_TRUE(shown.first() == whole || shown.first().endsWith(QStringLiteral("…")) || shown.first().isEmpty())
            << width;
        // Remembers whether any width forced a cut. Without it the test would pass on a range too
        // wide to test anything.
        cut = cut || shown.first() != whole;
    }
    EXPECT_TRUE(cut);
}

TEST_F(WeekBarTest, OnlyAWideBarShowsTheKeyAndTheWeekNumber)
{
    WeekBar bar(inputs(calendar.date(2026, 3, 9)), actions());
    bar.show();
    // Finds the button by its place among the bar's children, the fourth, because its label is the
    // very thing that changes. A new button added before it would shift the index.
    const auto newEvent = [&] { return bar.findChildren<BarButton*>().at(3); };
    bar.resize(899, WeekBar::barHeight);
    EXPECT_FALSE(bar.isWide());
    EXPECT_EQ(newEvent()->text(), QStringLiteral("New event"));
    EXPECT_EQ(titleOf(bar).shown(), QStringList({"March 9 to 15"}));
    bar.resize(900, WeekBar::barHeight);
    EXPECT_EQ(newEvent()->text(), QStringLiteral("New event Ctrl+K"));
    EXPECT_EQ(titleOf(bar).shown(), QStringList({"March 9 to 15", "Week 11"}));
}

TEST_F(WeekBarTest, TodayIsInkOnTodaysPageAndTheSkysAccentAway)
{
    WeekBar::Inputs in = inputs(now);
    WeekBar bar(in, actions());
    BarButton* today = button(bar, QStringLiteral("Today"));
    ASSERT_TRUE(today);
    const QColor ink = today->parts().first().color;
    EXPECT_EQ(today->toolTip(), QStringLiteral("Today  Ctrl+T"));
    in.offset = 14;
    bar.setInputs(in);
    EXPECT_NE(today->parts().first().color, ink);
    EXPECT_EQ(today->toolTip(), QStringLiteral("2 weeks ahead. Back to today  Ctrl+T"));
}

TEST_F(WeekBarTest, ButtonsCallTheirCallbacksAndTheModeSwitchCanBeHidden)
{
    WeekBar bar(inputs(now), actions());
    bar.resize(1240, WeekBar::barHeight);
    bar.show();
    const auto arrows = bar.findChildren<BarArrow*>();
    // The list is indexed below, so a wrong count has to stop the test here. The arrows come in
    // child order: previous, next, settings.
    ASSERT_EQ(arrows.size(), 3);
    EXPECT_EQ(arrows[2]->accessibleName(), QStringLiteral("Settings"));
    for (BarArrow* arrow : arrows)
        QTest::mouseClick(arrow, Qt::LeftButton, {}, arrow->rect().center());
    QTest::mouseClick(button(bar, QStringLiteral("Today")), Qt::LeftButton);
    QTest::mouseClick(button(bar, QStringLiteral("Month")), Qt::LeftButton);
    QTest::mouseClick(button(bar, QStringLiteral("New event Ctrl+K")), Qt::LeftButton);
    EXPECT_EQ(calls, QStringList({"prev", "next", "settings", "today", "mode Month", "new"}));
    EXPECT_EQ(arrows[0]->accessibleName(), QStringLiteral("Last week"));

    WeekBar::Inputs in = inputs(now);
    in.showsModes = false;
    bar.setInputs(in);
    // The button is hidden rather than removed, so the lookup by its label still finds it and the
    // result can be dereferenced.
    EXPECT_FALSE(button(bar, QStringLiteral("Month"))->isVisibleTo(&bar));
}

TEST_F(WeekBarTest, CopyNotesCountAndClearThemselves)
{
    EXPECT_EQ(WeekBar::copyNote(1), QStringLiteral("Copied 1 free time"));
    EXPECT_EQ(WeekBar::copyNote(3), QStringLiteral("Copied 3 free times"));
    EXPECT_EQ(WeekBar::copyNote(0), QStringLiteral("No free time to copy"));

    WeekBar::Inputs in = inputs(now);
    in.iconHidden = true;
    WeekBar bar(in, actions());
    shares = 2;
    // The More menu's first item copies; with the icon hidden it ends with the hint.
    bar.moreMenu()->clear();
    // The menu was just emptied, so the entries read below are the ones the click on More puts in.
    for (BarButton* b : bar.findChildren<BarButton*>()) {
        if (b->accessibleName() == QStringLiteral("More"))
            QTest::mouseClick(b, Qt::LeftButton);
    }
    const QList<QAction*> items = bar.moreMenu()->actions();
    bar.moreMenu()->hide();
    ASSERT_EQ(items.size(), 4);
    EXPECT_TRUE(items[2]->isSeparator());
    items[0]->trigger();
    EXPECT_EQ(bar.note(), QStringLiteral("Copied 2 free times"));

    // A second copy a second later is cleared 0.8 s after it was set, by the first copy's clearing.
    QTest::qWait(1000);
    shares = 0;
    items[0]->trigger();
    EXPECT_EQ(bar.note(), QStringLiteral("No free time to copy"));
    // Brings the time since the first copy to 1.9 s, past its clearing at 1.8 s. The second copy
    // is then 0.9 s old.
    QTest::qWait(900);
    EXPECT_FALSE(bar.note());
}

TEST_F(WeekBarTest, TheMoreMenuTakesTheLookOfTheHour)
{
    for (const Date at : {now, calendar.date(2026, 3, 11, 23)}) {
        WeekBar::Inputs in = inputs(calendar.date(2026, 3, 9));
        in.now = at;
        WeekBar bar(in, actions());
        // Taken from the same clock value the bar gets, so each pass compares against its own
        // hour: 10:15 and 23:00.
        const Palette pal = Palette::at(at);
        EXPECT_EQ(bar.moreMenu()->palette().color(QPalette::Window), qColor(pal.paper)) << pal.isNight;
        EXPECT_EQ(bar.moreMenu()->palette().color(QPalette::WindowText), qColor(pal.ink)) << pal.isNight;
    }
}

TEST_F(WeekBarTest, LooksRightByDayAndByNight)
{
    for (const auto& [name, at] : {std::pair("day", now), std::pair("night", calendar.date(2026, 3, 11, 23))}) {
        WeekBar::Inputs in = inputs(calendar.date(2026, 3, 9));
        in.now = at;
        // Two days away, so the picture shows the Today button in its away color.
        in.offset = 2;
        WeekBar bar(in, actions());
        bar.resize(1240, WeekBar::barHeight);
        bar.show();
        EXPECT_TRUE(keepPicture(bar, QStringLiteral("week"), QStringLiteral("bar-") + QLatin1String(name)));
        in.headline = QStringLiteral("Now: Standup until 10:30. Next: Review at 11:00.");
        in.snapshot = true;
        bar.setInputs(in);
        EXPECT_TRUE(keepPicture(bar, QStringLiteral("week"), QStringLiteral("bar-headline-") + QLatin1String(name)));
    }
}

} // namespace

namespace {

TEST_F(WeekBarTest, TheWholeWeekViewDrawsTheBarForAPictureOverOnePage)
{
    WeekView::Inputs in;
    in.weekStart = calendar.date(2026, 3, 9);
    in.now = now;
    in.headline = QStringLiteral("Now: Standup until 10:30. Next: Review at 11:00.");
    in.showsModes = false;
    CalEvent::Data review;
    review.id = QStringLiteral("r");
    review.title = QStringLiteral("Review");
    review.start = calendar.date(2026, 3, 11, 11);
    // Dates count in seconds, so the event lasts an hour, 11:00 to 12:00.
    review.end = review.start + 3600;
    in.events = {CalEvent(std::move(review))};
    WeekView view(in);
    view.resize(1240, 800);
    view.show();
    QCoreApplication::processEvents();
    const WeekBar::Inputs& bar = view.bar().inputs();
    EXPECT_TRUE(bar.snapshot);
    EXPECT_EQ(bar.offset, 0);
    EXPECT_EQ(bar.leadingInset, WeekBar::pictureInset);
    EXPECT_FALSE(button(view.bar(), QStringLiteral("Month"))->isVisibleTo(&view));
    EXPECT_EQ(titleOf(view.bar()).shown().first(), QStringLiteral("Now: Standup until 10:30."));
    EXPECT_FALSE(view.page().inputs().scrollable);
    EXPECT_FALSE(view.page().inputs().hours);
    EXPECT_TRUE(keepPicture(view, QStringLiteral("week"), QStringLiteral("week-view")));
}

} // namespace
