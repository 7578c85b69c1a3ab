#include "platform/keychain/secret_service_keychain.h"
#include "support/silent_keyring.h"

#include <QElapsedTimer>
#include <QStringList>

#include <gtest/gtest.h>

// One real round trip through the desktop's Secret Service (run by with_keyring.sh).
TEST(SecretServiceKeychain, StoresReplacesAndReadsBackAnItem)
{
    SecretServiceKeychain keychain(QStringLiteral("com.kelvoy.calendar.test"));
    const QString key = QStringLiteral("google-accounts");
    EXPECT_EQ(keychain.read(key).state, Keychain::Item::State::missing);

    const QByteArray first = R"([{"accessToken":"a","refreshToken":"r","expiry":787000000.25}])";
    ASSERT_TRUE(keychain.set(first, key));
    EXPECT_EQ(keychain.get(key), first);

    ASSERT_TRUE(keychain.set("[]", key));
    EXPECT_EQ(keychain.get(key), QByteArray("[]"));
    EXPECT_FALSE(keychain.get(QStringLiteral("other")));
}

// A keyring that never answers, as one stuck behind its unlock prompt (run on a bus without a
// keyring of its own, see CMakeLists.txt).
TEST(SilentKeychain, AWaitThatRunsOutIsAFailedCallLoggedOnce)
{
    if (SilentKeyring::program().isEmpty())
        GTEST_SKIP() << "runs only on a bus with the silent keyring";
    SilentKeyring keyring;
    ASSERT_TRUE(keyring.start());
    QStringList lines;
    SecretServiceKeychain keychain(QStringLiteral("com.kelvoy.calendar.test"),
                                   [&](const QString& line) { lines.append(line); },
                                   std::chrono::milliseconds(300));
    const QString key = QStringLiteral("google-accounts");
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(keychain.read(key).state, Keychain::Item::State::unreadable);
    EXPECT_FALSE(keychain.set("[]", key));
    EXPECT_FALSE(keychain.get(key));
    // Far below the bus's own 25 s: the keychain's bound ended each wait, not D-Bus.
    EXPECT_LT(clock.elapsed(), 10000);
    EXPECT_EQ(lines, QStringList{QStringLiteral("keychain did not answer a read within 0.3 s; taken as failed")});
}
