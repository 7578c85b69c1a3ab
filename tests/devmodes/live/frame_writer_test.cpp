#include "devmodes/live/frame_writer.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// A widget of one colour, so each frame shows which one was filmed.
struct Plain : QWidget {
    explicit Plain(QColor colour, QSize size)
    {
        setAutoFillBackground(true);
        QPalette palette;
        palette.setColor(QPalette::Window, colour);
        setPalette(palette);
        resize(size);
    }
};

QStringList pngs(const QTemporaryDir& dir)
{
    return QDir(dir.path()).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
}

QColor centre(const QTemporaryDir& dir, const char* file)
{
    const QImage image(QDir(dir.path()).filePath(QString::fromLatin1(file)));
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

// Frames drawn into prepared and reused pixels show the widget of their own moment, never a
// frame written before them.
TEST(FrameWriter, NumbersEachFrameAndDrawsItAfresh)
{
    QTemporaryDir dir;
    Plain red(Qt::red, QSize(40, 30));
    Plain blue(Qt::blue, QSize(40, 30));
    {
        FrameWriter frames(QDir(dir.path()));
        frames.prepare(red, 2);
        frames.take(red, QStringLiteral("a-rest"));
        frames.take(blue, QStringLiteral("a-drag"));
        frames.finish();
        frames.take(red, QStringLiteral("a-land"));
        frames.take(blue, QStringLiteral("a-after"));
        frames.finish();
        EXPECT_EQ(frames.count(), 4);
    }
    EXPECT_EQ(pngs(dir), (QStringList{"000-a-rest.png", "001-a-drag.png", "002-a-land.png", "003-a-after.png"}));
    EXPECT_EQ(centre(dir, "000-a-rest.png"), QColor(Qt::red));
    EXPECT_EQ(centre(dir, "001-a-drag.png"), QColor(Qt::blue));
    EXPECT_EQ(centre(dir, "002-a-land.png"), QColor(Qt::red));
    EXPECT_EQ(centre(dir, "003-a-after.png"), QColor(Qt::blue));
    EXPECT_EQ(QImage(QDir(dir.path()).filePath("000-a-rest.png")).size(), QSize(40, 30) * red.devicePixelRatioF());
}

// A widget that gives no picture takes no number; a second run overwrites the same numbers.
TEST(FrameWriter, SkipsAnEmptyWidgetAndOverwritesAnEarlierRun)
{
    QTemporaryDir dir;
    Plain empty(Qt::red, QSize(0, 0));
    Plain blue(Qt::blue, QSize(20, 20));
    Plain red(Qt::red, QSize(20, 20));
    {
        FrameWriter frames(QDir(dir.path()));
        frames.prepare(empty, 3);
        frames.take(empty, QStringLiteral("x"));
        EXPECT_EQ(frames.count(), 0);
        frames.take(blue, QStringLiteral("x"));
    }
    {
        FrameWriter again(QDir(dir.path()));
        again.take(red, QStringLiteral("x"));
    }
    EXPECT_EQ(pngs(dir), QStringList{"000-x.png"});
    EXPECT_EQ(centre(dir, "000-x.png"), QColor(Qt::red));
}

} // namespace
