#include "base/folders.h"
#include "base/private_files.h"
#include "support/file_modes.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>


TEST(PrivateFiles, WritesWholeFilesInPrivateFolders)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a/b/events.json");
    ASSERT_TRUE(PrivateFiles::write(path, "first"));
    ASSERT_TRUE(PrivateFiles::write(path, "second"));
    EXPECT_EQ(PrivateFiles::read(path), QByteArray("second"));
    EXPECT_EQ(fileMode(path), privateFileMode);
    EXPECT_EQ(fileMode(dir.filePath("a")), privateFolderMode);
    EXPECT_EQ(fileMode(dir.filePath("a/b")), privateFolderMode);
    EXPECT_EQ(QDir(dir.filePath("a/b")).entryList(QDir::Files), QStringList{"events.json"});
}

TEST(PrivateFiles, FailuresReportFalse)
{
    QTemporaryDir dir;
    ASSERT_TRUE(PrivateFiles::write(dir.filePath("file"), "kept"));
    EXPECT_FALSE(PrivateFiles::write(dir.filePath("file/below.json"), "x")); // parent is a file
    QDir().mkdir(dir.filePath("folder.json"));
    EXPECT_FALSE(PrivateFiles::write(dir.filePath("folder.json"), "x"));
    EXPECT_TRUE(QFileInfo(dir.filePath("folder.json")).isDir());
    EXPECT_EQ(PrivateFiles::read(dir.filePath("file")), QByteArray("kept"));
    EXPECT_FALSE(PrivateFiles::read(dir.filePath("missing")));
}

TEST(Folders, LiveUnderTheXdgFolders)
{
    const QString data = qEnvironmentVariable("XDG_DATA_HOME");
    EXPECT_TRUE(Folders::appSupport() == data + "/Kelvoy" || Folders::appSupport() == data + "/Kelvoy Debug");
    EXPECT_EQ(Folders::appGroup(), data + "/Kelvoy/shared");
    EXPECT_EQ(Folders::config(), qEnvironmentVariable("XDG_CONFIG_HOME") + "/Kelvoy");
    EXPECT_TRUE(QFileInfo(Folders::appGroup()).isDir());
    EXPECT_EQ(fileMode(Folders::config()), privateFolderMode);
}
