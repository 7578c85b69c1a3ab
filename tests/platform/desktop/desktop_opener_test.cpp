/*
 * Checks which application the opener finds for a link scheme, and which links and folders it
 * hands to the desktop. Lookups run against a fake xdg-mime script found through PATH, which notes
 * how it was called. Opening runs against FakeDesktop, whose opened list shows what got through.
 * PATH belongs to the whole process, so each test that changes it also puts it back.
 */
#include "platform/desktop/desktop_opener.h"
#include "support/fake_desktop.h"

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
        // The script writes one argument per line to "args" beside itself and prints an answer
        // only when the third is the zoommtg handler. Other schemes also exit with 0, so empty
        // output alone has to mean that no application is set.
        script.write("#!/bin/sh\n"
                     "printf '%s\\n' \"$@\" > \"$(dirname \"$0\")/args\"\n"
                     "[ \"$3\" = x-scheme-handler/zoommtg ] && echo Zoom.desktop\n"
                     "exit 0\n");
        // Closing flushes the text, and Linux refuses to execute a file that is still open for
        // writing.
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The old PATH stays behind the new folder because the script itself needs dirname from
        // it.
        qputenv("PATH", QFile::encodeName(dir_.path()) + ':' + oldPath_);
    }
    ~FakeXdgMime() { qputenv("PATH", oldPath_); }
    QStringList lastArguments() const
    {
        QFile args(dir_.filePath(QStringLiteral("args")));
        // A missing file gives an empty list, which stands for a tool that has not run since the
        // file was last removed.
        if (!args.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(args.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private:
    QTemporaryDir dir_;
    QByteArray oldPath_;
};

} // namespace

TEST(DesktopOpener, AsksTheDesktopForTheSchemesDefaultApplication)
{
    FakeXdgMime xdgMime;
    EXPECT_EQ(DesktopOpener::defaultApplication(QStringLiteral("zoommtg")), QStringLiteral("Zoom.desktop"));
    EXPECT_EQ(xdgMime.lastArguments(),
              (QStringList{"query", "default", "x-scheme-handler/zoommtg"}));
    EXPECT_FALSE(DesktopOpener::hasApplication(QStringLiteral("msteams")));
    // A scheme that could not be one is never passed on.
    QFile::remove(QDir(qEnvironmentVariable("PATH").section(QLatin1Char(':'), 0, 0)).filePath(QStringLiteral("args")));
    // The msteams lookup left an args file, removed just above, so an empty list afterwards shows
    // that the script was not started.
    EXPECT_FALSE(DesktopOpener::hasApplication(QStringLiteral("x; rm -rf ~")));
    EXPECT_TRUE(xdgMime.lastArguments().isEmpty());
}

TEST(DesktopOpener, NoDesktopToolMeansNoApplication)
{
    const QByteArray oldPath = qgetenv("PATH");
    // With no folder to search, xdg-mime cannot be started, and that must give an empty optional.
    qputenv("PATH", "/nonexistent");
    EXPECT_FALSE(DesktopOpener::defaultApplication(QStringLiteral("zoommtg")).has_value());
    qputenv("PATH", oldPath);
}

TEST(DesktopOpener, OpensOnlyTheLinkRulesSchemesAndKelvoysOwn)
{
    struct Case {
        const char* name;
        const char* link;
        bool opens;
    };
    const Case cases[] = {
        {"web", "https://meet.google.com/abc-defg-hij", true},
        {"phone", "tel:+15550100", true},
        {"call application", "zoommtg://zoom.us/join?confno=1", true},
        {"Kelvoy's own", "kelvoy://week", true},
        {"scheme in capitals", "HTTPS://example.com", true},
        {"file", "file:///etc/passwd", false},
        {"share", "smb://server/share", false},
        {"script", "javascript:alert(1)", false},
        {"no scheme", "example.com/x", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new desktop for each case keeps earlier links out of the comparison below.
        FakeDesktop desktop;
        // QUrl lower-cases the scheme while parsing, so "HTTPS" reaches the opener as "https".
        const QUrl link(QString::fromLatin1(c.link));
        EXPECT_EQ(DesktopOpener::openLink(link), c.opens);
        // The return value is not enough: a refused link must also leave the desktop untouched.
        EXPECT_EQ(desktop.opened, c.opens ? QList<QUrl>{link} : QList<QUrl>{});
    }
}

TEST(DesktopOpener, OpensOnlyAnExistingLocalFolderByItsPath)
{
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("event.ics")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // The space shows that the name is treated as a path and not parsed as the text of a URL.
    const QString folder = dir.filePath(QStringLiteral("work calendar"));
    ASSERT_TRUE(QDir().mkpath(folder));

    FakeDesktop desktop;
    // The trailing slash is dropped on the way, as the URL expected below has none.
    EXPECT_TRUE(DesktopOpener::openFolder(folder + QStringLiteral("/")));
    EXPECT_FALSE(DesktopOpener::openFolder(file.fileName()));
    EXPECT_FALSE(DesktopOpener::openFolder(dir.filePath(QStringLiteral("missing"))));
    EXPECT_FALSE(DesktopOpener::openFolder(QStringLiteral("relative/folder")));
    EXPECT_FALSE(DesktopOpener::openFolder(QStringLiteral("https://example.com/")));
    EXPECT_FALSE(DesktopOpener::openFolder(QString()));
    // Of six calls one may get through; the file, the missing folder, the relative path, the web
    // address and the empty string must not.
    ASSERT_EQ(desktop.opened.size(), 1);
    EXPECT_EQ(desktop.opened.front(), QUrl::fromLocalFile(folder));
    EXPECT_EQ(desktop.opened.front().scheme(), QStringLiteral("file"));
}
