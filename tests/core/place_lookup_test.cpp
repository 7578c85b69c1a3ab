/*
 * Checks how free text leads to a place name and a time zone. PlaceLookup::place joins the texts
 * it is given and prefers a city name to an airport code; lookUp wraps it for tests that have a
 * single text. The remaining tests cover the tables behind the lookup and the two address
 * patterns.
 */
#include "core/place_lookup.h"

#include <gtest/gtest.h>

namespace {

std::optional<PlaceLookup::Place> lookUp(const QString& text)
{
    return PlaceLookup::place({text});
}

} // namespace

TEST(PlaceLookup, TablesHaveEveryRowAndEachZoneIsKnown)
{
    EXPECT_EQ(PlaceLookup::cities().size(), 49);
    EXPECT_EQ(PlaceLookup::airports().size(), 41);
    for (const auto& city : PlaceLookup::cities())
        EXPECT_TRUE(QTimeZone(city.zone.toUtf8()).isValid()) << city.zone.toStdString();
    for (const auto& airport : PlaceLookup::airports())
        EXPECT_TRUE(QTimeZone(airport.zone.toUtf8()).isValid()) << airport.name.toStdString();
    // Two rows checked by position, the second being index 48, show a row lost or moved even where
    // the count still fits.
    EXPECT_EQ(PlaceLookup::cities().at(44).zone, QStringLiteral("Pacific/Honolulu"));
    EXPECT_EQ(PlaceLookup::cities().last().zone, QStringLiteral("America/Los_Angeles"));
}

TEST(PlaceLookup, FindsTheFirstKnownPlace)
{
    struct Case {
        QString text;
        std::optional<QString> name; // none: nothing found
        QByteArray zone;
    };
    // City names match in any case, with or without accents, and even inside a word: "chrome"
    // holds "rome". Codes need capitals, so "LAX" is found and "lax" is not, but a digit may
    // follow, as in "SJC2". The name returned can differ from the one written: Kyoto gives Osaka.
    // "Frankfurt" alone finds nothing, though FRA does.
    const QList<Case> cases{
        {"Bangsar South, KL", QStringLiteral("Kuala Lumpur"), "Asia/Kuala_Lumpur"},
        {"Ryokan in Kyoto", QStringLiteral("Osaka"), "Asia/Tokyo"},
        {"Flight to Montreal", QStringLiteral("Montréal"), "America/Toronto"},
        {QStringLiteral("MONTRÉAL"), QStringLiteral("Montréal"), "America/Toronto"},
        {QStringLiteral("Ciudad de México"), QStringLiteral("Mexico City"), "America/Mexico_City"},
        {"Hotel near LAX", QStringLiteral("Los Angeles"), "America/Los_Angeles"},
        {"hotel near lax", std::nullopt, ""},
        {"SFO-JFK", QStringLiteral("San Francisco"), "America/Los_Angeles"},
        {"XYZ then JFK", QStringLiteral("New York"), "America/New_York"},
        {"Frankfurt", std::nullopt, ""},
        {"Fly FRA", QStringLiteral("Frankfurt"), "Europe/Berlin"},
        {"SJC2", QStringLiteral("San Jose"), "America/Los_Angeles"},
        {"Install chrome", QStringLiteral("Rome"), "Europe/Rome"},
        {"Paris, TX", QStringLiteral("Paris"), "Europe/Paris"},
        {"Boston then Tokyo", QStringLiteral("Tokyo"), "Asia/Tokyo"},
        {"JFK to Berlin", QStringLiteral("Berlin"), "Europe/Berlin"},
        {"Hilton Honolulu", QStringLiteral("Honolulu"), "Pacific/Honolulu"},
        {"", std::nullopt, ""},
    };
    for (const Case& c : cases) {
        const auto found = lookUp(c.text);
        // Stops the test on a mismatch, because the lines below read both optionals and one of
        // them would be empty.
        ASSERT_EQ(found.has_value(), c.name.has_value()) << c.text.toStdString();
        if (!found)
            continue;
        EXPECT_EQ(found->name, *c.name) << c.text.toStdString();
        EXPECT_EQ(found->zone.id(), c.zone) << c.text.toStdString();
    }
}

TEST(PlaceLookup, JoinsTextsAndSkipsAbsentOnes)
{
    // No texts and nothing but absent texts both mean no place.
    EXPECT_FALSE(PlaceLookup::place({}).has_value());
    EXPECT_FALSE(PlaceLookup::place({std::nullopt, std::nullopt}).has_value());
    // Joined with a blank, so "new" and "york" from two texts still name New York.
    const auto joined = PlaceLookup::place({QStringLiteral("Hotel New"), std::nullopt, QStringLiteral("York")});
    ASSERT_TRUE(joined.has_value());
    EXPECT_EQ(joined->name, QStringLiteral("New York"));
    // Cities win over codes wherever they stand.
    EXPECT_EQ(PlaceLookup::place({QStringLiteral("LHR"), QStringLiteral("dinner in Dubai")})->name,
              QStringLiteral("Dubai"));
}

TEST(PlaceLookup, AddressPatterns)
{
    const QRegularExpression* us = PlaceLookup::usAddress();
    const QRegularExpression* ca = PlaceLookup::caAddress();
    // The patterns come as pointers, so a null one has to end the test before match is called
    // through it.
    ASSERT_TRUE(us && ca);
    // One sign is enough: a ZIP code, with or without its four extra digits, or a country name in
    // any case.
    for (const char* text : {"SF, CA 94103", "94103-1234", "Austin, usa", "Paris, États-Unis"})
        EXPECT_TRUE(us->match(QString::fromUtf8(text)).hasMatch()) << text;
    // A sixth digit rules out a ZIP code, and "usa" must stand as a word of its own, which it does
    // not inside "Busan".
    for (const char* text : {"941031", "Busan"})
        EXPECT_FALSE(us->match(QString::fromUtf8(text)).hasMatch()) << text;
    // The blank within a postal code may be missing and its letters may be small.
    for (const char* text : {"Toronto ON M5V 3L9", "m5v3l9", "canada"})
        EXPECT_TRUE(ca->match(QString::fromUtf8(text)).hasMatch()) << text;
    EXPECT_FALSE(ca->match(QStringLiteral("Canadian Rockies")).hasMatch());
}
