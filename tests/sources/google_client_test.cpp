/*
 * Checks that client JSON is accepted or refused as a whole, and that the file in the settings
 * folder is read anew on each call, so a change or removal shows at once.
 */
#include "base/folders.h"
#include "base/private_files.h"
#include "sources/google_client.h"

#include <QFile>

#include <gtest/gtest.h>

TEST(GoogleClient, ParseNeedsTextValuesAndAnIdentifier)
{
    // A missing secret becomes empty text, but a missing or empty ID, or a number even under
    // another key such as Port, refuses the whole object.
    const struct {
        const char* json;
        std::optional<GoogleClient> client;
    } rows[] = {
        {R"({"ClientID":"id.apps","ClientSecret":"s"})", GoogleClient{"id.apps", "s"}},
        {R"({"ClientID":"id.apps"})", GoogleClient{"id.apps", ""}},
        {R"({"ClientID":"","ClientSecret":"s"})", std::nullopt},
        {R"({"ClientSecret":"s"})", std::nullopt},
        {R"({"ClientID":"id.apps","Port":8080})", std::nullopt},
        {R"(["ClientID"])", std::nullopt},
        {"ClientID=id", std::nullopt},
    };
    for (const auto& row : rows)
        EXPECT_EQ(GoogleClient::parse(row.json), row.client) << row.json;
}

TEST(GoogleClient, BundledIsReadFromTheSettingsFolderEachTime)
{
    const QString path = Folders::config() + QLatin1Char('/') + GoogleClient::fileName;
    // A file left by an earlier run would break the first check.
    QFile::remove(path);
    EXPECT_FALSE(GoogleClient::bundled());
    ASSERT_TRUE(PrivateFiles::write(path, R"({"ClientID":"mine","ClientSecret":"x"})"));
    EXPECT_EQ(GoogleClient::bundled(), (GoogleClient{"mine", "x"}));
    ASSERT_TRUE(PrivateFiles::write(path, R"({"ClientID":""})"));
    EXPECT_FALSE(GoogleClient::bundled());
    QFile::remove(path);
}
