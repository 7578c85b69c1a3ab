#pragma once

#include "sources/fake_google.h"

#include "base/day_calendar.h"
#include "base/defaults.h"
#include "base/folders.h"
#include "base/log.h"
#include "base/private_files.h"
#include "platform/calendarstore/calendar_store.h"
#include "platform/keychain/memory_keychain.h"
#include "platform/location/location.h"
#include "platform/maps/maps_service.h"
#include "reading/travel.h"
#include "settings/calendar_connections.h"
#include "shell/login_item.h"
#include "sources/google_accounts.h"
#include "sources/google_client.h"
#include "sources/google_oauth.h"
#include "sources/live_store_sources.h"
#include "store/store.h"
#include "support/fake_desktop.h"
#include "support/scripted_position_source.h"

#include <QDir>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <utility>

// The store over its real sources: a calendar folder in a temporary folder (not made yet), the
// Google accounts in an in-memory keychain, Google played by a server on 127.0.0.1 whose
// sign-in a browser here follows, and the connections the settings and welcome windows use.
// The shell's road to access is played as the shell plays it: ask while the folder is not
// there, else show where to mend it.
class LiveFixture : public ::testing::Test {
protected:
    LiveFixture()
    {
        for (const QString& path : {Store::diskPath(), Store::watchPath(), Log::url()})
            QFile::remove(path);
        defaults.setValue(CalendarStore::rootKey, root());
        google.aim(defaults);
        PrivateFiles::write(clientPath(), QStringLiteral(R"({"ClientID":"%1","ClientSecret":"%2"})")
                                              .arg(google.clientId, google.clientSecret)
                                              .toUtf8());
    }
    ~LiveFixture() override
    {
        store.reset();
        QFile::remove(clientPath());
    }

    static QString clientPath() { return Folders::config() + QLatin1Char('/') + GoogleClient::fileName; }
    [[nodiscard]] QString root() const { return folder.filePath(QStringLiteral("calendars")); }

    // Turns the event loop until `done`, for at most `ms`.
    static bool waitFor(const std::function<bool()>& done, int ms = 10000)
    {
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return done();
    }

    QCoro::Task<> requestAccess()
    {
        using Access = StoreSources::SystemAccess;
        if (const Access access = sources.systemAccess(); access == Access::notDetermined)
            store->setSystemAccess(sources.requestSystemAccess());
        else if (access != Access::full)
            ++accessPlacesShown;
        co_await store->refresh();
    }

    QTemporaryDir folder;
    Defaults defaults{folder.filePath(QStringLiteral("defaults.json"))};
    FakeGoogle google;
    MemoryKeychain keychain;
    GoogleAccounts accounts{keychain};
    QNetworkAccessManager network;
    FakeDesktop desktop;
    LiveStoreSources sources{defaults, accounts};
    ScriptedPositionSource* position = new ScriptedPositionSource;
    Location location{position};
    MapsService maps{defaults};
    DayCalendar calendar = DayCalendar::current();
    Date clock = calendar.date(2026, 3, 10, 9, 30);
    Travel travel{location, maps, defaults, [this] { return clock; }};
    std::unique_ptr<Store> store = std::make_unique<Store>(sources, defaults, travel, [this] { return clock; });
    // The browser follows a sign-in's link at once, or once let go while `holdBrowser` is set: a
    // test then sees the window wait for it however fast the sign-in would end.
    bool holdBrowser = false;
    std::optional<QUrl> heldLink;
    void browse(const QUrl& link)
    {
        QNetworkReply* reply = network.get(QNetworkRequest(link));
        QObject::connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
    }
    void letBrowserGo()
    {
        holdBrowser = false;
        if (heldLink)
            browse(*std::exchange(heldLink, std::nullopt));
    }
    GoogleOAuth oauth{accounts, defaults, network, [this](const QUrl& link) {
                          if (holdBrowser)
                              heldLink = link;
                          else
                              browse(link);
                      }};
    int accessPlacesShown = 0;
    CalendarConnections connections{{*store, sources, accounts, oauth, defaults, [this] { return requestAccess(); }}};
    LoginItem loginItem{folder.filePath(QStringLiteral("autostart/kelvoy.desktop")), QStringLiteral("/usr/bin/kelvoy")};
};
