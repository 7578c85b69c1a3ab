/*
 * Checks how time zone ids become a menu: grouped by region, sorted by city, labelled with the
 * abbreviation in use at a given moment, and handed to the owner when picked. The first tests call
 * the static functions with lists and moments of their own, so their results don't depend on the
 * computer's clock. The last one works a menu, whose region submenus stay empty until they open.
 */
#include "settings/zone_menu.h"

#include <gtest/gtest.h>

#include <QMenu>

namespace {

QStringList names(const QList<ZoneMenu::Region>& regions)
{
    QStringList list;
    for (const ZoneMenu::Region& region : regions)
        list.append(region.name);
    return list;
}

TEST(ZoneMenu, GroupsByRegionInTheFixedOrderAndLeavesOthersOut)
{
    // Europe comes first here and America fourth, yet America leads the result, so the order is
    // not taken from the input. Ids without a region, such as UTC, drop out.
    const QStringList system {"UTC", "Europe/Paris", "Antarctica/Troll", "America/New_York", "Indian/Maldives",
                              "Arctic/Longyearbyen", "Asia/Tokyo", "GMT"};
    const auto regions = ZoneMenu::regions(system);
    EXPECT_EQ(names(regions), (QStringList {"America", "Europe", "Asia", "Indian"}));

    const QStringList all = names(ZoneMenu::regions());
    // value(0) gives an empty string for an empty list, so the test fails there instead of
    // crashing.
    EXPECT_EQ(all.value(0), "America");
    EXPECT_FALSE(all.contains("Antarctica"));
    EXPECT_FALSE(all.contains("Arctic"));
}

TEST(ZoneMenu, SortsCitiesByPlainCharacterOrderOfTheirLabels)
{
    // Labels are compared, not ids. A blank sorts before a hyphen, so "Port of Spain" precedes
    // "Port-au-Prince"; by id the hyphen would come before the underscore and swap them. Buenos
    // Aires is sorted by its last part, not under Argentina.
    const QStringList system {"America/Porto_Velho", "America/Port-au-Prince", "America/Port_of_Spain",
                              "America/Argentina/Buenos_Aires"};
    const auto regions = ZoneMenu::regions(system);
    ASSERT_EQ(regions.size(), 1);
    EXPECT_EQ(regions[0].ids, (QStringList {"America/Argentina/Buenos_Aires", "America/Port_of_Spain",
                                            "America/Port-au-Prince", "America/Porto_Velho"}));
}

TEST(ZoneMenu, ItemTextsNameTheCityAndTheAbbreviationOfTheMoment)
{
    // The same zone gives EST or EDT depending on the moment passed in. A zone without a lettered
    // abbreviation shows its offset, and an unknown id keeps its city and the two blanks with
    // nothing after them.
    const struct {
        const char* name;
        QString id;
        QDateTime at;
        QString text;
    } rows[] = {
        {"winter", "America/New_York", QDateTime(QDate(2026, 1, 10), QTime(12, 0), Qt::UTC), "New York  EST"},
        {"summer", "America/New_York", QDateTime(QDate(2026, 7, 10), QTime(12, 0), Qt::UTC), "New York  EDT"},
        {"deep", "America/Argentina/Buenos_Aires", QDateTime(QDate(2026, 1, 10), QTime(12, 0), Qt::UTC),
         "Buenos Aires  -03"},
        {"unknown", "Nowhere/Lost_City", QDateTime(QDate(2026, 1, 10), QTime(12, 0), Qt::UTC),
         "Lost City  "},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ZoneMenu::itemText(row.id, row.at), row.text);
    }
    EXPECT_EQ(ZoneMenu::cityLabel("Europe/London"), "London");
    // An id without a slash is its own label.
    EXPECT_EQ(ZoneMenu::cityLabel("Solo"), "Solo");
}

TEST(ZoneMenu, HandsEveryPickToItsOwnerAndFillsASubmenuWhenItOpens)
{
    // Declared before the menu, whose callback holds a reference to it.
    QList<std::optional<QTimeZone>> picks;
    ZoneMenu menu(std::nullopt, [&](const std::optional<QTimeZone>& zone) { picks.append(zone); });
    EXPECT_EQ(menu.text(), "None");

    const QList<QAction*> actions = menu.menu()->actions();
    actions[0]->trigger();
    ASSERT_EQ(picks.size(), 1);
    EXPECT_FALSE(picks[0].has_value()) << "None picks none even when none is shown";

    QMenu* america = actions[2]->menu();
    ASSERT_NE(america, nullptr);
    // Empty until aboutToShow, which Qt sends when a submenu opens and the test sends by hand.
    EXPECT_TRUE(america->actions().isEmpty());
    Q_EMIT america->aboutToShow();
    // Kept as one named list, so that begin() and end() below belong to the same list.
    const QList<QAction*> cities = america->actions();
    const auto newYork = std::find_if(cities.begin(), cities.end(),
                                      [](QAction* a) { return a->text().startsWith("New York  "); });
    ASSERT_NE(newYork, cities.end());
    (*newYork)->trigger();
    ASSERT_EQ(picks.size(), 2);
    EXPECT_EQ(picks[1]->id(), "America/New_York");
}

} // namespace
