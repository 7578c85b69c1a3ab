/*
 * Checks that a default PanelActions can be called before anything is bound, and that PagerModel
 * signals a page only when it changes.
 */
#include "panel/pager_model.h"
#include "panel/panel_actions.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace {

TEST(PanelActions, DoNothingUntilTheShellBindsThem)
{
    const PanelActions actions;
    actions.join(CalEvent {});
    actions.answer(CalEvent {}, QStringLiteral("declined"));
    actions.dismiss(PanelNotice {});
    actions.quit();
    SUCCEED() << "every callback is callable from the start";
}

TEST(PagerModel, TellsThePagesOnlyOfANewPage)
{
    PagerModel pager;
    QSignalSpy changes(&pager, &PagerModel::pageChanged);
    // slide and goTo must leave page() at 0; setPage moves it, here to 2 and then -1.
    pager.slide(1);
    pager.goTo(3);
    EXPECT_EQ(pager.page(), 0);
    pager.setPage(2);
    pager.setPage(2);
    pager.setPage(-1);
    ASSERT_EQ(changes.count(), 2);
    EXPECT_EQ(changes.at(1).at(0).toInt(), -1);
}

} // namespace
