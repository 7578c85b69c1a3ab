/*
 * Combines blocks of flat colour into larger pictures, renders them and samples single pixels to
 * see where each part landed. Sizes and margins are given in points while the samples are in
 * pixels, two to a point, so a coordinate in a check is double its place in the layout. The last
 * test goes on to the files on disk and captures standard output, where a picture that can't be
 * rendered is named.
 */
#include "devmodes/pictures/picture.h"
#include "devmodes/pictures/snapshots.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QTemporaryDir>
#include <QWidget>

namespace {

// The painter function captures size and colour by value because it runs later, when the picture
// is rendered and these arguments are gone.
Picture block(QSizeF size, const QColor& color)
{
    return Picture::painted(size, [size, color](QPainter& painter) { painter.fillRect(QRectF(QPointF(), size), color); });
}

QColor at(const QImage& image, int x, int y)
{
    return image.pixelColor(x, y);
}

TEST(Picture, CompositionSizes)
{
    const Picture a = block({10, 20}, Qt::red);
    const Picture b = block({30, 5}, Qt::blue);
    struct SizeCase {
        const char* name;
        Picture picture;
        QSizeF size;
    };
    // Worked from a at 10x20 and b at 30x5: the inset adds 1 + 3 across and 2 + 4 down, giving
    // 14x26. The column takes the wider 30 and stacks 20 + 10 + 5 = 35, and the row adds 10 + 4 +
    // 30 = 44 and keeps the taller 20.
    const SizeCase cases[] = {
        {"inset", a.inset(QMarginsF(1, 2, 3, 4)), {14, 26}},
        {"backdrop", a.onBackdrop(24), {58, 68}},
        {"framed", a.framed({100, 50}), {100, 50}},
        {"column", Picture::column({a, b}, 10), {30, 35}},
        {"row", Picture::row({a, b}, 4, Qt::AlignTop), {44, 20}},
        {"layers", Picture::layers({a, b}), {30, 20}},
        {"clipped and shadowed keep their size", a.clipped(4).shadowed(Qt::black, 8, {0, 3}), {10, 20}},
        {"empty column", Picture::column({}, 10), {0, 0}},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.picture.size, c.size);
    }
}

TEST(Picture, PlacesItsPartsAtScaleTwo)
{
    const Picture a = block({10, 10}, Qt::red);
    // Right-aligned and centred, the block covers points 20 to 30 across and 10 to 20 down, which
    // is pixels 40 to 60 and 20 to 40. The samples fall inside it, to its left and above it.
    const QImage framed = a.framed({30, 30}, Qt::AlignRight | Qt::AlignVCenter).on(Qt::white).render();
    ASSERT_EQ(framed.size(), QSize(60, 60));
    EXPECT_EQ(framed.devicePixelRatio(), 2);
    EXPECT_EQ(at(framed, 55, 30), QColor(Qt::red));
    EXPECT_EQ(at(framed, 30, 30), QColor(Qt::white));
    EXPECT_EQ(at(framed, 55, 5), QColor(Qt::white));

    const QImage stacked = Picture::row({a, block({10, 30}, Qt::blue)}, 0, Qt::AlignVCenter).render();
    EXPECT_EQ(at(stacked, 10, 30), QColor(Qt::red));
    // Above the centred short block nothing is painted, so the row stays transparent there.
    EXPECT_EQ(at(stacked, 10, 5).alpha(), 0);

    const QImage backdrop = a.onBackdrop(24).render();
    EXPECT_EQ(at(backdrop, 2, 2).rgb(), backdropGrey().rgb());
    EXPECT_EQ(backdropGrey().red(), 240);
}

TEST(Picture, ClipsCornersAndCastsAShadowOutside)
{
    const Picture card = block({40, 40}, Qt::black).clipped(10);
    const QImage clipped = card.render();
    EXPECT_EQ(at(clipped, 0, 0).alpha(), 0);
    EXPECT_EQ(at(clipped, 40, 40), QColor(Qt::black));

    // A shadow doesn't enlarge its picture, so the inset provides the room it falls into. The card
    // then covers pixels 40 to 120, and rows 124 and 36 lie about equally far outside its bottom
    // and top edges.
    const QImage shadowed = block({40, 40}, Qt::white).shadowed(Qt::black, 8, {0, 3}).inset(20).render();
    EXPECT_EQ(at(shadowed, 80, 80), QColor(Qt::white));
    const QColor below = at(shadowed, 80, 124);
    EXPECT_GT(below.alpha(), 0);
    EXPECT_LT(below.alpha(), 255);
    EXPECT_GT(below.alpha(), at(shadowed, 80, 36).alpha()); // cast downward
}

TEST(Picture, AViewDrawsAtItsSizeHint)
{
    struct Square : QWidget {
        QSize sizeHint() const override { return {16, 8}; }
        void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Qt::green); }
    } view;
    // The view is never shown or resized; its size hint alone decides the picture's size.
    const Picture picture = Picture::of(view);
    EXPECT_EQ(picture.size, QSizeF(16, 8));
    EXPECT_EQ(at(picture.inset(2).render(), 10, 10), QColor(Qt::green));
}

TEST(Snapshots, WritesPicturesAndNamesTheOnesThatCannotBe)
{
    QTemporaryDir dir;
    const QDir folder = Snapshots::folder(dir.filePath(QStringLiteral("a/b/c")));
    EXPECT_TRUE(folder.exists());
    testing::internal::CaptureStdout();
    Snapshots::write(block({20, 10}, Qt::red), folder, QStringLiteral("red"));
    Snapshots::write(Picture::column({}, 0), folder, QStringLiteral("empty"));
    // This write fails too, but adds nothing to standard output: only the picture without a size
    // is named there.
    Snapshots::write(block({20, 10}, Qt::red), QDir(dir.filePath(QStringLiteral("missing"))), QStringLiteral("lost"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Couldn't render empty\n");
    EXPECT_EQ(QImage(folder.filePath(QStringLiteral("red.png"))).size(), QSize(40, 20));
    EXPECT_EQ(folder.entryList(QDir::Files), QStringList{QStringLiteral("red.png")});
}

} // namespace
