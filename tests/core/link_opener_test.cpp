/*
 * Checks how the default application for a URL scheme is found, by running a shell script in place
 * of the real xdg-mime. The script writes its arguments to a file beside itself and prints a
 * desktop file name for one scheme, so a test can compare both the question and the answer.
 */
#include "core/link_opener.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Puts a stand-in "xdg-mime" first on PATH that records its arguments and answers for zoommtg.
class FakeXdgMime {
public:
    FakeXdgMime() : oldPath_(qgetenv("PATH"))
    {
        QFile script(dir_.filePath(QStringLiteral("xdg-mime")));
        script.open(QIODevice::WriteOnly);
        // The final exit 0 makes an unknown scheme succeed with no output, so "no application" has
        // to be read from the empty answer and not from the exit code.
        script.write("#!/bin/sh\n"
                     "printf '%s\\n' \"$@\" > \"$(dirname \"$0\")/args\"\n"
                     "[ \"$3\" = x-scheme-handler/zoommtg ] && echo Zoom.desktop\n"
                     "exit 0\n");
        // Closing flushes the text and gives up the write handle; Linux can refuse to run a file
        // that is still open for writing.
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("PATH", QFile::encodeName(dir_.path()) + ':' + oldPath_);
    }
    // Runs before dir_ is destroyed, so PATH does not name a deleted folder.
    ~FakeXdgMime() { qputenv("PATH", oldPath_); }
    // An empty list also stands for a missing file, which shows that the script was not started.
    QStringList lastArguments() const
    {
        QFile args(dir_.filePath(QStringLiteral("args")));
        if (!args.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(args.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private:
    QTemporaryDir dir_;
    QByteArray oldPath_;
};

} // namespace

TEST(LinkOpener, AsksTheDesktopForTheSchemesDefaultApplication)
{
    FakeXdgMime xdgMime;
    EXPECT_EQ(LinkOpener::defaultApplication(QStringLiteral("zoommtg")), QStringLiteral("Zoom.desktop"));
    EXPECT_EQ(xdgMime.lastArguments(),
              (QStringList{"query", "default", "x-scheme-handler/zoommtg"}));
    EXPECT_FALSE(LinkOpener::hasApplication(QStringLiteral("msteams")));
    // A scheme that could not be one is never passed on.
    QFile::remove(QDir(qEnvironmentVariable("PATH").section(QLatin1Char(':'), 0, 0)).filePath(QStringLiteral("args")));
    EXPECT_FALSE(LinkOpener::hasApplication(QStringLiteral("x; rm -rf ~")));
    EXPECT_TRUE(xdgMime.lastArguments().isEmpty());
}

TEST(LinkOpener, NoDesktopToolMeansNoApplication)
{
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", "/nonexistent");
    EXPECT_FALSE(LinkOpener::defaultApplication(QStringLiteral("zoommtg")).has_value());
    // The environment belongs to the whole process, so later tests would inherit the broken PATH.
    qputenv("PATH", oldPath);
}
