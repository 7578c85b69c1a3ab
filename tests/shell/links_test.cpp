/*
 * Checks how Links::route turns a URL into an action with an optional id, and which command-line
 * arguments KelvoyMain::links passes on as URLs. Routing runs from one table of cases, and a
 * failure prints the link concerned.
 */
#include "shell/kelvoy_main.h"
#include "shell/links.h"

#include <gtest/gtest.h>

namespace {

using Action = Links::Route::Action;

TEST(Links, RouteByHost)
{
    struct Case {
        const char* link;
        Action action;
        std::optional<QString> id;
    };
    // The id is percent-decoded, an empty one reads as absent, and the first of two wins. With the
    // kelvoy scheme an unknown or missing host falls back to the panel; another scheme, or none,
    // is ignored even if the rest matches.
    const Case cases[] = {
        {"kelvoy://join?id=a%3AE1%3A1700000000", Action::join, QStringLiteral("a:E1:1700000000")},
        {"kelvoy://join", Action::join, std::nullopt},
        {"kelvoy://join?id=", Action::join, std::nullopt},
        {"kelvoy://directions?id=g:me@example.com:x1&id=other", Action::directions,
         QStringLiteral("g:me@example.com:x1")},
        {"kelvoy://week?id=anything", Action::week, QStringLiteral("anything")},
        {"kelvoy://week", Action::week, std::nullopt},
        {"kelvoy://month", Action::month, std::nullopt},
        {"kelvoy://year", Action::year, std::nullopt},
        {"kelvoy:", Action::panel, std::nullopt},
        {"kelvoy://other", Action::panel, std::nullopt},
        {"https://week", Action::ignore, std::nullopt},
        {"week", Action::ignore, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto route = Links::route(QUrl(QString::fromLatin1(c.link)));
        EXPECT_EQ(route.action, c.action) << c.link;
        EXPECT_EQ(route.id, c.id) << c.link;
    }
}

TEST(Links, TheCommandLineHandsOverArgumentsWithASchemeOnly)
{
    const QStringList arguments{QStringLiteral("/usr/bin/kelvoy"), QStringLiteral("kelvoy://week"),
                                QStringLiteral("--background"), QStringLiteral("/tmp/folder"),
                                QStringLiteral("https://example.com/x")};
    EXPECT_EQ(KelvoyMain::links(arguments),
              (QList<QUrl>{QUrl(QStringLiteral("kelvoy://week")), QUrl(QStringLiteral("https://example.com/x"))}));
    // The first argument is skipped as the program's own path, even when it looks like a link.
    EXPECT_TRUE(KelvoyMain::links({QStringLiteral("kelvoy://week")}).isEmpty());
}

} // namespace
