#pragma once

#include "fake_google.h"
#include "outcome.h"

#include "base/defaults.h"
#include "base/folders.h"
#include "base/private_files.h"
#include "platform/keychain/memory_keychain.h"
#include "sources/google_accounts.h"
#include "sources/google_client.h"
#include "sources/google_oauth.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Kelvoy's Google layer wired to a fake Google: settings aimed at it, the client file in the
// settings folder, an in-memory keychain, a fixed clock, and a browser that follows the
// authorisation link (and Google's redirect) over HTTP.
class GoogleFixture : public ::testing::Test {
protected:
    GoogleFixture()
    {
        google.aim(defaults);
        writeClient(google.clientId, google.clientSecret);
    }
    ~GoogleFixture() override { QFile::remove(clientPath()); }

    static QString clientPath() { return Folders::config() + QLatin1Char('/') + GoogleClient::fileName; }
    static void writeClient(const QString& id, const QString& secret)
    {
        PrivateFiles::write(clientPath(), QStringLiteral(R"({"ClientID":"%1","ClientSecret":"%2"})")
                                              .arg(id, secret)
                                              .toUtf8());
    }

    GoogleTokens signedIn()
    {
        GoogleTokens tokens{google.accessToken, google.refreshToken, now + 3539, google.email};
        accounts.save({tokens});
        return tokens;
    }

    QTemporaryDir folder;
    Defaults defaults{folder.filePath(QStringLiteral("defaults.json"))};
    FakeGoogle google;
    MemoryKeychain keychain;
    GoogleAccounts accounts{keychain};
    QNetworkAccessManager network;
    Date now = Date(787000000);
    QUrl opened;
    GoogleOAuth oauth{accounts, defaults, network,
                      [this](const QUrl& link) {
                          opened = link;
                          QNetworkReply* reply = network.get(QNetworkRequest(link));
                          QObject::connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
                      },
                      [this] { return now; }};
};
