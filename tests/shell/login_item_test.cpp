/*
 * Checks the desktop entry that LoginItem writes to start the program at login: registering and
 * removing it, a write that fails on a full disk, and the quoting of the program path in the Exec
 * line.
 */
#include "shell/login_item.h"

#include "support/full_disk.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(LoginItem, TheAutostartEntryStartsTheProgramAsALoginItem)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("autostart/kelvoy.desktop"));
    const LoginItem item(path, QStringLiteral("/opt/kelvoy/bin/kelvoy"));
    // The autostart folder does not exist yet in the fresh temporary directory, so registering has
    // to create it too.
    EXPECT_FALSE(item.isRegistered());
    ASSERT_TRUE(item.registerItem());
    EXPECT_TRUE(item.isRegistered());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.startsWith("[Desktop Entry]\n"));
    EXPECT_TRUE(text.contains("\nExec=\"/opt/kelvoy/bin/kelvoy\" --login-item\n")) << text.constData();
    EXPECT_TRUE(item.unregisterItem());
    EXPECT_FALSE(item.isRegistered());
    // Removing an entry that is already gone counts as success.
    EXPECT_TRUE(item.unregisterItem());
}

TEST(LoginItem, AnEntryThatCannotBeWrittenIsNeitherReportedNorLeftHalfMade)
{
    QTemporaryDir dir;
    FullDisk disk(dir.filePath(QStringLiteral("autostart")));
    if (!disk.mounted())
        GTEST_SKIP() << FullDisk::cannotMount;
    disk.fill();
    const LoginItem item(disk.folder() + QStringLiteral("/kelvoy.desktop"), QStringLiteral("/opt/kelvoy/bin/kelvoy"));
    EXPECT_FALSE(item.registerItem());
    EXPECT_FALSE(item.isRegistered());
}

TEST(LoginItem, AProgramPathCannotAddArgumentsOrFieldCodes)
{
    const QByteArray entry = LoginItem::entry(QStringLiteral("/home/a b/\"x\" $HOME `id` 100%u\\k"));
    // Two layers of escaping add up: a quote, dollar or backtick gets two backslashes in the file,
    // a single backslash becomes four, and a percent sign is doubled so that %u stays text.
    EXPECT_TRUE(entry.contains("\nExec=\"/home/a b/\\\\\"x\\\\\" \\\\$HOME \\\\`id\\\\` 100%%u\\\\\\\\k\" --login-item\n"))
        << entry.constData();
}

} // namespace
