/*
 * Checks the panel's rounded card by reading single pixels from captured images, and the row of
 * answer buttons by clicking each one. Captures hold two pixels to a point: the 360 by 200 page
 * has its centre at pixel (360, 200).
 */
#include "panel/answer_row.h"
#include "panel/panel_chrome.h"
#include "support/artifacts.h"
#include "ui/colors.h"
#include "ui/pill_button.h"

#include <gtest/gtest.h>

#include <QTest>

namespace {

// A page whose one child covers it in a strong colour, so the card's cut shows on the child.
struct Page {
    // Must stay declared before child, which is created with it as parent; content then owns and
    // deletes the child.
    QWidget content;
    QWidget* child = new QWidget(&content);
    Page()
    {
        content.resize(360, 200);
        child->setGeometry(content.rect());
        // A plain child widget paints no background of its own without this, and the cut would not
        // show on it.
        child->setAutoFillBackground(true);
        QPalette colors = child->palette();
        colors.setColor(QPalette::Window, QColor(240, 120, 40));
        child->setPalette(colors);
    }
    QColor pixel(int x, int y) { return Capture::image(content).pixelColor(x, y); }
};

TEST(PanelChrome, CutsThePageAndItsChildrenToARoundedCardWithAHairline)
{
    Page page;
    PanelChrome::apply(page.content, Palette::night, true);
    EXPECT_EQ(page.pixel(0, 0).alpha(), 0) << "the corner is cut, children included";
    // Three points in from both edges; a circular corner leaves this pixel clear only if its
    // radius is above about 11 points.
    EXPECT_EQ(page.pixel(6, 6).alpha(), 0);
    EXPECT_EQ(page.pixel(360, 200), QColor(240, 120, 40));
    const QColor edge = page.pixel(360, 0);
    EXPECT_NE(edge, QColor(240, 120, 40)) << "the hairline lies over the edge";

    auto* late = new QWidget(&page.content);
    late->setGeometry(page.content.rect());
    late->setAutoFillBackground(true);
    EXPECT_EQ(page.pixel(0, 0).alpha(), 0) << "a child added later is cut too";

    page.content.resize(300, 100);
    // The last pixel of the resized page: 300 by 100 points make an image of 600 by 200.
    EXPECT_EQ(page.pixel(599, 199).alpha(), 0) << "the card follows the page's size";
    late->hide();
    keepPicture(page.content, QStringLiteral("panel"), QStringLiteral("chrome"));
}

TEST(PanelChrome, OffLeavesThePageAsItIs)
{
    Page page;
    PanelChrome::apply(page.content, Palette::day, false);
    EXPECT_TRUE(page.content.findChildren<PanelChrome*>().isEmpty());
    EXPECT_FALSE(page.content.autoFillBackground());
    EXPECT_EQ(page.pixel(0, 0), QColor(240, 120, 40));
}

TEST(AnswerRow, HandsOutTheAnswerOfEachButton)
{
    QStringList picked;
    AnswerRow row(Sky::dayPhases().at(3), Palette::day, [&](const QString& value) { picked.append(value); });
    row.adjustSize();
    const QList<PillButton*> buttons = row.findChildren<PillButton*>();
    ASSERT_EQ(buttons.size(), 3);
    for (PillButton* button : buttons)
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    EXPECT_EQ(picked, QStringList({ QStringLiteral("accepted"), QStringLiteral("tentative"), QStringLiteral("declined") }));
    EXPECT_EQ(buttons[0]->fill(), qColor(Sky::dayPhases().at(3)));
    EXPECT_EQ(buttons[2]->border(), qColor(Palette::day.hair));
    // QRect::right() is x + width - 1, hence the extra 1: a button at 0 and 100 wide has right 99,
    // and with the next at 108 the gap is 108 - 99 - 1 = 8.
    EXPECT_EQ(buttons[1]->x() - buttons[0]->geometry().right() - 1, 8);
    keepPicture(row, QStringLiteral("panel"), QStringLiteral("answer-row"));
}

} // namespace
