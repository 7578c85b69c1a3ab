#include "base/optional_text.h"

#include <gtest/gtest.h>

namespace {

// Absent and empty are two values, however the empty text was made: the stored forms and the
// comparisons of events tell them apart.
TEST(OptionalTextTest, AnEmptyTextIsPresentAndDiffersFromNone)
{
    const auto expectPresent = [](const OptionalText& text, bool present) {
        EXPECT_EQ(text.has_value(), present);
        EXPECT_EQ(text == OptionalText(), !present);
        EXPECT_EQ(std::optional<QString>(text).has_value(), present);
        EXPECT_EQ(text->isNull(), !present);
    };
    for (const OptionalText& none : {OptionalText(), OptionalText(std::nullopt), OptionalText(std::optional<QString>())})
        expectPresent(none, false);
    // A null text or an optional holding one is there, as an empty one is.
    for (const OptionalText& some : {OptionalText(QString()), OptionalText(std::optional<QString>(QString())),
                                     OptionalText(""), OptionalText(QStringLiteral("Room 4"))})
        expectPresent(some, true);
    EXPECT_NE(OptionalText(""), OptionalText());
    EXPECT_NE(qHash(OptionalText("")), qHash(OptionalText()));
    EXPECT_EQ(OptionalText("Room 4"), "Room 4");
    EXPECT_FALSE(OptionalText() == "");
}

TEST(OptionalTextTest, AnEditLeavesAPresentTextPresentAndAnAbsentOneAlone)
{
    OptionalText text("Room 4");
    text.edit([](QString& own) { own = QString(); });
    EXPECT_EQ(text, "");
    OptionalText none;
    bool called = false;
    none.edit([&called](QString&) { called = true; });
    EXPECT_FALSE(called);
    EXPECT_FALSE(none);
}

} // namespace
