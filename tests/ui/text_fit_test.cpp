#include "ui/text_fit.h"

#include <gtest/gtest.h>

namespace {

const TextStyle strip = TextStyle::system(12, QFont::DemiBold);

TEST(TextStyle, TabularDigitsAllTakeTheWidestAdvance)
{
    const TextStyle tabular = strip.tabular();
    EXPECT_DOUBLE_EQ(tabular.width(QStringLiteral("11 min")), tabular.width(QStringLiteral("00 min")));
    // Inter's own digits are proportional, so plain "1" is narrower than plain "0".
    EXPECT_LT(strip.width(QStringLiteral("1")), strip.width(QStringLiteral("0")));
    EXPECT_GE(tabular.width(QStringLiteral("1")), strip.width(QStringLiteral("0")));
}

TEST(TextFit, TakesTheFirstCandidateThatFitsElseTheLast)
{
    const QStringList candidates { QStringLiteral("Starts in 12 min"), QStringLiteral("In 12 min"),
                                   QStringLiteral("12 min") };
    EXPECT_EQ(TextFit::firstFitting(candidates, strip, 76), QStringLiteral("In 12 min"));
    EXPECT_EQ(TextFit::firstFitting(candidates, strip, 200), QStringLiteral("Starts in 12 min"));
    EXPECT_EQ(TextFit::firstFitting(candidates, strip, 5), QStringLiteral("12 min"));
    EXPECT_EQ(TextFit::firstFitting({}, strip, 76), QString());
}

TEST(TextFit, FitsByTheWidthRoundedUp)
{
    const QString text = QStringLiteral("Starting now");
    const qreal rounded = TextFit::roundedWidth(strip, text);
    EXPECT_EQ(TextFit::firstFitting({ text, QStringLiteral("Now") }, strip, rounded), text);
    EXPECT_EQ(TextFit::firstFitting({ text, QStringLiteral("Now") }, strip, rounded - 0.5), QStringLiteral("Now"));
}

TEST(TextFit, ElidesAtTheEndOrInTheMiddle)
{
    const TextStyle body = TextStyle::system(13);
    const QString text = QStringLiteral("Quarterly planning with the whole design team");
    EXPECT_EQ(TextFit::elided(text, body, 1000, Qt::ElideRight), text);

    const QString tail = TextFit::elided(text, body, 120, Qt::ElideRight);
    EXPECT_TRUE(tail.endsWith(QChar(0x2026)));
    EXPECT_TRUE(text.startsWith(tail.chopped(1)));
    EXPECT_LE(body.width(tail), 120);
    EXPECT_GT(body.width(TextFit::elided(text, body, 140, Qt::ElideRight)), body.width(tail));

    const QString middle = TextFit::elided(text, body, 120, Qt::ElideMiddle);
    const qsizetype dots = middle.indexOf(QChar(0x2026));
    ASSERT_GT(dots, 0);
    EXPECT_TRUE(text.startsWith(middle.left(dots)));
    EXPECT_TRUE(text.endsWith(middle.mid(dots + 1)));
    EXPECT_LE(body.width(middle), 120);
}

TEST(TextFit, NeverCutsACharacterInHalf)
{
    const TextStyle body = TextStyle::system(13);
    const QString text = QStringLiteral("Lunch \U0001F37D\U0001F37D\U0001F37D\U0001F37D\U0001F37D\U0001F37D");
    for (int width = 10; width < 120; width += 3) {
        const QString cut = TextFit::elided(text, body, width, Qt::ElideRight);
        EXPECT_FALSE(cut.chopped(1).back().isHighSurrogate()) << width;
    }
    EXPECT_EQ(TextFit::elided(text, body, 1, Qt::ElideRight), QStringLiteral("\u2026"));
}

} // namespace
