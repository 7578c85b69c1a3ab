#include "platform/motion/reduce_motion.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThreadPool>

namespace {

TEST(ReduceMotion, ReadsGnomesAndKdesSettings)
{
    EXPECT_TRUE(ReduceMotion::fromGnome(QStringLiteral("false\n")));
    EXPECT_FALSE(ReduceMotion::fromGnome(QStringLiteral("true\n")));
    EXPECT_FALSE(ReduceMotion::fromGnome(QString()));

    QTemporaryDir dir;
    const QString globals = dir.filePath(QStringLiteral("kdeglobals"));
    EXPECT_FALSE(ReduceMotion::fromKdeGlobals(globals));
    const auto write = [&](const QByteArray& text) {
        QFile file(globals);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    };
    write("[General]\nColorScheme=BreezeDark\n\n[KDE]\nAnimationDurationFactor=0\n");
    EXPECT_TRUE(ReduceMotion::fromKdeGlobals(globals));
    write("[KDE]\nAnimationDurationFactor=0.5\n");
    EXPECT_FALSE(ReduceMotion::fromKdeGlobals(globals));
}

// A desktop session for the test's length: the desktop's name, and a stand-in "gsettings"
// first on PATH that runs `script`; both are put back at the end.
class FakeSession {
public:
    explicit FakeSession(const QByteArray& script) : desktop_(qgetenv("XDG_CURRENT_DESKTOP")), path_(qgetenv("PATH"))
    {
        QFile gsettings(bin_.filePath(QStringLiteral("gsettings")));
        EXPECT_TRUE(gsettings.open(QIODevice::WriteOnly));
        gsettings.write("#!/bin/sh\n" + script);
        gsettings.close();
        gsettings.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("PATH", bin_.path().toUtf8() + ':' + path_);
    }
    ~FakeSession()
    {
        qputenv("PATH", path_);
        qputenv("XDG_CURRENT_DESKTOP", desktop_);
    }
    FakeSession(const FakeSession&) = delete;
    FakeSession& operator=(const FakeSession&) = delete;

    // The file beside the stand-in, which its script may read.
    [[nodiscard]] QString file(const QString& name) const { return bin_.filePath(name); }

private:
    QByteArray desktop_;
    QByteArray path_;
    QTemporaryDir bin_;
};

TEST(ReduceMotion, AsksTheDesktopItRunsOn)
{
    FakeSession session("[ \"$3\" = enable-animations ] && echo false\n");
    qputenv("XDG_CURRENT_DESKTOP", "GNOME");
    EXPECT_TRUE(ReduceMotion::enabled());
    // KDE's own setting decides there: no kdeglobals in the test's config folder, full motion.
    qputenv("XDG_CURRENT_DESKTOP", "KDE");
    EXPECT_FALSE(ReduceMotion::enabled());
}

TEST(ReduceMotion, CurrentAnswersAtOnceAndReadsAgainOffTheCallersThread)
{
    // Slow to answer, as gsettings can be on a busy session.
    FakeSession session("sleep 0.3\ncat \"$(dirname \"$0\")/answer\"\n");
    const auto answer = [&](const QByteArray& text) {
        QFile file(session.file(QStringLiteral("answer")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    };
    qputenv("XDG_CURRENT_DESKTOP", "GNOME");

    answer("false\n");
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(ReduceMotion::current());   // nothing read yet: full motion
    EXPECT_LT(timer.elapsed(), 200);
    QThreadPool::globalInstance()->waitForDone();
    EXPECT_TRUE(ReduceMotion::current());
    answer("true\n");
    QThreadPool::globalInstance()->waitForDone();
    EXPECT_FALSE(ReduceMotion::current());
    QThreadPool::globalInstance()->waitForDone();
}

} // namespace
