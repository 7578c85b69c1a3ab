/*
 * Runs a table of event locations through PhysicalPlace::of, which gives the trimmed text for a
 * place and nothing for calls, links, placeholders, bare numbers or very short texts.
 */
#include "core/physical_place.h"

#include <gtest/gtest.h>

TEST(PhysicalPlace, TellsPlacesFromCallsAndPlaceholders)
{
    struct Case {
        std::optional<QString> location;
        std::optional<QString> place;
    };
    // Length counts after trimming, so "  ab  " fails as "ab" does. Line breaks inside a place
    // stay, those around it go. "ZOOM" shows that case does not matter.
    const QList<Case> cases{
        {std::nullopt, std::nullopt},
        {QStringLiteral("  Café Nero, 12 High St \n"), QStringLiteral("Café Nero, 12 High St")},
        {QStringLiteral("Line one\nLine two"), QStringLiteral("Line one\nLine two")},
        {QStringLiteral("ab"), std::nullopt},
        {QStringLiteral("  ab  "), std::nullopt},
        {QStringLiteral("ZOOM Meeting"), std::nullopt},
        {QStringLiteral("Microsoft Teams Meeting"), std::nullopt},
        {QStringLiteral("https://example.com/room"), std::nullopt},
        {QStringLiteral("meet.google.com/abc-defg-hij"), std::nullopt},
        {QStringLiteral("TBD"), std::nullopt},
        {QStringLiteral("Phone: +1 555 0100"), std::nullopt},
        {QStringLiteral("+1 555 0100"), std::nullopt},
        {QStringLiteral("12345"), std::nullopt},
        {QStringLiteral("Callowhill Street 5"), std::nullopt}, // "call" inside a longer word
        {QStringLiteral("Room 4"), QStringLiteral("Room 4")},
    };
    for (const Case& c : cases) {
        // A new event for each row, so no location carries over from the row before.
        CalEvent event;
        event.edit().location = c.location;
        EXPECT_EQ(PhysicalPlace::of(event), c.place) << c.location.value_or("(none)").toStdString();
    }
}
