#include "shell/single_instance.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QtConcurrent/QtConcurrentRun>

#include <gtest/gtest.h>

namespace {

// Hands over from another thread, as a second process would, while this one serves.
bool handOverFromAnotherStart(const QString& path, const QList<QUrl>& links)
{
    auto result = QtConcurrent::run([path, links] { return SingleInstance(path).handOver(links, 2000); });
    QElapsedTimer clock;
    clock.start();
    while (!result.isFinished() && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return result.isFinished() && result.result();
}

TEST(SingleInstance, ALaterStartHandsOverItsLinksOrAReopen)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kelvoy.socket"));
    EXPECT_FALSE(SingleInstance(path).handOver({}, 200));
    EXPECT_FALSE(SingleInstance(path).isRunning(200));

    SingleInstance first(path);
    ASSERT_TRUE(first.listen());
    EXPECT_FALSE(SingleInstance(path).listen());
    QList<QList<QUrl>> received;
    int reopened = 0;
    first.onLinks = [&](const QList<QUrl>& links) { received << links; };
    first.onReopen = [&] { ++reopened; };

    const QList<QUrl> links{QUrl(QStringLiteral("kelvoy://week")), QUrl(QStringLiteral("kelvoy://join?id=a%3Ab"))};
    EXPECT_TRUE(handOverFromAnotherStart(path, links));
    EXPECT_TRUE(handOverFromAnotherStart(path, {}));
    EXPECT_TRUE(SingleInstance(path).isRunning(1000));
    QCoreApplication::processEvents();
    EXPECT_EQ(received, QList<QList<QUrl>>{links});
    EXPECT_EQ(reopened, 1);
}

TEST(SingleInstance, ASocketLeftBehindIsTakenOver)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kelvoy.socket"));
    // What a Kelvoy that was killed leaves: the socket's name, with nobody listening.
    QFile left(path);
    ASSERT_TRUE(left.open(QIODevice::WriteOnly));
    left.close();
    EXPECT_FALSE(SingleInstance(path).handOver({}, 200));
    SingleInstance next(path);
    EXPECT_FALSE(next.listen());
    EXPECT_TRUE(next.listen(true));
}

TEST(SingleInstance, AnOversizedMessageIsCutOff)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kelvoy.socket"));
    SingleInstance first(path);
    ASSERT_TRUE(first.listen());
    int calls = 0;
    first.onLinks = [&](const QList<QUrl>&) { ++calls; };
    auto sent = QtConcurrent::run([path] {
        QLocalSocket socket;
        socket.connectToServer(path);
        socket.waitForConnected(2000);
        socket.write(QByteArray(100 * 1024, 'k') + "\n.\n");
        socket.waitForBytesWritten(2000);
        return socket.waitForReadyRead(1000);
    });
    QElapsedTimer clock;
    clock.start();
    while (!sent.isFinished() && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_FALSE(sent.result());
    EXPECT_EQ(calls, 0);
}

} // namespace
