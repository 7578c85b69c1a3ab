/*
 * Exercises PrivateFiles on real temporary folders: whole-file replacement, the modes of what it
 * creates, failures, a full disk and symbolic links. Most tests write through the class and read
 * back through it, then look at the folder itself for modes, stray files or links. The last test
 * checks where Folders puts the program's data and settings, relative to the XDG variables of the
 * run.
 */
#include "base/folders.h"
#include "base/private_files.h"
#include "support/file_modes.h"
#include "support/full_disk.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>


TEST(PrivateFiles, WritesWholeFilesInPrivateFolders)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a/b/events.json");
    // Neither "a" nor "b" exists yet, so the first write has to make both; the second meets an
    // existing file and must replace its content, not add to it.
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
    // "file" is a regular file, so no folder can be made at its place. The read further down
    // proves that the attempt left its content alone.
    EXPECT_FALSE(PrivateFiles::write(dir.filePath("file/below.json"), "x")); // parent is a file
    QDir().mkdir(dir.filePath("folder.json"));
    EXPECT_FALSE(PrivateFiles::write(dir.filePath("folder.json"), "x"));
    // A failed write must not clear away the folder that stands at its path.
    EXPECT_TRUE(QFileInfo(dir.filePath("folder.json")).isDir());
    EXPECT_EQ(PrivateFiles::read(dir.filePath("file")), QByteArray("kept"));
    EXPECT_FALSE(PrivateFiles::read(dir.filePath("missing")));
}

TEST(PrivateFiles, AFullDiskKeepsTheOldFileWhateverTheSize)
{
    QTemporaryDir dir;
    FullDisk disk(dir.filePath("disk"));
    if (!disk.mounted())
        GTEST_SKIP() << FullDisk::cannotMount;
    const QString path = disk.folder() + "/events.json";
    // The old content has to be there before the disk is filled, as it is what every failed write
    // below must preserve.
    ASSERT_TRUE(PrivateFiles::write(path, "old"));
    disk.fill();
    // Below and above the size a write is held back in memory before it reaches the disk.
    for (const qsizetype size : {qsizetype(1), qsizetype(248), qsizetype(16 * 1024), qsizetype(100 * 1024)}) {
        SCOPED_TRACE(size);
        // failureOf tries the write and gives the system's reason as text, where write gives only
        // true or false.
        EXPECT_EQ(PrivateFiles::failureOf(path, QByteArray(size, 'x')), "No space left on device");
        EXPECT_EQ(PrivateFiles::read(path), QByteArray("old"));
        EXPECT_EQ(QDir(disk.folder()).entryList(QDir::Files), QStringList{"events.json"}); // no temporary file left
    }
    disk.empty();
    // Once there is room again the same path takes a write, so the earlier failures left nothing
    // behind that blocks it.
    EXPECT_TRUE(PrivateFiles::write(path, "new"));
    EXPECT_EQ(PrivateFiles::read(path), QByteArray("new"));
}

TEST(PrivateFiles, WritesGoThroughLinksToTheirTargets)
{
    // A link holding a relative target is resolved from the link's own folder, not from the
    // working directory. "@" stands for the temporary folder and turns the second row's target
    // into a full path.
    struct Row {
        const char* name;
        QString link;   // relative to the folder
        QString target; // what the link holds
        QString written; // where the data lands, relative to the folder
        bool existing;
    } rows[] = {
        {"to a file", "a.json", "real/a.json", "real/a.json", true},
        {"to a file by a full path", "b.json", "@/real/b.json", "real/b.json", true},
        {"dangling, its target made", "c.json", "real/c.json", "real/c.json", false},
        {"dangling into a missing folder", "d.json", "missing/deeper/d.json", "missing/deeper/d.json", false},
        {"to a link", "e.json", "f.json", "real/f.json", false},
    };
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath("real"));
    // The last row's e.json points at this link, so its write has to follow two links, e.json to
    // f.json to real/f.json, and create the file at the end.
    ASSERT_TRUE(QFile::link("real/f.json", dir.filePath("f.json")));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString target = QString(row.target).replace("@", dir.path());
        // Old content at the target shows that the write replaces it; the other rows start with a
        // link that leads to nothing.
        if (row.existing) {
            ASSERT_TRUE(PrivateFiles::write(dir.filePath(row.written), "old"));
        }
        ASSERT_TRUE(QFile::link(target, dir.filePath(row.link)));
        ASSERT_TRUE(PrivateFiles::write(dir.filePath(row.link), "new"));
        // Renaming a finished file onto the link's own path would replace the link, so both are
        // checked: the link is still one, and the data is at its target.
        EXPECT_TRUE(QFileInfo(dir.filePath(row.link)).isSymLink());
        EXPECT_EQ(PrivateFiles::read(dir.filePath(row.written)), QByteArray("new"));
    }
}

TEST(Folders, LiveUnderTheXdgFolders)
{
    const QString data = qEnvironmentVariable("XDG_DATA_HOME");
    // Two folder names are accepted for the data, while the shared folder and the settings have
    // one fixed name each.
    EXPECT_TRUE(Folders::appSupport() == data + "/Kelvoy" || Folders::appSupport() == data + "/Kelvoy Debug");
    EXPECT_EQ(Folders::appGroup(), data + "/Kelvoy/shared");
    EXPECT_EQ(Folders::config(), qEnvironmentVariable("XDG_CONFIG_HOME") + "/Kelvoy");
    EXPECT_TRUE(QFileInfo(Folders::appGroup()).isDir());
    EXPECT_EQ(fileMode(Folders::config()), privateFolderMode);
}
