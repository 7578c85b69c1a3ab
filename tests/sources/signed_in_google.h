#pragma once

#include "fake_google.h"

#include "base/defaults.h"
#include "base/folders.h"
#include "base/private_files.h"
#include "platform/keychain/memory_keychain.h"
#include "sources/google_accounts.h"
#include "sources/google_client.h"

#include <QFile>

// A fake Google on 127.0.0.1 that Kelvoy's settings aim at, its client file in the settings
// folder (removed again at the end), and the accounts kept in an in-memory keychain.
class SignedInGoogle {
public:
    explicit SignedInGoogle(Defaults& defaults)
    {
        google.aim(defaults);
        writeClient(google.clientId, google.clientSecret);
    }
    ~SignedInGoogle() { QFile::remove(clientPath()); }
    SignedInGoogle(const SignedInGoogle&) = delete;
    SignedInGoogle& operator=(const SignedInGoogle&) = delete;

    static QString clientPath() { return Folders::config() + QLatin1Char('/') + GoogleClient::fileName; }
    static void writeClient(const QString& id, const QString& secret)
    {
        PrivateFiles::write(clientPath(), QStringLiteral(R"({"ClientID":"%1","ClientSecret":"%2"})")
                                              .arg(id, secret)
                                              .toUtf8());
    }

    // The fake's own account with tokens it takes, the access token valid until `expiry`.
    [[nodiscard]] GoogleTokens tokens(Date expiry) const
    {
        return GoogleTokens{google.accessToken, google.refreshToken, expiry, google.email};
    }
    // Saves that account as the only one signed in.
    GoogleTokens signIn(Date expiry)
    {
        const GoogleTokens made = tokens(expiry);
        accounts.save({made});
        return made;
    }

    FakeGoogle google;
    MemoryKeychain keychain;
    GoogleAccounts accounts{keychain};
};
