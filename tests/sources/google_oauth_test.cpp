/*
 * Exercises the sign-in and refresh flows against the fake Google, after first checking the text
 * helpers they build on. A sign-in goes from the opened link through the redirect to the token
 * exchange, then the address lookup, and only then to the keychain. A refresh needs just the token
 * request and replaces the stored entry. The clock is fixed, so expiries are compared exactly, and
 * the keychain is read back to show what each outcome left behind.
 */
#include "google_fixture.h"

#include "sources/google_errors.h"

#include <QDir>
#include <QRegularExpression>

TEST(GoogleOAuth, S256MatchesTheRfc7636AppendixBExample)
{
    // SHA-256 gives 32 bytes, which base64url without padding writes as 43 characters, the length
    // the link's code_challenge must have.
    EXPECT_EQ(GoogleOAuth::s256(QStringLiteral("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk")),
              QStringLiteral("E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM"));
}

TEST(GoogleOAuth, RandomTextsUseUnreservedCharactersOnly)
{
    // The pattern also matches an empty text, so the length checks are needed beside it.
    const QRegularExpression unreserved(QStringLiteral("^[A-Za-z0-9._~-]*$"));
    const QString verifier = GoogleOAuth::random(64);
    EXPECT_EQ(verifier.size(), 64);
    EXPECT_EQ(GoogleOAuth::random(32).size(), 32);
    EXPECT_TRUE(unreserved.match(verifier).hasMatch()) << verifier.toStdString();
    EXPECT_NE(verifier, GoogleOAuth::random(64));
}

TEST(GoogleOAuth, FormValuesKeepOnlyLettersDigitsAndFourMarks)
{
    // A blank becomes %20 and a plus %2B, since a form decoder would read a bare plus as a blank.
    // The é is escaped byte by byte from its UTF-8 form, C3 A9.
    EXPECT_EQ(GoogleOAuth::formBody({{QStringLiteral("code"), QStringLiteral("4/0A b+é~-._")},
                                     {QStringLiteral("grant_type"), QStringLiteral("refresh_token")}}),
              QByteArray("code=4%2F0A%20b%2B%C3%A9~-._&grant_type=refresh_token"));
}

using GoogleSignIn = GoogleFixture;

TEST_F(GoogleSignIn, BrowserSignInExchangesTheCodeNamesTheAccountAndStoresIt)
{
    const Outcome<GoogleTokens> outcome = awaited(oauth.signIn());
    ASSERT_TRUE(outcome.value) << outcome.errorText().toStdString();
    // 3539 is what a lifetime of 3599 seconds leaves once the 60-second margin is taken off.
    const GoogleTokens expected{QStringLiteral("access-1"), QStringLiteral("refresh-1"), now + 3539,
                                QStringLiteral("ada@example.com")};
    EXPECT_EQ(*outcome.value, expected);
    // A second GoogleAccounts on the same keychain shows what was really stored, not what the
    // first one may hold in memory.
    EXPECT_EQ(GoogleAccounts(keychain).load(), QList<GoogleTokens>{expected});

    // The link carries its items in order, a blank as %20, and the listener's redirect address.
    const QString query = opened.query(QUrl::FullyEncoded);
    // The pattern is anchored at both ends, so an added, missing or reordered item fails. Port,
    // challenge and state differ from run to run and are matched by their shape only.
    EXPECT_TRUE(QRegularExpression(
                    QStringLiteral("^client_id=1234-test\\.apps\\.googleusercontent\\.com"
                                   "&redirect_uri=http://127\\.0\\.0\\.1:\\d+/oauth2callback"
                                   "&response_type=code&scope=https://www\\.googleapis\\.com/auth/"
                                   "calendar\\.events%20https://www\\.googleapis\\.com/auth/calendar\\."
                                   "readonly%20https://www\\.googleapis\\.com/auth/userinfo\\.email%20openid"
                                   "&code_challenge=[A-Za-z0-9_-]{43}&code_challenge_method=S256"
                                   "&state=[A-Za-z0-9._~-]{32}&access_type=offline"
                                   "&prompt=select_account%20consent$"))
                    .match(query)
                    .hasMatch())
        << query.toStdString();
    const auto tokenRequests = google.requestsTo(QStringLiteral("/token"));
    // The code is exchanged exactly once. Stopping here on any other count also keeps the index
    // below within the list.
    ASSERT_EQ(tokenRequests.size(), 1);
    EXPECT_EQ(tokenRequests[0].header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(google.requestsTo(QStringLiteral("/oauth2/v2/userinfo"))[0].header("Authorization"),
              "Bearer access-1");
}

TEST_F(GoogleSignIn, SigningInAgainKeepsTheAccountsPlace)
{
    // This entry shares only its address with the account that signs in, so the address alone must
    // decide which entry is replaced.
    const GoogleTokens old{QStringLiteral("old"), QStringLiteral("old"), now, google.email};
    const GoogleTokens other{QStringLiteral("b"), QStringLiteral("b"), now, QStringLiteral("bob@example.com")};
    accounts.save({old, other});
    ASSERT_TRUE(awaited(oauth.signIn()).value);
    const QList<GoogleTokens> list = GoogleAccounts(keychain).load();
    // Two entries, not three: the new tokens take the first place instead of being appended, and
    // the other account stays untouched.
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].accessToken, QStringLiteral("access-1"));
    EXPECT_EQ(list[1], other);
}

TEST_F(GoogleSignIn, FailuresEndWithTheirSentenceAndStoreNothing)
{
    const QString tokenJson = QStringLiteral("/token");
    const struct {
        const char* name;
        std::function<void(FakeGoogle&)> arrange;
        QString error;
    } rows[] = {
        {"consent refused", [](FakeGoogle& g) { g.consentError = QStringLiteral("access_denied"); },
         GoogleRefused().description()},
        {"code refused",
         [&](FakeGoogle& g) {
             // invalid_grant gets the expired sign-in sentence and its description is dropped,
             // whereas the invalid_client row below shows Google's own description.
             g.fail(tokenJson, {400, R"({"error":"invalid_grant","error_description":"Bad Request"})"});
         },
         GoogleSignInExpired().description()},
        {"server error page", [&](FakeGoogle& g) { g.fail(tokenJson, FakeGoogle::htmlError(500)); },
         QStringLiteral("Google sign-in failed: status 500")},
        {"client unknown",
         [&](FakeGoogle& g) {
             g.fail(tokenJson, {401, R"({"error":"invalid_client","error_description":"The OAuth client was not found."})"});
         },
         QStringLiteral("Google sign-in failed: The OAuth client was not found.")},
        {"only 200 succeeds",
         [&](FakeGoogle& g) { g.fail(tokenJson, {201, R"({"access_token":"a","refresh_token":"r"})"}); },
         QStringLiteral("Google sign-in failed: status 201")},
        {"no refresh token",
         [&](FakeGoogle& g) { g.fail(tokenJson, {200, R"({"access_token":"a","expires_in":3599})"}); },
         QStringLiteral("Google didn't return a sign-in. Try again.")},
        {"answer not JSON", [&](FakeGoogle& g) { g.fail(tokenJson, {200, "<html>"}); },
         QStringLiteral("The data couldn't be read because it isn't in the correct format.")},
        {"no address",
         [](FakeGoogle& g) { g.fail(QStringLiteral("/oauth2/v2/userinfo"), FakeGoogle::htmlError(500)); },
         QStringLiteral("Signed in, but Google didn't say which account. Try again.")},
    };
    for (const auto& row : rows) {
        // Each row gets its own fake, so a failure arranged for one cannot reach the next. The
        // shared oauth outlives them all and finds the current one through the defaults, which
        // aim() must therefore update before signing in.
        FakeGoogle fresh;
        fresh.aim(defaults);
        row.arrange(fresh);
        const Outcome<GoogleTokens> outcome = awaited(oauth.signIn());
        EXPECT_FALSE(outcome.value) << row.name;
        EXPECT_EQ(outcome.errorText(), row.error) << row.name;
        // This holds even for the last row, where the tokens had already arrived and only the
        // address lookup failed: an account without an address is not stored.
        EXPECT_FALSE(keychain.get(GoogleAccounts::key)) << row.name;
    }
}

TEST_F(GoogleSignIn, WithoutAClientFileNothingStarts)
{
    QFile::remove(clientPath());
    // The message shortens the home folder to a tilde by cutting its length off the path, so
    // /home/ada/x would read ~/x. This relies on the client file lying under the home folder.
    const QString notSetUp = QStringLiteral("Google sign-in isn't set up in this build. To set it up, save a "
                                            "Google OAuth client's ID and secret as %1.")
                                 .arg(QStringLiteral("~") + clientPath().mid(QDir::homePath().size()));
    EXPECT_EQ(awaited(oauth.signIn()).errorText(), notSetUp);
    EXPECT_EQ(awaited(oauth.refresh(signedIn())).errorText(), notSetUp);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(google.requests.isEmpty());
}

TEST_F(GoogleSignIn, AMalformedClientFileIsNamedWithItsPlace)
{
    // Unlike the message for an absent file, this one gives the path in full.
    const QString malformed = QStringLiteral("The Google sign-in file %1 is malformed: it needs a JSON "
                                             "object of texts with a non-empty \"ClientID\".")
                                  .arg(clientPath());
    // A trailing comma, an array, an empty ID and plain text all end in the same message, for
    // signing in and refreshing alike.
    for (const char* json : {R"({"ClientID":"id",})", R"(["ClientID"])", R"({"ClientID":""})", "garbage"}) {
        SCOPED_TRACE(json);
        ASSERT_TRUE(PrivateFiles::write(clientPath(), json));
        EXPECT_EQ(awaited(oauth.signIn()).errorText(), malformed);
        EXPECT_EQ(awaited(oauth.refresh(signedIn())).errorText(), malformed);
    }
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(google.requests.isEmpty());
}

using GoogleRefresh = GoogleFixture;

TEST_F(GoogleRefresh, ExpiryKeepsAMinutesMargin)
{
    // The margin is 60 seconds: 3599 gives 3539. A missing lifetime, or one sent as text, counts
    // as 3600 and gives 3540. A lifetime of 30 gives -30, so the token is already expired on
    // arrival and is not clamped to now.
    const struct {
        QJsonValue expiresIn;
        double seconds;
    } rows[] = {{3599, 3539}, {QJsonValue(), 3540}, {QStringLiteral("3599"), 3540}, {30, -30}};
    for (const auto& row : rows) {
        google.expiresIn = row.expiresIn;
        const Outcome<GoogleTokens> outcome = awaited(oauth.refresh(signedIn()));
        ASSERT_TRUE(outcome.value) << outcome.errorText().toStdString();
        EXPECT_EQ(outcome.value->expiry, now + row.seconds) << row.expiresIn.toVariant().toString().toStdString();
    }
}

TEST_F(GoogleRefresh, StoresTheNewAccessTokenAndARotatedRefreshToken)
{
    // This copy keeps the refresh token from before the rotation, to compare with the one that
    // replaces it.
    const GoogleTokens tokens = signedIn();
    google.rotateRefreshToken = true;
    const Outcome<GoogleTokens> outcome = awaited(oauth.refresh(tokens));
    ASSERT_TRUE(outcome.value);
    EXPECT_EQ(outcome.value->accessToken, google.accessToken);
    EXPECT_EQ(outcome.value->refreshToken, google.refreshToken);
    EXPECT_NE(outcome.value->refreshToken, tokens.refreshToken);
    EXPECT_EQ(GoogleAccounts(keychain).load(), QList<GoogleTokens>{*outcome.value});
    const QByteArray form = google.requestsTo(QStringLiteral("/token"))[0].body;
    EXPECT_TRUE(form.contains("grant_type=refresh_token")) << form.constData();
}

TEST_F(GoogleRefresh, AnswerWithoutAccessTokenKeepsTheOldOneAndMovesTheExpiry)
{
    const GoogleTokens tokens = signedIn();
    // The answer leaves out the access token but is still a success: 1000 less the margin of 60
    // moves the expiry to now + 940.
    google.fail(QStringLiteral("/token"), {200, R"({"expires_in":1000})"});
    const Outcome<GoogleTokens> outcome = awaited(oauth.refresh(tokens));
    ASSERT_TRUE(outcome.value);
    EXPECT_EQ(outcome.value->accessToken, tokens.accessToken);
    EXPECT_EQ(outcome.value->expiry, now + 940);
}

TEST_F(GoogleRefresh, RefusedRefreshTokenExpiresTheSignInAndKeepsTheStoredTokens)
{
    GoogleTokens tokens = signedIn();
    // The fake now expects another refresh token, so the one in tokens is refused.
    google.refreshToken = QStringLiteral("revoked-elsewhere");
    EXPECT_TRUE(awaited(oauth.refresh(tokens)).threw<GoogleSignInExpired>());
    // A refused refresh writes nothing, so the account stays listed with its old tokens.
    EXPECT_EQ(GoogleAccounts(keychain).load(), QList<GoogleTokens>{tokens});
}
