#include "shell/shoot.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QTemporaryDir>
#include <QWidget>

namespace {

// A view of one colour, with its right half marked when asked.
struct Plain : QWidget {
    bool marked = false;
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        if (marked)
            painter.fillRect(QRect(width() / 2, 0, width() / 2, height()), Qt::red);
    }
};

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
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "blank panel\n");
    EXPECT_FALSE(QFile::exists(QDir(*Shoot::folder).filePath(QStringLiteral("panel.png"))));
}

TEST(Shoot, NothingWithoutAFolderOrAView)
{
    Plain view;
    view.marked = true;
    view.resize(40, 30);
    Shoot::folder.reset();
    testing::internal::CaptureStdout();
    EXPECT_FALSE(Shoot::png(&view, QStringLiteral("week")));
    QTemporaryDir dir;
    Shoot::folder = dir.path();
    EXPECT_FALSE(Shoot::png(nullptr, QStringLiteral("week")));
    Shoot::folder.reset();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

} // namespace
