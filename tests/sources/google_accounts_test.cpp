/*
 * Checks how Google sign-ins are kept as one JSON list under a single keychain key. Tests write
 * through GoogleAccounts or put raw bytes in the keychain, and often read back through a second
 * GoogleAccounts, because the first may answer from its cached list. Two keychains made for these
 * tests stand for one that cannot be read and one whose reads block. The closing tests use the
 * blocking one to show that known answers at once and reports a late result through onFound while
 * events are processed.
 */
#include "platform/keychain/memory_keychain.h"
#include "sources/google_accounts.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QScopeGuard>

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

namespace {

// The refresh token and the expiry are the same for each account, so tests tell entries apart by
// address and access token. A null email gives an entry without an address, not one with an empty
// address.
GoogleTokens account(const char* email, const char* access = "a")
{
    return {QString::fromUtf8(access), QStringLiteral("r"), Date(1000.5),
            email ? std::optional(QString::fromUtf8(email)) : std::nullopt};
}

QByteArray stored(MemoryKeychain& keychain)
{
    // The marker keeps a missing item apart from a stored empty list, "[]".
    return keychain.get(GoogleAccounts::key).value_or("<none>");
}

class GoogleAccountsTest : public ::testing::Test {
protected:
    void store(const QList<GoogleTokens>& list)
    {
        // Saves through a temporary object, so that accounts has cached nothing and must read the
        // keychain itself.
        GoogleAccounts(keychain).save(list);
    }
    // Declared before accounts, which is built on it and must be destroyed first.
    MemoryKeychain keychain;
    GoogleAccounts accounts{keychain};
};

} // namespace

TEST(GoogleTokens, JsonRoundTripKeepsFullPrecisionAndLeavesOutMissingEmail)
{
    const GoogleTokens tokens{QStringLiteral("ya29.x"), QStringLiteral("1//r"), Date(787654321.123456789),
                              QStringLiteral("ada@example.com")};
    const QByteArray bytes = QJsonDocument(tokens.toJson()).toJson(QJsonDocument::Compact);
    // Goes through JSON text, not just objects, so digits lost in writing the expiry would show. A
    // failed decode is empty and fails the comparison too.
    EXPECT_EQ(GoogleTokens::fromJson(QJsonDocument::fromJson(bytes).object()), tokens);

    GoogleTokens anonymous = tokens;
    anonymous.email.reset();
    // The key must be absent, not present with null.
    EXPECT_FALSE(anonymous.toJson().contains(QStringLiteral("email")));
}

TEST(GoogleTokens, DecodingNeedsTheTokensAndTheExpiry)
{
    // A null email counts as none and unknown keys are ignored. A missing token, an expiry written
    // as a string or an email of the wrong type rejects the entry.
    const struct {
        const char* json;
        bool decodes;
    } rows[] = {
        {R"({"accessToken":"a","refreshToken":"r","expiry":1})", true},
        {R"({"accessToken":"a","refreshToken":"r","expiry":1,"email":null,"extra":3})", true},
        {R"({"accessToken":"a","expiry":1})", false},
        {R"({"accessToken":"a","refreshToken":"r","expiry":"1"})", false},
        {R"({"accessToken":"a","refreshToken":"r","expiry":1,"email":7})", false},
    };
    for (const auto& row : rows)
        EXPECT_EQ(GoogleTokens::fromJson(QJsonDocument::fromJson(row.json).object()).has_value(), row.decodes)
            << row.json;
}

TEST_F(GoogleAccountsTest, NoItemReadsEmptyAndUpdateStoresNothing)
{
    EXPECT_TRUE(accounts.load().isEmpty());
    EXPECT_TRUE(accounts.emails().isEmpty());
    // update changes an entry that exists and adds none, so nothing is written here.
    accounts.update(account("ada@example.com"));
    EXPECT_FALSE(keychain.get(GoogleAccounts::key));
    accounts.remove(QStringLiteral("ada@example.com"));
    // Unlike update, remove writes its result even when nothing matched, which leaves an empty
    // list where there was no item.
    EXPECT_EQ(stored(keychain), "[]");
}

// Uses the same accounts object throughout, since the point is what it remembers between calls.
TEST_F(GoogleAccountsTest, StoredEmptyListKeepsReadingTheKeychain)
{
    keychain.set("[]", GoogleAccounts::key);
    EXPECT_TRUE(accounts.load().isEmpty());
    // Another process signs in: a list that was empty is not cached, so it is seen.
    keychain.set(QJsonDocument(QJsonArray{account("ada@example.com").toJson()}).toJson(), GoogleAccounts::key);
    EXPECT_EQ(accounts.emails(), QStringList{QStringLiteral("ada@example.com")});
    // A non-empty list is cached: later changes by others are not seen.
    keychain.set("[]", GoogleAccounts::key);
    EXPECT_EQ(accounts.load().size(), 1);
}

TEST_F(GoogleAccountsTest, UnreadableItemReadsEmptyAndIsOverwritten)
{
    // Three ways to be unreadable: no JSON, a list with an incomplete entry, and an object where
    // the list should be. One bad entry makes the whole list read as empty.
    for (const QByteArray& bad : {QByteArray("not json"), QByteArray(R"([{"accessToken":"a"}])"),
                                  QByteArray(R"({"accessToken":"a"})")}) {
        MemoryKeychain fresh;
        fresh.set(bad, GoogleAccounts::key);
        GoogleAccounts reader(fresh);
        EXPECT_TRUE(reader.load().isEmpty()) << bad.constData();
        // The keychain could be read here and just held unusable bytes, so the save goes ahead. A
        // keychain that cannot be read is a different case, tested further down.
        reader.save({account("ada@example.com")});
        EXPECT_EQ(GoogleAccounts(fresh).emails(), QStringList{QStringLiteral("ada@example.com")});
    }
}

TEST_F(GoogleAccountsTest, SaveWritesCompactArrayThatAFreshReaderReadsBack)
{
    const QList<GoogleTokens> list{account("ada@example.com"), account(nullptr)};
    store(list);
    // Qt's indented JSON contains line breaks, so their absence shows the compact form.
    EXPECT_FALSE(stored(keychain).contains('\n'));
    EXPECT_EQ(GoogleAccounts(keychain).load(), list);
}

TEST_F(GoogleAccountsTest, UpdateReplacesFirstEntryWithTheSameAddressExactly)
{
    store({account("ada@example.com", "1"), account("Ada@example.com", "2"),
           account("ada@example.com", "3"), account(nullptr, "4"), account(nullptr, "5")});
    // Changes the first match and no more: "1" becomes "new", while "3" with the same address
    // stays, as does "2", whose address differs in case.
    accounts.update(account("ada@example.com", "new"));
    // No address matches no address, so "4" becomes "none" and "5" stays.
    accounts.update(account(nullptr, "none"));
    // An unknown address is dropped without being added; replaceOrAppend is the call that adds.
    accounts.update(account("bob@example.com", "stranger"));
    QStringList access;
    for (const GoogleTokens& tokens : GoogleAccounts(keychain).load())
        access.append(tokens.accessToken);
    EXPECT_EQ(access, (QStringList{"new", "2", "3", "none", "5"}));
}

TEST_F(GoogleAccountsTest, RemoveDropsEveryEntryWithTheAddressAndKeepsAddresslessOnes)
{
    store({account("ada@example.com", "1"), account(nullptr, "2"), account("ada@example.com", "3"),
           account("ADA@example.com", "4")});
    accounts.remove(QStringLiteral("ada@example.com"));
    // Entries "2" and "4" are left. emails then gives one address, because it skips the entry that
    // has none.
    EXPECT_EQ(accounts.load().size(), 2);
    EXPECT_EQ(accounts.emails(), QStringList{QStringLiteral("ADA@example.com")});
}

TEST_F(GoogleAccountsTest, ReplaceOrAppendKeepsPlaceOfAKnownAddress)
{
    store({account("ada@example.com", "1"), account("bob@example.com", "2")});
    // Unlike update, this reports whether the list was stored, and it appends an unknown address
    // at the end.
    EXPECT_TRUE(accounts.replaceOrAppend(account("ada@example.com", "again")));
    EXPECT_TRUE(accounts.replaceOrAppend(account("cy@example.com", "3")));
    const QList<GoogleTokens> list = GoogleAccounts(keychain).load();
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list[0].accessToken, QStringLiteral("again"));
    EXPECT_EQ(accounts.emails(),
              (QStringList{"ada@example.com", "bob@example.com", "cy@example.com"}));
}

namespace {

// A keychain that holds a list but cannot be read, as a keyring whose wait ran out.
class UnreadableKeychain final : public Keychain {
public:
    // The empty Item stands for a failed read, which callers must keep apart from a key that is
    // not there.
    Item read(const QString&) override { return {}; }
    bool set(const QByteArray& data, const QString& key) override
    {
        // Counts attempts, so the test notices a write whatever it contained.
        ++writes;
        return inner.set(data, key);
    }
    MemoryKeychain inner;
    int writes = 0;
};

} // namespace

TEST(GoogleAccountsUnreadable, NoReadModifyWriteReplacesAListItCouldNotRead)
{
    UnreadableKeychain keychain;
    GoogleAccounts accounts(keychain);
    // load reports a failed read as an empty list. The calls that read, change and write must not
    // build on that, or they would replace the real accounts with a list of one or none.
    EXPECT_TRUE(accounts.load().isEmpty());
    EXPECT_FALSE(accounts.replaceOrAppend(account("ada@example.com")));
    accounts.update(account("ada@example.com"));
    accounts.remove(QStringLiteral("ada@example.com"));
    EXPECT_EQ(keychain.writes, 0);
}

namespace {

// A keychain whose reads wait until the test lets them through, as a locked keyring does
// behind its unlock prompt.
class HeldKeychain final : public Keychain {
public:
    Item read(const QString& key) override
    {
        // A unique_lock, because the wait has to give up the mutex; otherwise release and reads
        // could not get in while a read is held.
        std::unique_lock lock(mutex_);
        // Counted before the wait, so a test can see that a read has begun while it is still held.
        ++reads_;
        // The condition also covers a release that came before the read, which then does not wait
        // at all.
        released_.wait(lock, [this] { return open_; });
        return inner_.read(key);
    }
    bool set(const QByteArray& data, const QString& key) override { return inner_.set(data, key); }

    void release()
    {
        const std::lock_guard lock(mutex_);
        open_ = true;
        released_.notify_all();
    }
    int reads()
    {
        const std::lock_guard lock(mutex_);
        return reads_;
    }

    // Public so that a test can fill it directly, without adding to the read count.
    MemoryKeychain inner_;

private:
    std::mutex mutex_;
    std::condition_variable released_;
    bool open_ = false;
    int reads_ = 0;
};

// Runs the event loop until the condition holds or five seconds have passed. It returns the
// condition's last state, so a timeout shows up as false instead of a hang.
bool turnUntil(const std::function<bool()>& done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

} // namespace

// The held read must run on another thread, since the test goes on while it waits. letGo is built
// after accounts and therefore runs before its destructor, even when an assertion ends the test
// early.
TEST(GoogleAccountsKnown, NeverWaitsForTheKeychainAndCallsBackWhenAccountsAreFound)
{
    HeldKeychain keychain;
    GoogleAccounts(keychain.inner_).save({account("ada@example.com")});
    GoogleAccounts accounts(keychain);
    // Lets a held read go whatever the test asserts, so the accounts can end.
    const auto letGo = qScopeGuard([&] { keychain.release(); });
    int found = 0;
    accounts.onFound = [&] { ++found; };

    EXPECT_TRUE(accounts.known().isEmpty());
    EXPECT_TRUE(accounts.knownEmails().isEmpty());
    ASSERT_TRUE(turnUntil([&] { return keychain.reads() == 1; }));
    // Asked again while the first read still waits: no second read is queued behind it.
    EXPECT_TRUE(accounts.known().isEmpty());
    EXPECT_EQ(found, 0);

    keychain.release();
    ASSERT_TRUE(turnUntil([&] { return found == 1; }));
    EXPECT_EQ(accounts.knownEmails(), QStringList{QStringLiteral("ada@example.com")});
    // The second answer came from the cached list, without another read.
    EXPECT_EQ(keychain.reads(), 1);
}

TEST(GoogleAccountsKnown, AnEmptyAnswerCallsNobodyAndIsAskedAgainLater)
{
    HeldKeychain keychain;
    // Opened beforehand, so reads return at once and the empty answer itself is what is tested.
    keychain.release();
    GoogleAccounts accounts(keychain);
    int found = 0;
    accounts.onFound = [&] { ++found; };
    EXPECT_TRUE(accounts.known().isEmpty());
    ASSERT_TRUE(turnUntil([&] { return keychain.reads() == 1; }));
    QCoreApplication::processEvents();
    // Another program may sign in meanwhile, so a later question reads the keychain again.
    ASSERT_TRUE(turnUntil([&] { return accounts.known().isEmpty() && keychain.reads() >= 2; }));
    EXPECT_EQ(found, 0);
}
