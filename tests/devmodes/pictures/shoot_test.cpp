/*
 * Pictures small widgets to check what counts as worth saving, then checks where the screenshot
 * run clicks and how it prints that point. The target folder is a static shared by the whole
 * process, so each test that sets it also clears it. Standard output is captured around each shot
 * because the printed line is part of the result, along with the returned value and the file.
 */
#include "devmodes/pictures/shoot_run.h"
#include "shell/shoot.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QTemporaryDir>
#include <QWidget>

namespace {

// A view of one colour, with its right half marked when asked.
struct Plain : QWidget {
    // Left false, the view is one flat colour and counts as blank; the red half is what makes it
    // worth a picture.
    bool marked = false;
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        if (marked)
            painter.fillRect(QRect(width() / 2, 0, width() / 2, height()), Qt::red);
    }
};

// Sets the shared folder before each test and clears it afterwards, so no later test inherits a
// path that has been deleted. The `shots` folder is only named here, not created.
struct ShootFolder : testing::Test {
    QTemporaryDir dir;
    void SetUp() override { Shoot::folder = dir.filePath(QStringLiteral("shots")); }
    void TearDown() override { Shoot::folder.reset(); }
};

TEST_F(ShootFolder, TakesAViewThatShowsSomething)
{
    Plain view;
    view.marked = true;
    view.resize(40, 30);
    testing::internal::CaptureStdout();
    EXPECT_TRUE(Shoot::png(&view, QStringLiteral("week")));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "shot week 40x30 via cacheDisplay\n");
    EXPECT_FALSE(QImage(QDir(*Shoot::folder).filePath(QStringLiteral("week.png"))).isNull());
}

TEST_F(ShootFolder, ABlankViewIsNotWritten)
{
    Plain view;
    view.resize(40, 30);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(Shoot::png(&view, QStringLiteral("panel")));
    // A blank view is reported on a line of its own and leaves no file behind.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "blank panel\n");
    EXPECT_FALSE(QFile::exists(QDir(*Shoot::folder).filePath(QStringLiteral("panel.png"))));
}

TEST(Shoot, NothingWithoutAFolderOrAView)
{
    Plain view;
    view.marked = true;
    view.resize(40, 30);
    // The view would be worth a picture, so the missing folder alone must stop it. The second call
    // turns this round, with a folder but no view, and neither may print anything.
    Shoot::folder.reset();
    testing::internal::CaptureStdout();
    EXPECT_FALSE(Shoot::png(&view, QStringLiteral("week")));
    QTemporaryDir dir;
    Shoot::folder = dir.path();
    EXPECT_FALSE(Shoot::png(nullptr, QStringLiteral("week")));
    Shoot::folder.reset();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

// The click lands in the week bar at the same share of any width, 20 points below the top, and
// prints the way the run's readers expect, whole numbers with their ".0".
TEST(ShootRun, ClickPointAndItsText)
{
    struct Row {
        const char* name;
        QSizeF content;
        const char* text;
    };
    // The height counts up from the bottom edge, so 20 points below the top of 800 is 780. Across,
    // the share is 1017 / 1240: a width of 1240.5 gives about 1017.41.
    for (const Row& row : {Row{"standard window", {1240, 800}, "(1017.0, 780.0)"},
                           Row{"sized window", {1000, 700}, "(820.1612903225806, 680.0)"},
                           Row{"half points", {1240.5, 800.5}, "(1017.4100806451613, 780.5)"}}) {
        SCOPED_TRACE(row.name);
        // Comparing the text instead of the numbers also pins how many digits are printed.
        EXPECT_EQ(ShootRun::pointText(ShootRun::clickPoint(row.content)), QLatin1String(row.text));
    }
}

} // namespace
