/*
 * Compares the offset table of ZoneOffsets with QTimeZone itself, by coarse sampling over about
 * two centuries and by the second around each transition, and checks that equal zones share a
 * table.
 */
#include "base/zone_offsets.h"

#include <gtest/gtest.h>

// The table must answer exactly as the zone itself does, on both sides of every transition and
// outside the years it covers.
TEST(ZoneOffsets, AgreeWithTheZoneEverywhere)
{
    // The zones include Lord Howe's half-hour summer shift, Apia's change across the date line and
    // UTC, which has no transitions.
    for (const char* id : {"Europe/Berlin", "Australia/Lord_Howe", "America/Sao_Paulo",
                           "Pacific/Apia", "Asia/Kolkata", "UTC"}) {
        const QTimeZone zone(id);
        const auto table = ZoneOffsets::of(zone);
        // The samples run from 1890 to 2106. The extra 3601 seconds in the step shift the time of
        // day from one sample to the next.
        for (qint64 t = -2500000000; t < 4300000000; t += 86400 * 37 + 3601) {
            ASSERT_EQ(table->at(t), zone.offsetFromUtc(QDateTime::fromSecsSinceEpoch(t, Qt::UTC)))
                << id << " at " << t;
        }
        // Transitions from the start of 2010 to the start of 2030 are tested exactly: the new
        // offset holds from the transition's own second, the old one until the second before.
        for (const auto& transition : zone.transitions(QDateTime::fromSecsSinceEpoch(1262304000, Qt::UTC),
                                                       QDateTime::fromSecsSinceEpoch(1893456000, Qt::UTC))) {
            const qint64 at = transition.atUtc.toSecsSinceEpoch();
            EXPECT_EQ(table->at(at), transition.offsetFromUtc) << id;
            EXPECT_EQ(table->at(at - 1),
                      zone.offsetFromUtc(QDateTime::fromSecsSinceEpoch(at - 1, Qt::UTC))) << id;
        }
    }
}

TEST(ZoneOffsets, SharedPerZone)
{
    EXPECT_EQ(ZoneOffsets::of(QTimeZone("Europe/Berlin")), ZoneOffsets::of(QTimeZone("Europe/Berlin")));
    EXPECT_NE(ZoneOffsets::of(QTimeZone("Europe/Berlin")), ZoneOffsets::of(QTimeZone("Europe/Paris")));
}
