// Texts a page's picture copies from stamps kept by earlier pictures have the pixels of the same
// texts drawn glyph by glyph, wherever what lies under them is not the ground they were kept on.
#include "almanac/page_plan.h"
#include "almanac/text_stamps.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <functional>

namespace {

const QSizeF page(240, 80);
const Rgb paper{0.98, 0.97, 0.95, 1};
const Rgb ink{0.1, 0.12, 0.3, 1};
const Rgb band{0.8, 0.82, 0.95, 1};

using Marks = std::function<void(PagePlan&)>;

void text(PagePlan& plan, const QString& shown, QPointF at, double opacity = 1)
{
    plan.addText(QStringLiteral("title"), {}, shown, PagePlan::style(13), 200, at, PagePlan::Anchor::topLeft, ink,
                 opacity);
}

PagePlan planned(qreal scale, const Marks& marks)
{
    PagePlan plan(page, scale);
    plan.paper = paper;
    marks(plan);
    return plan;
}

// The plan through its picture, as a page paints it, and its marks without texts through their
// picture with its texts drawn over them glyph by glyph.
std::pair<QImage, QImage> painted(qreal scale, const Marks& marks)
{
    QImage kept((page * scale).toSize(), QImage::Format_RGB32);
    kept.setDevicePixelRatio(scale);
    QImage drawn = kept;
    const PagePlan plan = planned(scale, marks);
    PagePlan bare = plan;
    bare.texts.clear();
    {
        QPainter painter(&kept);
        plan.paint(painter);
    }
    {
        QPainter painter(&drawn);
        bare.paint(painter);
        for (const PagePlan::Text& text : plan.texts)
            text.draw(painter, text.topLeft());
    }
    return {kept, drawn};
}

} // namespace

TEST(TextStamps, CopiedTextsHaveThePixelsOfDrawnOnes)
{
    const QString title = QStringLiteral("Quarterly planning");
    // Each row's texts are first kept alone on the paper, where they stand in the row.
    struct Case {
        const char* name;
        Marks alone;
        Marks marks;
    };
    const Case cases[] = {
        {"on the paper where it was kept", [&](PagePlan& p) { text(p, title, {20.3, 10.7}); },
         [&](PagePlan& p) { text(p, title, {20.3, 10.7}); }},
        {"over a text drawn before it",
         [&](PagePlan& p) {
             text(p, title, {20, 10});
             text(p, QStringLiteral("Board review"), {60, 40});
         },
         [&](PagePlan& p) {
             text(p, title, {20, 10});
             text(p, title, {23, 12});
             text(p, QStringLiteral("Board review"), {60, 40});
             text(p, QStringLiteral("Board review"), {60, 40});
         }},
        {"on a band it was not kept on", [&](PagePlan& p) { text(p, title, {30, 30}); },
         [&](PagePlan& p) {
             p.addFill({QStringLiteral("band"), {}, PagePlan::Fill::Shape::rounded, QRectF(20, 24, 200, 30), 6, band, 1,
                        std::nullopt});
             text(p, title, {30, 30});
         }},
        {"across the edge of a band", [&](PagePlan& p) { text(p, title, {30, 30}); },
         [&](PagePlan& p) {
             p.addFill({QStringLiteral("band"), {}, PagePlan::Fill::Shape::rect, QRectF(60, 0, 30, 80), 0, band, 1,
                        std::nullopt});
             text(p, title, {30, 30});
         }},
        {"crossed by a line", [&](PagePlan& p) { text(p, title, {30, 30}); },
         [&](PagePlan& p) {
             p.lines.moveTo(100.5, 0);
             p.lines.lineTo(100.5, 80);
             p.lineColor = ink;
             text(p, title, {30, 30});
         }},
        {"faded", [&](PagePlan& p) { text(p, title, {30, 30}); },
         [&](PagePlan& p) { text(p, title, {30, 30}, 0.45); }},
        {"past the page's edges", [&](PagePlan& p) { text(p, title, {30, 30}); },
         [&](PagePlan& p) {
             text(p, title, {-30, 30});
             text(p, title, {180, 70});
         }},
    };
    for (const qreal scale : {1.0, 2.0}) {
        for (const Case& row : cases) {
            SCOPED_TRACE(testing::Message() << row.name << " at scale " << scale);
            TextStamps::forget();
            painted(scale, row.alone);
            const auto [kept, drawn] = painted(scale, row.marks);
            EXPECT_TRUE(kept == drawn);
        }
    }
}
