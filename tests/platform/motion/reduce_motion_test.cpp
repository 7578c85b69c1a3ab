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

TEST(ReduceMotion, AsksTheDesktopItRunsOn)
{
    const QByteArray desktop = qgetenv("XDG_CURRENT_DESKTOP");
    const QByteArray path = qgetenv("PATH");
    QTemporaryDir bin;
    QFile gsettings(bin.filePath(QStringLiteral("gsettings")));
    ASSERT_TRUE(gsettings.open(QIODevice::WriteOnly));
    gsettings.write("#!/bin/sh\n[ \"$3\" = enable-animations ] && echo false\n");
    gsettings.close();
    gsettings.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("PATH", bin.path().toUtf8());

    qputenv("XDG_CURRENT_DESKTOP", "GNOME");
    EXPECT_TRUE(ReduceMotion::enabled());
    // KDE's own setting decides there: no kdeglobals in the test's config folder, full motion.
    qputenv("XDG_CURRENT_DESKTOP", "KDE");
    EXPECT_FALSE(ReduceMotion::enabled());

    qputenv("PATH", path);
    qputenv("XDG_CURRENT_DESKTOP", desktop);
}

TEST(ReduceMotion, CurrentAnswersAtOnceAndReadsAgainOffTheCallersThread)
{
    const QByteArray desktop = qgetenv("XDG_CURRENT_DESKTOP");
    const QByteArray path = qgetenv("PATH");
    QTemporaryDir bin;
    QFile gsettings(bin.filePath(QStringLiteral("gsettings")));
    ASSERT_TRUE(gsettings.open(QIODevice::WriteOnly));
    // Slow to answer, as gsettings can be on a busy session.
    gsettings.write("#!/bin/sh\nsleep 0.3\ncat \"$(dirname \"$0\")/answer\"\n");
    gsettings.close();
    gsettings.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const auto answer = [&](const QByteArray& text) {
        QFile file(bin.filePath(QStringLiteral("answer")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    };
    qputenv("PATH", bin.path().toUtf8() + ':' + path);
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

    qputenv("PATH", path);
    qputenv("XDG_CURRENT_DESKTOP", desktop);
}

} // namespace
