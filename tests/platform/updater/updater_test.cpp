/*
 * Runs the updater against a local HTTP server and follows a check from the stored feed address,
 * through the request, to what is shown or kept waiting. Scheduled checks keep a found update
 * quietly, while checks the user starts report each outcome. A fixture holds the settings,
 * network, server and the two records that the updater's callbacks fill, so it has to outlive the
 * updater; each test declares it first for that reason. Checks finish in the event loop, so
 * results are polled for.
 */
#include "base/defaults.h"
#include "platform/updater/updater.h"
#include "support/fake_http_server.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Version 2.1 is newer than the 2.0 that the fixture's updater claims to be, so by default a check
// finds an update.
const QByteArray rss = "<rss><channel><item><title>Kelvoy 2.1</title>"
                       "<link>https://kelvoy.example/2.1</link></item></channel></rss>";

struct UpdaterFixture {
    QTemporaryDir dir;
    // The settings file sits in the temporary folder, so `dir` must be declared first, and each
    // test starts with no stored settings.
    Defaults defaults{dir.filePath(QStringLiteral("defaults.json"))};
    QNetworkAccessManager network;
    FakeHttpServer server{[](const FakeHttpServer::Request&) {
        return FakeHttpServer::Response{200, rss, "application/rss+xml"};
    }};
    QStringList log;
    QList<UpdateController::Outcome> shown;

    std::unique_ptr<Updater> make(bool harnessRun)
    {
        // Stored before the updater is built, so it has an address to read from the start.
        defaults.setValue(QStringLiteral("updateFeedURL"), server.base() + QStringLiteral("/releases.rss"));
        auto updater = std::make_unique<Updater>(harnessRun, defaults, network, QStringLiteral("2.0"),
                                                 [this](const QString& line) { log << line; });
        // Both callbacks capture the fixture and write to its lists, in place of a real log and
        // window.
        updater->controller().show = [this](const UpdateController::Outcome& outcome) { shown << outcome; };
        return updater;
    }

    // Turns the event loop until `done` or five seconds have passed.
    static bool waitFor(const std::function<bool()>& done)
    {
        QElapsedTimer clock;
        clock.start();
        // The condition is tested before events are processed, so one that already holds returns
        // at once. Each turn handles events for at most about 20 ms.
        while (!done() && clock.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // Asked once more, so a result that came in during the last turn still counts.
        return done();
    }
};

TEST(Updater, HarnessRunsAreTheRenderShootAndLinkModes)
{
    const auto harness = [](const char* argument) {
        // The program's name comes first, as in a real argument list.
        return Updater::isHarnessRun({QStringLiteral("kelvoy"), QString::fromLatin1(argument)});
    };
    EXPECT_TRUE(harness("--render-alerts"));
    EXPECT_TRUE(harness("--render"));
    // Render modes match by their beginning, so this passes, while the shoot and links modes must
    // match exactly: "--shoot=out" and "--links-check" are refused below.
    EXPECT_TRUE(harness("--renderings"));
    EXPECT_TRUE(harness("--shoot"));
    EXPECT_TRUE(harness("--links"));
    EXPECT_FALSE(harness("--shoot=out"));
    EXPECT_FALSE(harness("--links-check"));
    EXPECT_FALSE(harness("--background"));
}

TEST(Updater, AScheduledCheckOffersTheUpdateQuietlyUntilTheUserAttends)
{
    UpdaterFixture f;
    auto updater = f.make(false);
    EXPECT_TRUE(UpdaterFixture::waitFor([&] { return updater->canCheck(); }));
    updater->controller().checkForUpdatesInBackground();
    ASSERT_TRUE(UpdaterFixture::waitFor([&] { return updater->waitingUpdate().has_value(); }));
    EXPECT_EQ(*updater->waitingUpdate(), QStringLiteral("2.1"));
    // The scheduled check leaves its find in waitingUpdate() and does not call `show`.
    EXPECT_TRUE(f.shown.isEmpty());
    EXPECT_EQ(f.server.requests().value(0).url.path(), QStringLiteral("/releases.rss"));

    // The user's own check reports the update, and doing so clears the waiting one.
    updater->controller().checkForUpdates();
    ASSERT_TRUE(UpdaterFixture::waitFor([&] { return !f.shown.isEmpty(); }));
    EXPECT_EQ(f.shown.at(0).kind, UpdateController::Outcome::Kind::update);
    EXPECT_EQ(f.shown.at(0).release.page, QUrl(QStringLiteral("https://kelvoy.example/2.1")));
    EXPECT_EQ(updater->waitingUpdate(), std::nullopt);
}

TEST(Updater, ACheckTheUserStartsNeverWaits)
{
    UpdaterFixture f;
    auto updater = f.make(false);
    QSignalSpy waiting(updater.get(), &Updater::waitingUpdateChanged);
    updater->controller().checkForUpdates();
    ASSERT_TRUE(UpdaterFixture::waitFor([&] { return !f.shown.isEmpty(); }));
    // The result was already shown, so a signal that came and went during the check would be
    // counted here.
    EXPECT_EQ(waiting.count(), 0);
}

TEST(Updater, UpToDateAndFailedChecksAreShownToTheUserOnly)
{
    UpdaterFixture f;
    auto updater = f.make(false);
    // 1.0 is older than the running 2.0, so the feed is valid but offers nothing new.
    f.server.setHandler([](const FakeHttpServer::Request&) {
        return FakeHttpServer::Response{200, "<rss><channel><item><title>Kelvoy 1.0</title>"
                                             "<link>https://kelvoy.example/1.0</link></item></channel></rss>",
                                        "application/rss+xml"};
    });
    updater->controller().checkForUpdates();
    ASSERT_TRUE(UpdaterFixture::waitFor([&] { return f.shown.size() == 1; }));
    EXPECT_EQ(f.shown.at(0).kind, UpdateController::Outcome::Kind::upToDate);

    f.server.setHandler([](const FakeHttpServer::Request&) { return FakeHttpServer::Response{500, "", "text/plain"}; });
    updater->controller().checkForUpdatesInBackground();
    updater->controller().checkForUpdates();   // refused while the scheduled check runs
    // The first check made request one and the scheduled check request two. The refused call adds
    // none, so a count of two with canCheck() true means the scheduled check has ended.
    ASSERT_TRUE(UpdaterFixture::waitFor([&] { return f.server.requests().size() == 2 && updater->canCheck(); }));
    updater->controller().checkForUpdates();
    // The second outcome comes from this last check; the scheduled failure before it added nothing
    // to the list.
    ASSERT_TRUE(UpdaterFixture::waitFor([&] { return f.shown.size() == 2; }));
    EXPECT_EQ(f.shown.at(1).kind, UpdateController::Outcome::Kind::failed);
    EXPECT_EQ(updater->waitingUpdate(), std::nullopt);
}

TEST(Updater, WithoutAFeedAddressUpdatesAreOff)
{
    UpdaterFixture f;
    auto updater = f.make(false);
    f.defaults.remove(QStringLiteral("updateFeedURL"));
    // Removing the setting is noticed by a running updater, but not necessarily at once.
    EXPECT_TRUE(UpdaterFixture::waitFor([&] { return !updater->canCheck(); }));
    updater->controller().checkForUpdates();
    // A file address is treated like a missing one: it leads to no request and no message.
    f.defaults.setValue(QStringLiteral("updateFeedURL"), QStringLiteral("file:///etc/passwd"));
    updater->controller().checkForUpdates();
    // Gives work already queued its turn before the lists are expected to be empty.
    QCoreApplication::processEvents();
    EXPECT_TRUE(f.server.requests().isEmpty());
    EXPECT_TRUE(f.shown.isEmpty());
}

TEST(Updater, AHarnessRunNeverChecksAndKeepsCanCheck)
{
    UpdaterFixture f;
    auto updater = f.make(true);
    updater->controller().checkForUpdatesInBackground();
    updater->controller().checkForUpdates();
    QCoreApplication::processEvents();
    // Checks do nothing in a harness run, yet canCheck() stays true, so it does not tell whether a
    // request would go out.
    EXPECT_TRUE(updater->canCheck());
    EXPECT_TRUE(f.server.requests().isEmpty());
}

TEST(Updater, TheAutomaticSettingFollowsBothWaysAndLogsEachChangeOnce)
{
    UpdaterFixture f;
    auto updater = f.make(true);
    // With nothing stored, automatic checks are on.
    EXPECT_TRUE(updater->automatic());
    updater->setAutomatic(false);
    // The repeated call changes nothing and so must not add a second log line.
    updater->setAutomatic(false);
    EXPECT_FALSE(updater->controller().automaticallyChecksForUpdates());
    EXPECT_EQ(f.log, QStringList{QStringLiteral("automatic update checks off")});

    // Now the change starts at the controller, and the updater has to pick it up and log it. The
    // setting works in a harness run too, although checks do not.
    updater->controller().setAutomaticallyChecksForUpdates(true);
    ASSERT_TRUE(UpdaterFixture::waitFor([&] { return updater->automatic(); }));
    EXPECT_EQ(f.log, QStringList({QStringLiteral("automatic update checks off"),
                                  QStringLiteral("automatic update checks on")}));
}

} // namespace
