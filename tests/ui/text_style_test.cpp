#include "ui/text_style.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

QImage canvas()
{
    QImage image(QSize(420, 120) * 2, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    image.fill(Qt::white);
    return image;
}

} // namespace

// Texts are laid out once and drawn from that layout on later paints: the glyphs land where
// Qt's own text drawing puts them, on the first paint and on every one after it.
TEST(TextStyle, DrawsTheGlyphsQtsOwnTextDrawingDraws)
{
    struct Case {
        const char* name;
        TextStyle style;
    };
    const Case cases[] = {
        {"Inter", TextStyle::system(13)},
        {"semibold italic Inter", TextStyle::system(11, QFont::DemiBold).italic()},
        {"serif", TextStyle::serif(17)},
        {"serif drawn as outlines", TextStyle::serif(36, QFont::ExtraLight)},
    };
    const QString text = QStringLiteral("Quarterly plan \u2014 9:41 \u00e9t\u00e9");
    const QPointF baseline(10.25, 70.5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage qt = canvas();
        {
            QPainter painter(&qt);
            painter.setFont(c.style.font());
            painter.drawText(baseline, text);
        }
        ASSERT_NE(qt, canvas());
        for (int paint = 0; paint < 2; ++paint) {
            QImage ours = canvas();
            QPainter painter(&ours);
            c.style.draw(painter, baseline, text);
            painter.end();
            EXPECT_EQ(ours, qt) << "paint " << paint;
        }
    }
}

TEST(TextStyle, TabularDigitsSitCentredInTheWidestDigitsCell)
{
    const TextStyle plain = TextStyle::system(12);
    const TextStyle tabular = plain.tabular();
    const QPointF baseline(10, 60);
    QImage qt = canvas();
    {
        // "1" centred in the cell of the widest digit, then ":" right after that cell.
        QPainter painter(&qt);
        painter.setFont(plain.font());
        const qreal cell = tabular.width(QStringLiteral("0"));
        painter.drawText(baseline + QPointF((cell - plain.width(QStringLiteral("1"))) / 2, 0), QStringLiteral("1"));
        painter.drawText(baseline + QPointF(cell, 0), QStringLiteral(":"));
    }
    QImage ours = canvas();
    {
        QPainter painter(&ours);
        tabular.draw(painter, baseline, QStringLiteral("1:"));
    }
    EXPECT_EQ(ours, qt);
}
