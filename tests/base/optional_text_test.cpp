#include "base/optional_text.h"

#include <gtest/gtest.h>

namespace {

// Absent and empty are two values, however the empty text was made: the stored forms and the
// comparisons of events tell them apart.
TEST(OptionalTextTest, AnEmptyTextIsPresentAndDiffersFromNone)
{
    struct Case {
        const char* name;
        OptionalText text;
        bool present;
    };
    const Case cases[] = {
        {"made empty", OptionalText(), false},
        {"nothing", std::nullopt, false},
        {"an absent optional", std::optional<QString>(), false},
        {"a null text", QString(), true},
        {"an optional holding a null text", std::optional<QString>(QString()), true},
        {"an empty literal", "", true},
        {"a word", QStringLiteral("Room 4"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.text.has_value(), c.present);
        EXPECT_EQ(c.text == OptionalText(), !c.present);
        EXPECT_EQ(std::optional<QString>(c.text).has_value(), c.present);
        EXPECT_EQ(c.text->isNull(), !c.present);
    }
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
