/*
 * Feeds small RSS documents to the parser and checks which release it picks. An item counts only
 * if it yields both a version and a web link; among those the highest version wins, whatever its
 * place in the feed. A document that is not well-formed gives no release at all.
 */
#include "platform/updater/update_feed.h"

#include <gtest/gtest.h>

namespace {

// The items go in unescaped, so they must be valid XML themselves. The sparkle prefix is declared
// on the root for those that use it.
QByteArray feed(const QByteArray& items)
{
    return "<?xml version=\"1.0\"?>\n"
           "<rss version=\"2.0\" xmlns:sparkle=\"http://www.andymatuschak.org/xml-namespaces/sparkle\">"
           "<channel><title>Kelvoy</title><link>https://kelvoy.example/</link>" + items + "</channel></rss>";
}

TEST(UpdateFeed, TheNewestItemWins)
{
    // The winner stands in the middle, so taking the first or last item would fail. Comparing as
    // text would fail too, since "1.9" sorts after "1.10".
    const auto release = UpdateFeed::newest(feed(
        "<item><title>Kelvoy 1.9</title><link>https://kelvoy.example/1.9</link></item>"
        "<item><title>Kelvoy 1.10</title><link>https://kelvoy.example/1.10</link></item>"
        "<item><title>Kelvoy 1.2.3</title><link>https://kelvoy.example/1.2.3</link></item>"));
    ASSERT_TRUE(release);
    EXPECT_EQ(release->version, QStringLiteral("1.10"));
    EXPECT_EQ(release->page, QUrl(QStringLiteral("https://kelvoy.example/1.10")));
}

TEST(UpdateFeed, TheShortVersionStringComesBeforeTheTitle)
{
    // The title holds a number of its own, 2026.1, which would be taken if the title were read
    // first.
    EXPECT_EQ(UpdateFeed::newest(feed("<item><title>Spring release 2026.1</title>"
                                      "<sparkle:shortVersionString>2.1</sparkle:shortVersionString>"
                                      "<link>https://kelvoy.example/2.1</link></item>"))->version,
              QStringLiteral("2.1"));
    // The same name is also accepted as an attribute of the enclosure.
    EXPECT_EQ(UpdateFeed::newest(feed("<item><title>Spring release</title><link>https://kelvoy.example/a</link>"
                                      "<enclosure url=\"https://kelvoy.example/a.tar\" "
                                      "sparkle:shortVersionString=\"2.2\" length=\"1\"/></item>"))->version,
              QStringLiteral("2.2"));
}

TEST(UpdateFeed, ItemsWithoutAVersionOrAWebPageAreSkipped)
{
    EXPECT_EQ(UpdateFeed::newest(feed("<item><title>News</title><link>https://kelvoy.example/n</link></item>")),
              std::nullopt);
    // The first three are all newer than 1.5, but one links to a file, one to a script and one to
    // nothing, so the oldest item is left to win.
    EXPECT_EQ(UpdateFeed::newest(feed("<item><title>Kelvoy 9.0</title><link>file:///bin/sh</link></item>"
                                      "<item><title>Kelvoy 8.0</title><link>javascript:alert(1)</link></item>"
                                      "<item><title>Kelvoy 7.0</title></item>"
                                      "<item><title>Kelvoy 1.5</title><link>https://kelvoy.example/1.5</link></item>"))
                  ->version,
              QStringLiteral("1.5"));
    EXPECT_EQ(UpdateFeed::newest("not a feed <"), std::nullopt);
    // Cutting ten bytes removes "</rss>" and the last four of "</channel>". The item itself is
    // still complete, yet nothing is taken from the broken document.
    EXPECT_EQ(UpdateFeed::newest(feed("<item><title>Kelvoy 1.5</title><link>https://kelvoy.example/</link></item>")
                                     .chopped(10)),
              std::nullopt);
}

TEST(UpdateFeed, VersionsCompareNumberByNumber)
{
    EXPECT_TRUE(UpdateFeed::isNewer(QStringLiteral("1.10"), QStringLiteral("1.9")));
    EXPECT_TRUE(UpdateFeed::isNewer(QStringLiteral("0.1.1"), QStringLiteral("0.1.0")));
    EXPECT_FALSE(UpdateFeed::isNewer(QStringLiteral("0.1.0"), QStringLiteral("0.1.0")));
    // The first number decides: 0 is below 1, so the 9 after it does not count.
    EXPECT_FALSE(UpdateFeed::isNewer(QStringLiteral("0.9"), QStringLiteral("1.0")));
}

} // namespace
