/*
 * Checks the notice row for the three kinds of notice used here: which buttons it has, what its
 * clicks report, and how its text is shortened to a given width. The row only reports clicks
 * through its callbacks and doesn't remove itself, so one row can take both a dismissal and an
 * action.
 */
#include "core/sky.h"
#include "panel/notice_row.h"
#include "support/artifacts.h"
#include "ui/colors.h"
#include "ui/plain_button.h"

#include <gtest/gtest.h>

#include <QTest>

namespace {

// The phase is looked up by minutes since midnight, so 12 * 60 is noon.
Sky::Phase noon()
{
    return Sky::phase(12 * 60, Sky::sunTimes(Date::now()));
}

// Without an action the row gets no action button; the detail is the part that follows the text
// after a comma.
PanelNotice notice(PanelNotice::Kind kind, QString label, QString text, std::optional<QString> action,
                   std::optional<QString> detail = std::nullopt)
{
    return {QStringLiteral("n"), kind, std::move(label), std::move(text), std::move(action), std::move(detail)};
}

TEST(NoticeRow, ButtonsFollowTheNoticeAndReportTheirClicks)
{
    int acts = 0;
    int dismissals = 0;
    struct Case {
        const char* name;
        PanelNotice notice;
        bool action;
        bool warm;
    };
    const QList<Case> cases{
        {"account", notice(PanelNotice::Kind::account, "Google", "Sign in again to keep ada@example.com up to date", "Sign in"), true, false},
        {"moved", notice(PanelNotice::Kind::moved, "Moved", "Planning", "Show", "now Thu 10:00"), true, false},
        {"cancelled", notice(PanelNotice::Kind::cancelled, "Cancelled", "Planning", std::nullopt, "Thu 10:00"), false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NoticeRow row({c.notice, Palette::day, noon(), [&] { ++acts; }, [&] { ++dismissals; }});
        row.show();
        EXPECT_EQ(row.size(), QSize(360, 52));
        EXPECT_EQ(row.actionButton() != nullptr, c.action);
        EXPECT_EQ(row.labelColor() == qColor(Ink::warm), c.warm);
        EXPECT_EQ(row.dismissButton()->size(), QSize(16, 16));
        EXPECT_EQ(row.dismissButton()->toolTip(), QStringLiteral("Dismiss"));
        // One point from the corner, so the whole 16 by 16 square has to take the click.
        QTest::mouseClick(row.dismissButton(), Qt::LeftButton, {}, QPoint(1, 1));
        if (row.actionButton())
            QTest::mouseClick(row.actionButton(), Qt::LeftButton);
        keepPicture(row, QStringLiteral("panel"), QStringLiteral("notice-") + c.name);
    }
    // The counters run on through all cases: three rows dismissed, but only two acts, since the
    // cancelled notice has no action.
    EXPECT_EQ(dismissals, 3);
    EXPECT_EQ(acts, 2);
}

TEST(NoticeRow, TheTextGivesWayBeforeTheDetailAndAccountsAreCutInTheMiddle)
{
    const QString address = QStringLiteral("Sign in again to keep a.very.long.address.indeed@example.com up to date");
    const NoticeRow account({notice(PanelNotice::Kind::account, "Google", address, "Sign in"), Palette::day, noon()});
    // Cutting in the middle keeps both the opening words and the end of the sentence, here "Sign"
    // and "date".
    const QString cut = account.line(160);
    EXPECT_TRUE(cut.startsWith("Sign")) << cut.toStdString();
    EXPECT_TRUE(cut.endsWith("date")) << cut.toStdString();
    EXPECT_TRUE(cut.contains(QChar(0x2026)));

    const NoticeRow moved({notice(PanelNotice::Kind::moved, "Moved", "A rather long planning meeting title", "Show",
                                  "now Thursday 10:00"), Palette::day, noon()});
    // At 200 the title is shortened while the detail stays whole; at 1000 both fit uncut.
    const QString line = moved.line(200);
    EXPECT_TRUE(line.endsWith(", now Thursday 10:00")) << line.toStdString();
    EXPECT_TRUE(line.startsWith("A rather")) << line.toStdString();
    EXPECT_EQ(moved.line(1000), "A rather long planning meeting title, now Thursday 10:00");
}

} // namespace
