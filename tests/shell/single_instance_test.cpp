#include "shell/single_instance.h"
#include "support/log_lines.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QtConcurrent/QtConcurrentRun>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace {

// Turns this thread's event loop until the other start's work is done, as the running Kelvoy
// serves while a second process starts.
template <typename T>
T whileServing(QFuture<T> work)
{
    QElapsedTimer clock;
    clock.start();
    while (!work.isFinished() && clock.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return work.result();
}

// A second start from another thread, with its own lock file description, as a second process.
SingleInstance::Start startFromAnotherProcess(const QString& path, const QList<QUrl>& links, int patienceMs = 2000)
{
    return whileServing(QtConcurrent::run([path, links, patienceMs] {
        SingleInstance second(path);
        return second.start([&] { return second.handOver(links, 1000); }, patienceMs);
    }));
}

bool handOverFromAnotherStart(const QString& path, const QList<QUrl>& links)
{
    return whileServing(QtConcurrent::run([path, links] { return SingleInstance(path).handOver(links, 2000); }));
}

const auto never = [] { return false; };

// A socket path of its own, and what the Kelvoy serving it was handed.
class SingleInstanceTest : public ::testing::Test {
protected:
    SingleInstanceTest()
    {
        first.onLinks = [this](const QList<QUrl>& links) { received << links; };
        first.onReopen = [this] { ++reopened; };
    }

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kelvoy.socket"));
    SingleInstance first{path};
    QList<QList<QUrl>> received;
    int reopened = 0;
};

TEST_F(SingleInstanceTest, ALaterStartHandsOverItsLinksOrAReopen)
{
    EXPECT_FALSE(SingleInstance(path).handOver({}, 200));
    EXPECT_FALSE(SingleInstance(path).isRunning(200));

    ASSERT_EQ(first.start(never), SingleInstance::Start::serving);

    const QList<QUrl> links{QUrl(QStringLiteral("kelvoy://week")), QUrl(QStringLiteral("kelvoy://join?id=a%3Ab"))};
    EXPECT_EQ(startFromAnotherProcess(path, links), SingleInstance::Start::handedOver);
    EXPECT_EQ(startFromAnotherProcess(path, {}), SingleInstance::Start::handedOver);
    EXPECT_TRUE(SingleInstance(path).isRunning(1000));
    QCoreApplication::processEvents();
    EXPECT_EQ(received, QList<QList<QUrl>>{links});
    EXPECT_EQ(reopened, 1);
}

TEST_F(SingleInstanceTest, WhatAKelvoyThatEndedLeftBehindIsReplaced)
{
    {
        // Ended cleanly: the lock is free again and the socket gone.
        SingleInstance ended(path);
        ASSERT_EQ(ended.start(never), SingleInstance::Start::serving);
    }
    EXPECT_FALSE(QFile::exists(path));
    // Killed: the socket's name stays, with nobody listening.
    QFile left(path);
    ASSERT_TRUE(left.open(QIODevice::WriteOnly));
    left.close();
    ASSERT_EQ(first.start(never), SingleInstance::Start::serving);
    EXPECT_TRUE(handOverFromAnotherStart(path, {}));
    EXPECT_EQ(reopened, 1);
}

TEST_F(SingleInstanceTest, AStartThatFindsTheLockHeldNeverServesASecondKelvoy)
{
    // A Kelvoy that holds the lock but does not answer (hung, or not listening yet).
    const int held = ::open(QFile::encodeName(path + QStringLiteral(".lock")).constData(), O_RDWR | O_CREAT, 0600);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    int attempts = 0;
    EXPECT_EQ(first.start([&] { return ++attempts == 3; }), SingleInstance::Start::handedOver);
    EXPECT_EQ(attempts, 3);

    EXPECT_EQ(first.start(never, 300), SingleInstance::Start::refused);
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(logLines().contains(QStringLiteral("another Kelvoy holds %1.lock but did not answer; this start ends").arg(path)));
    ::close(held);
}

// A client connected at the socket level, waiting in the server's queue.
int queuedClient(const QString& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

TEST_F(SingleInstanceTest, RunningOutOfDescriptorsPausesAcceptingButKeepsTheSocket)
{
    ASSERT_EQ(first.start(never), SingleInstance::Start::serving);

    rlimit limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &limit), 0);
    const int client = queuedClient(path);
    ASSERT_GE(client, 0);
    // Every descriptor taken, so the server's accept fails with EMFILE: the lowest free one is
    // the last the lowered limit allows.
    const int last = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(last, 0);
    rlimit low = limit;
    low.rlim_cur = rlim_t(last) + 1;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 600)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &limit), 0);
    ::close(last);

    EXPECT_TRUE(QFile::exists(path));
    // The queued client is served once descriptors are free again, and so is a later start.
    ASSERT_EQ(::write(client, "reopen\n.\n", 9), 9);
    clock.restart();
    while (reopened == 0 && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(reopened, 1);
    ::close(client);
    EXPECT_EQ(startFromAnotherProcess(path, {}), SingleInstance::Start::handedOver);
    EXPECT_EQ(reopened, 2);
}

TEST_F(SingleInstanceTest, AnOversizedMessageIsCutOff)
{
    ASSERT_EQ(first.start(never), SingleInstance::Start::serving);
    const bool answered = whileServing(QtConcurrent::run([path = path] {
        QLocalSocket socket;
        socket.connectToServer(path);
        socket.waitForConnected(2000);
        socket.write(QByteArray(100 * 1024, 'k') + "\n.\n");
        socket.waitForBytesWritten(2000);
        return socket.waitForReadyRead(1000);
    }));
    EXPECT_FALSE(answered);
    EXPECT_TRUE(received.isEmpty());
}

} // namespace
