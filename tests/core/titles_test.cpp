/*
 * Checks how a raw event title is reduced to a head and an optional tail. Most tests feed tables
 * through compute, which is handed the user's names, and the last one goes through clean, which
 * takes the raw title alone.
 */
#include "core/titles.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    QString raw;
    QString head;
    // Unset when nothing is left beside the head, which is not equal to an empty string.
    std::optional<QString> tail;
};

void expectCleaned(const QList<Case>& cases, const QSet<QString>& myNames)
{
    for (const Case& c : cases) {
        const Titles::Clean cleaned = Titles::compute(c.raw, myNames);
        EXPECT_EQ(cleaned.head, c.head) << c.raw.toStdString();
        EXPECT_EQ(cleaned.tail, c.tail) << c.raw.toStdString();
    }
}

} // namespace

TEST(Titles, CleansNoiseAwayFromTheHead)
{
    // Segments holding only a date or a count such as "Sprint 12" are dropped, the first one left
    // becomes the head and the rest are joined with commas. A lone "Sprint 12" survives, while a
    // lone date leaves an empty head, unlike a blank title's "No title". A hyphen splits only with
    // blanks around it.
    expectCleaned({
                      {"", "No title", std::nullopt},
                      {" \n\t \n", "No title", std::nullopt},
                      {"Standup\n\nwith   team", "Standup with team", std::nullopt},
                      {"Design review - Monday, March 4th, 2024", "Design review", std::nullopt},
                      {"Standup | March 4th", "Standup", std::nullopt},
                      {"Sprint 12 | Planning | Roadmap meeting", "Planning", QStringLiteral("Roadmap")},
                      {"Sprint 12", "Sprint 12", std::nullopt},
                      {"Week 3 | Cohort #4 | Demo", "Demo", std::nullopt},
                      {"Monday, March 4", "", std::nullopt},
                      {"Review: Budget", "Review", QStringLiteral("Budget")},
                      {"Offsite — Berlin | Day 2", "Offsite", QStringLiteral("Berlin, Day 2")},
                      {"Launch | Tuesday, Jan 2 (tentative) | Notes", "Launch", QStringLiteral("Notes")},
                      {"Well-being talk", "Well-being talk", std::nullopt},
                      {"Budget: Q3 meeting", "Budget", QStringLiteral("Q3")},
                  },
                  {});
}

TEST(Titles, FlightsAreNamedByTheirDestination)
{
    // A known city takes its proper spelling, and the flight number moves to the tail as typed.
    // With an unknown city the title stays whole, later segments included, apart from the capital
    // F.
    expectCleaned({
                      {"Flight to Kyoto (JL 123)", "Flight to Osaka", QStringLiteral("JL 123")},
                      {"flight to montreal (ac871)", QStringLiteral("Flight to Montréal"), QStringLiteral("ac871")},
                      {"Flight to Atlantis", "Flight to Atlantis", std::nullopt},
                      {"flight to Atlantis | Monday, March 4", "Flight to Atlantis | Monday, March 4", std::nullopt},
                  },
                  {});
}

TEST(Titles, PairingsDropTheUser)
{
    // Names are lower-case single words, and a side is dropped only if every word in it is one of
    // them, so "Jane K" stays. If both sides are the user, nothing is dropped. "AND" in capitals
    // does not separate.
    const QSet<QString> me{"jane", "doe"};
    expectCleaned({
                      {"Jane <> Omar", "Omar", std::nullopt},
                      {"Omar and Jane", "Omar", std::nullopt},
                      {"Jane Doe x Omar Ali", "Omar Ali", std::nullopt},
                      {"Jane / Doe", "Jane / Doe", std::nullopt},
                      {"Omar & Mia", "Omar & Mia", std::nullopt},
                      {"Omar AND Jane", "Omar AND Jane", std::nullopt},
                      {"Jane K <> Omar", "Jane K <> Omar", std::nullopt},
                      {"Omar <> Jane | 1:1", "Omar", QStringLiteral("1:1")},
                  },
                  me);
    expectCleaned({{"Jane <> Omar", "Jane <> Omar", std::nullopt}}, {});
}

TEST(Titles, CleanRemembersEachRawTitle)
{
    const Titles::Clean first = Titles::clean(QStringLiteral("Sprint 12 | Planning"));
    EXPECT_EQ(first, (Titles::Clean{QStringLiteral("Planning"), std::nullopt}));
    EXPECT_EQ(Titles::clean(QStringLiteral("Sprint 12 | Planning")), first);
}
