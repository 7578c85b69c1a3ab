#include "platform/keychain/secret_service_keychain.h"

#include <gtest/gtest.h>

// One real round trip through the desktop's Secret Service (run by with_keyring.sh).
TEST(SecretServiceKeychain, StoresReplacesAndReadsBackAnItem)
{
    SecretServiceKeychain keychain(QStringLiteral("com.kelvoy.calendar.test"));
    const QString key = QStringLiteral("google-accounts");
    EXPECT_FALSE(keychain.get(key));

    const QByteArray first = R"([{"accessToken":"a","refreshToken":"r","expiry":787000000.25}])";
    ASSERT_TRUE(keychain.set(first, key));
    EXPECT_EQ(keychain.get(key), first);

    ASSERT_TRUE(keychain.set("[]", key));
    EXPECT_EQ(keychain.get(key), QByteArray("[]"));
    EXPECT_FALSE(keychain.get(QStringLiteral("other")));
}
