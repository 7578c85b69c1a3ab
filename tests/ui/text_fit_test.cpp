/*
 * Checks how text is measured and shortened to a width: picking the first of several wordings that
 * fits, eliding at the end or in the middle, and fitting with no stray blanks or split characters.
 * The text style does the measuring, and most limits are either compared with its widths or taken
 * from them, so the cases follow the font in use.
 */
#include "ui/text_fit.h"

#include <gtest/gtest.h>

namespace {

const TextStyle strip = TextStyle::system(12, QFont::DemiBold);

TEST(TextStyle, TabularDigitsAllTakeTheWidestAdvance)
{
    const TextStyle tabular = strip.tabular();
    // The two texts differ only in their digits, so equal widths mean equal advances.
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
    // Nothing fits into 5, and the last candidate is returned although it is too wide; an empty
    // list gives an empty string.
    EXPECT_EQ(TextFit::firstFitting(candidates, strip, 5), QStringLiteral("12 min"));
    EXPECT_EQ(TextFit::firstFitting({}, strip, 76), QString());
}

TEST(TextFit, FitsByTheWidthRoundedUp)
{
    const QString text = QStringLiteral("Starting now");
    const qreal rounded = TextFit::roundedWidth(strip, text);
    EXPECT_EQ(TextFit::firstFitting({ text, QStringLiteral("Now") }, strip, rounded), text);
    // The rounded width is what is compared: a text 70.2 wide counts as 71, so it fits into 71 but
    // not into 70.5.
    EXPECT_EQ(TextFit::firstFitting({ text, QStringLiteral("Now") }, strip, rounded - 0.5), QStringLiteral("Now"));
}

TEST(TextFit, ElidesAtTheEndOrInTheMiddle)
{
    const TextStyle body = TextStyle::system(13);
    const QString text = QStringLiteral("Quarterly planning with the whole design team");
    EXPECT_EQ(TextFit::elided(text, body, 1000, Qt::ElideRight), text);

    const QString tail = TextFit::elided(text, body, 120, Qt::ElideRight);
    EXPECT_TRUE(tail.endsWith(QChar(0x2026)));
    // The ellipsis is a single UTF-16 unit, so chopping one leaves the part kept from the text.
    EXPECT_TRUE(text.startsWith(tail.chopped(1)));
    EXPECT_LE(body.width(tail), 120);
    EXPECT_GT(body.width(TextFit::elided(text, body, 140, Qt::ElideRight)), body.width(tail));

    const QString middle = TextFit::elided(text, body, 120, Qt::ElideMiddle);
    const qsizetype dots = middle.indexOf(QChar(0x2026));
    ASSERT_GT(dots, 0);
    EXPECT_TRUE(text.startsWith(middle.left(dots)));
    // What follows the ellipsis must be the text's own ending, so both ends survive the cut.
    EXPECT_TRUE(text.endsWith(middle.mid(dots + 1)));
    EXPECT_LE(body.width(middle), 120);
}

TEST(TextFit, NeverCutsACharacterInHalf)
{
    const TextStyle body = TextStyle::system(13);
    // Each emoji takes two UTF-16 units, so a cut by units could fall inside one. The steps of 3
    // pixels move the cut across the row of them.
    const QString text = QStringLiteral("Lunch \U0001F37D\U0001F37D\U0001F37D\U0001F37D\U0001F37D\U0001F37D");
    for (int width = 10; width < 120; width += 3) {
        const QString cut = TextFit::elided(text, body, width, Qt::ElideRight);
        EXPECT_FALSE(cut.chopped(1).back().isHighSurrogate()) << width;
    }
    // With no room even for the ellipsis, elided() still returns it, whereas fitted() below
    // returns nothing in such a case.
    EXPECT_EQ(TextFit::elided(text, body, 1, Qt::ElideRight), QStringLiteral("\u2026"));
}

TEST(TextFit, FittedIsWholeOrABeginningWithAnEllipsisOrNothing)
{
    const TextStyle body = TextStyle::system(13);
    const QString ellipsis = QStringLiteral("\u2026");
    struct Case {
        const char* name;
        QString text;
        qreal width;  // of the limit; negative: the text's own width
        QString fitted;
    };
    const QString team = QStringLiteral("Team \tsync with design");
    // The limits are measured from the expected results. "W…" fits at exactly its own width; half
    // a pixel less gives an empty string and not a lone ellipsis.
    const Case cases[] = {
        {"fits exactly", team, -1, team},
        {"a blank and a tab before the cut are trimmed", team, body.width(QStringLiteral("Team") + ellipsis),
         QStringLiteral("Team") + ellipsis},
        {"below one character", QStringLiteral("Wide"), body.width(QStringLiteral("W") + ellipsis) - 0.5, {}},
        {"one character and the ellipsis", QStringLiteral("Wide"), body.width(QStringLiteral("W") + ellipsis),
         QStringLiteral("W") + ellipsis},
        {"nothing at all", QStringLiteral("Wide"), 0, {}},
        {"leading blanks go too", QStringLiteral("  Wide open"), body.width(QStringLiteral("Wi") + ellipsis),
         QStringLiteral("Wi") + ellipsis},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TextFit::fitted(c.text, body, c.width < 0 ? body.width(c.text) : c.width), c.fitted);
    }
}

TEST(TextFit, FittedCutsBetweenWholeCharacters)
{
    const TextStyle body = TextStyle::system(13);
    // Each accent is a combining mark of its own after its letter, so "é" here is two units that
    // must stay together.
    const QString accents = QStringLiteral("Cafe\u0301 Rene\u0301e\u0301 Zoe\u0308");
    // The flag stands after a blank: Qt 6.4's finder splits a flag that directly follows an emoji.
    const QString family = QStringLiteral("Trip \U0001F469\u200D\U0001F469\u200D\U0001F467 \U0001F1EF\U0001F1F5 ok");
    for (const QString& text : {accents, family}) {
        // Stays below the text's full width, so the whole text cannot come back and each result is
        // either empty or ends in an ellipsis.
        for (int width = 1; width < int(body.width(text)); width += 2) {
            SCOPED_TRACE(width);
            const QString cut = TextFit::fitted(text, body, width);
            // Too narrow for one character and the ellipsis, which is a valid answer.
            if (cut.isEmpty())
                continue;
            ASSERT_TRUE(cut.endsWith(QChar(0x2026)));
            const QString kept = cut.chopped(1);
            EXPECT_TRUE(text.startsWith(kept));
            EXPECT_LE(body.width(cut), width);
            // The next character is whole: no combining mark, joiner or second half left over.
            const QChar next = text.at(kept.size());
            EXPECT_FALSE(next.isLowSurrogate());
            EXPECT_NE(next.category(), QChar::Mark_NonSpacing);
            EXPECT_NE(next, QChar(0x200D));
            EXPECT_FALSE(kept.endsWith(QStringLiteral("\U0001F1EF"))); // half a flag
        }
    }
}

} // namespace
