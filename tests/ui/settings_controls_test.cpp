/*
 * Checks the controls of the settings pages: how they show a stored value, write it back on a
 * click, and lay themselves out. A control reaches its value through a binding of a getter and a
 * setter; a click writes through it, and sync() shows a value that was changed behind the
 * control's back. The layout tests compare heights and positions with the size hints of the parts,
 * so they do not depend on the font. Several tests also keep a picture of the control.
 */
#include "support/artifacts.h"
#include "ui/block_title.h"
#include "ui/check_row.h"
#include "ui/choice.h"
#include "ui/colors.h"
#include "ui/page_heading.h"
#include "ui/pill_button.h"
#include "ui/setting_row.h"
#include "ui/window_palette.h"
#include "ui/capture.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

namespace {

// Each option is the text shown and the tag stored. The tests pick capsules by position: 0 is
// sunset, 1 is system, 2 is never.
const QList<Choice::Option> nightLooks {
    { QStringLiteral("After sunset"), QStringLiteral("sunset") },
    { QStringLiteral("With the desktop"), QStringLiteral("system") },
    { QStringLiteral("Never"), QStringLiteral("never") },
};

// A stored text and how often the control wrote it.
struct Stored {
    QString value;
    int writes = 0;
    // Both functions hold this object's address, so it must outlive the control and stay where it
    // is; a copy would not be the one written to.
    Binding<QString> binding()
    {
        // Counts each call, even one that stores the value already there.
        return { [this] { return value; }, [this](const QString& tag) { value = tag, ++writes; } };
    }
};

// The tests rely on the capsules coming in the order of the options.
QList<PillButton*> capsules(const Choice& choice)
{
    return choice.findChildren<PillButton*>();
}

// A selected capsule swaps the page's colours, ink behind and paper for the text, and has no
// border. An unselected one has a clear fill and a faint ink border.
bool looksSelected(const PillButton& capsule, const Palette& pal)
{
    return capsule.fill() == qColor(pal.ink) && capsule.ink() == qColor(pal.paper) && capsule.border().alpha() == 0;
}

TEST(Choice, ShowsNoCapsuleSelectedForAnUnknownValueAndSelectsTheClickedOne)
{
    // This value is no option's tag, so each capsule must look unselected.
    Stored stored { QStringLiteral("sometimes") };
    Choice choice(nightLooks, stored.binding(), Palette::day);
    choice.adjustSize();
    for (PillButton* capsule : capsules(choice)) {
        EXPECT_EQ(capsule->fill().alpha(), 0);
        EXPECT_EQ(capsule->border(), qColor(Palette::day.ink.withAlpha(0.16)));
        EXPECT_EQ(capsule->height(), 24);
    }
    keepPicture(choice, QStringLiteral("ui"), QStringLiteral("choice-none"));

    PillButton* never = capsules(choice)[2];
    QTest::mouseClick(never, Qt::LeftButton, {}, never->rect().center());
    EXPECT_EQ(stored.value, QStringLiteral("never"));
    EXPECT_TRUE(looksSelected(*never, Palette::day));
    EXPECT_FALSE(looksSelected(*capsules(choice)[0], Palette::day));

    QTest::mouseClick(never, Qt::LeftButton, {}, never->rect().center());
    EXPECT_EQ(stored.writes, 2) << "the selected capsule writes its tag again";
    keepPicture(choice, QStringLiteral("ui"), QStringLiteral("choice-never"));
}

TEST(Choice, MatchesTagsExactlyAndFollowsAValueChangedElsewhere)
{
    // Differs from the tag "system" only in its capital letter, which is enough not to match.
    Stored stored { QStringLiteral("System") };
    Choice choice(nightLooks, stored.binding(), Palette::night);
    EXPECT_FALSE(looksSelected(*capsules(choice)[1], Palette::night));
    // Set past the binding, so the write count stays 0 unless sync() itself writes.
    stored.value = QStringLiteral("system");
    choice.sync();
    EXPECT_TRUE(looksSelected(*capsules(choice)[1], Palette::night));
    EXPECT_EQ(stored.writes, 0);
}

TEST(SettingRow, PutsTheControlUnderTheLabelWhenTheyDoNotFitSideBySide)
{
    Stored stored { QStringLiteral("sunset") };
    auto* choice = new Choice(nightLooks, stored.binding(), Palette::day);
    SettingRow row(QStringLiteral("Dark appearance"), std::nullopt, Palette::day, choice);
    row.show();
    // The hinted width is exactly the least that holds label and control side by side: one pixel
    // less and the row stacks them.
    const int wide = row.sizeHint().width();
    ASSERT_TRUE(row.fitsWide(wide));
    ASSERT_FALSE(row.fitsWide(wide - 1));

    // Outside a layout nobody asks for the height that goes with a width, so the test passes it in
    // itself.
    row.resize(wide + 100, row.heightForWidth(wide + 100));
    // QRect::right() is the last column inside, x + width − 1, hence the + 1.
    EXPECT_EQ(choice->geometry().right() + 1, row.width()) << "the control sits at the row's end";
    EXPECT_EQ(row.height(), choice->height()) << "one line, as high as its taller part";
    keepPicture(row, QStringLiteral("ui"), QStringLiteral("setting-row-wide"));

    const auto* label = row.findChild<QLabel*>();
    row.resize(wide - 1, row.heightForWidth(wide - 1));
    EXPECT_EQ(choice->x(), 0);
    // bottom() + 1 is the first line below the label, and 8 is the gap between the two parts.
    EXPECT_EQ(choice->y(), label->geometry().bottom() + 1 + 8);
    EXPECT_EQ(row.height(), label->height() + 8 + choice->height());
    keepPicture(row, QStringLiteral("ui"), QStringLiteral("setting-row-narrow"));

    row.resize(wide, row.heightForWidth(wide));
    EXPECT_EQ(choice->y(), (row.height() - choice->height()) / 2) << "widening brings it back";
}

TEST(SettingControls, LeaveNoGapForAMissingLegendOrExplanation)
{
    const QString legend = QStringLiteral("Events are colored by the time of day. Each calendar's titles use its own "
                                          "color.");
    PageHeading bare(QStringLiteral("Calendars"), std::nullopt, Palette::day);
    PageHeading legended(QStringLiteral("Calendars"), legend, Palette::day);
    const int titleHeight = bare.findChild<QLabel*>()->sizeHint().height();
    // The 24 is there with or without a legend. The legend brings its own height and a gap of 4,
    // and neither may remain when it is missing.
    EXPECT_EQ(bare.sizeHint().height(), titleHeight + 24);
    EXPECT_GT(legended.sizeHint().height(), titleHeight + 4 + 24);
    legended.resize(300, legended.heightForWidth(300));
    keepPicture(legended, QStringLiteral("ui"), QStringLiteral("page-heading"));

    SettingRow plainRow(QStringLiteral("Week starts on"), std::nullopt, Palette::day, new QLabel(QStringLiteral("Monday")));
    SettingRow explained(QStringLiteral("Week starts on"), legend, Palette::day, new QLabel(QStringLiteral("Monday")));
    const QList<QLabel*> parts = plainRow.findChildren<QLabel*>();
    // The control is a QLabel too, so two labels mean the row's label and the control, with none
    // made for the missing explanation.
    ASSERT_EQ(parts.size(), 2);
    EXPECT_EQ(plainRow.heightForWidth(400), std::max(parts[0]->sizeHint().height(), parts[1]->sizeHint().height()));
    EXPECT_GT(explained.heightForWidth(200), explained.heightForWidth(400)) << "the explanation wraps";

    bool on = true;
    // Captures the local flag by reference; it is declared before the rows that use it and so
    // outlives them.
    const Binding<bool> flag { [&] { return on; }, [&](const bool& value) { on = value; } };
    CheckRow plainCheck(QStringLiteral("Play a sound"), std::nullopt, flag, Palette::day);
    CheckRow explainedCheck(QStringLiteral("Play a sound"), legend, flag, Palette::day);
    EXPECT_EQ(plainCheck.sizeHint().height(), plainCheck.box()->sizeHint().height());
    // The 2 is the gap above the explanation, so the growth must come from more than spacing.
    EXPECT_GT(explainedCheck.sizeHint().height(), plainCheck.sizeHint().height() + 2);
    explainedCheck.resize(300, explainedCheck.heightForWidth(300));
    keepPicture(explainedCheck, QStringLiteral("ui"), QStringLiteral("check-row"));
}

TEST(CheckRow, WritesItsFlagWhenClickedAndFollowsAFlagChangedElsewhere)
{
    bool on = false;
    int writes = 0;
    CheckRow row(QStringLiteral("Play a sound"), std::nullopt,
                 { [&] { return on; }, [&](const bool& value) { on = value, ++writes; } }, Palette::day);
    row.box()->click();
    EXPECT_TRUE(on);
    // Changes the flag directly, as another part of the program would. sync() must untick the box
    // without the setter running, or writes would reach 2.
    on = false;
    row.sync();
    EXPECT_FALSE(row.box()->isChecked());
    EXPECT_EQ(writes, 1) << "showing a value is no write";
}

TEST(WindowPalette, AnUntickedBoxShowsOnThePaperByDayAndByNight)
{
    for (const Palette& pal : {Palette::day, Palette::night}) {
        SCOPED_TRACE(pal.isNight ? "night" : "day");
        QWidget page;
        page.setPalette(windowPalette(pal));
        page.setAutoFillBackground(true);
        // The box has no text, so only its own drawing can differ from the paper.
        auto* box = new QCheckBox(QString(), &page);
        box->adjustSize();
        // Leaves 4 pixels of paper on each side of the box.
        page.resize(box->size() + QSize(8, 8));
        box->move(4, 4);
        const QImage picture = Capture::image(page, 1);
        const QColor paper = qColor(pal.paper);
        // The largest difference in lightness, on a scale of 0 to 255, between the paper and one
        // pixel. Taking the absolute value lets one check serve dark on light and light on dark.
        int strongest = 0;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                const QColor c = picture.pixelColor(x, y);
                strongest = std::max(strongest, std::abs(c.lightness() - paper.lightness()));
            }
        }
        EXPECT_GT(strongest, 30) << "the box stands out from the paper";
        keepPicture(page, QStringLiteral("ui"), pal.isNight ? QStringLiteral("unticked-night") : QStringLiteral("unticked-day"));
    }
}

TEST(BlockTitle, ShowsMixedCaseInCapitals)
{
    BlockTitle mixed(QStringLiteral("Places to go"), Palette::day);
    BlockTitle upper(QStringLiteral("PLACES TO GO"), Palette::day);
    mixed.adjustSize();
    upper.adjustSize();
    // The size is compared as well as the picture: a title measured in mixed case but painted in
    // capitals would get another width.
    EXPECT_EQ(mixed.size(), upper.size());
    EXPECT_EQ(Capture::image(mixed), Capture::image(upper));
    keepPicture(mixed, QStringLiteral("ui"), QStringLiteral("block-title"));
}

} // namespace
