#pragma once

#include "outcome.h"
#include "signed_in_google.h"

#include "sources/google_oauth.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Kelvoy's Google layer wired to a fake Google (see SignedInGoogle), a fixed clock, and a browser
// that follows the authorisation link (and Google's redirect) over HTTP.
class GoogleFixture : public ::testing::Test {
protected:
    static QString clientPath() { return SignedInGoogle::clientPath(); }
    static void writeClient(const QString& id, const QString& secret) { SignedInGoogle::writeClient(id, secret); }

    GoogleTokens signedIn() { return world.signIn(now + 3539); }

    QTemporaryDir folder;
    Defaults defaults{folder.filePath(QStringLiteral("defaults.json"))};
    SignedInGoogle world{defaults};
    FakeGoogle& google = world.google;
    MemoryKeychain& keychain = world.keychain;
    GoogleAccounts& accounts = world.accounts;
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
