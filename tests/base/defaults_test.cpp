/*
 * Checks the settings store against a real file in a temporary folder: typed reads, writes,
 * outside edits and values laid over the stored ones. A Defaults object reads the file when it is
 * made, keeps the values in memory, writes on each change and watches the path for other writers.
 * Most tests confirm a write by making a second Defaults on the same path. Tests of watching have
 * to run the event loop, through a signal spy or a timed wait, before an outside change can show.
 * The fixture also follows the log and the copies of unreadable settings that were moved aside.
 */
#include "base/defaults.h"
#include "base/private_files.h"
#include "support/file_modes.h"
#include "support/full_disk.h"
#include "support/log_lines.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

class DefaultsTest : public testing::Test {
protected:
    // Has to come before the path, because members are initialised in the order they are declared
    // and the path is built from this folder.
    QTemporaryDir dir;
    // The settings folder is not created here, so a first write has to make it. Some tests point
    // this member elsewhere, and the helpers follow because they read it on each call.
    QString path = dir.filePath("settings/defaults.json");
    // The log may already hold lines from earlier tests, so only those after this mark are
    // counted.
    qsizetype seen = logLines().size();

    // Kelvoy's log lines since the test began or last cleared it.
    [[nodiscard]] QStringList logged() const { return logLines().mid(seen); }
    void clearLog() { seen = logLines().size(); }

    // Rewrites the file in place, as an editor that keeps the file's identity saves.
    void writeRaw(const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        // A failed assertion leaves only this helper, not the test that called it. Opening for
        // writing alone also empties the existing content, so nothing old remains behind a shorter
        // text.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // The fallback text keeps a missing file apart from an empty one.
    [[nodiscard]] QByteArray onDisk() const { return PrivateFiles::read(path).value_or("(missing)"); }

    // The files the settings were moved to.
    [[nodiscard]] QStringList asides() const
    {
        return QDir(QFileInfo(path).absolutePath()).entryList({"defaults.json.unreadable-*"}, QDir::Files);
    }

    // Sorted, since tests compare which keys were told and not their order. Repeats are kept, so a
    // key told twice shows up twice.
    static QStringList keys(const QSignalSpy& spy)
    {
        QStringList told;
        for (const QList<QVariant>& signal : spy)
            told.append(signal.at(0).toString());
        told.sort();
        return told;
    }
};

// Texts that are not a settings object.
const QList<std::pair<const char*, QByteArray>> unreadable = {
    {"trailing comma", R"({"chime": false, "calendarRoot": "/srv/cal",})"},
    {"an array", "[1, 2]"},
    {"garbage", "not json"},
    {"cut short", R"({"n": 5, "list": [)"},
};

} // namespace

TEST_F(DefaultsTest, TypedReadsConvertOnlyBetweenNumbersAndBooleans)
{
    writeRaw(R"({"n": 5, "f": 2.9, "zero": 0, "yes": true, "text": "5", "list": ["a", "b"],
                 "mixed": ["a", 1], "map": {"a": true}, "when": {"date": 12.5}})");
    // The text must be on disk before this line, as the values are read during construction.
    Defaults defaults(path);
    EXPECT_EQ(defaults.integer("n"), 5);
    // The fraction is dropped, not rounded: 2.9 reads as 2.
    EXPECT_EQ(defaults.integer("f"), 2);
    EXPECT_EQ(defaults.integer("yes"), 1);
    EXPECT_EQ(defaults.boolean("zero"), false);
    EXPECT_EQ(defaults.boolean("n"), true);
    EXPECT_EQ(defaults.number("f"), 2.9);
    EXPECT_EQ(defaults.string("text"), "5");
    EXPECT_EQ(defaults.stringList("list"), QStringList({"a", "b"}));
    EXPECT_EQ(defaults.dictionary("map")->value("a").toBool(), true);
    // A date is stored as an object with the single key "date". The same value is refused as a
    // dictionary below, so the two can't be confused.
    EXPECT_EQ(defaults.date("when"), Date(12.5));

    // Texts, lists and dates never read as numbers or Booleans, nor the other way round.
    for (const char* key : {"text", "list", "when", "missing"}) {
        EXPECT_FALSE(defaults.integer(key)) << key;
        EXPECT_FALSE(defaults.boolean(key)) << key;
    }
    EXPECT_FALSE(defaults.string("n"));
    // One element that is not a text spoils the whole list. The reader does not return just the
    // "a".
    EXPECT_FALSE(defaults.stringList("mixed"));
    EXPECT_FALSE(defaults.dictionary("when"));
    EXPECT_FALSE(defaults.date("n"));
}

TEST_F(DefaultsTest, UnreadableFilesAreMovedAsideAtStartNeverOverwritten)
{
    for (const auto& [name, bytes] : unreadable) {
        SCOPED_TRACE(name);
        writeRaw(bytes);
        clearLog();
        Defaults defaults(path);
        // The text that is cut short begins with "n": 5, so this also shows that no values are
        // picked out of a broken file.
        EXPECT_FALSE(defaults.contains("n"));
        ASSERT_EQ(asides().size(), 1);
        const QString aside = QFileInfo(path).absolutePath() + u'/' + asides().first();
        // The copy must match byte for byte, since it is all that is left of what the user wrote.
        EXPECT_EQ(PrivateFiles::read(aside), bytes);
        EXPECT_EQ(logged(), QStringList{"settings: " + path + " can't be read; moved it to " + aside});

        defaults.setValue("n", 7); // the next write starts a new file
        EXPECT_EQ(Defaults(path).integer("n"), 7);
        // Each turn expects exactly one copy in the folder, so this one has to go before the next
        // text is tried.
        QFile::remove(aside);
    }
}

TEST_F(DefaultsTest, AFileTooLargeToBeKelvoysIsMovedAsideUnread)
{
    // A settings object padded to the size given, in bytes.
    const auto padded = [](qsizetype size) {
        const QByteArray head = R"({"n": 5, "padding": ")";
        const QByteArray tail = R"("})";
        // The filler takes what head and tail leave over, so the result has exactly the size asked
        // for and is still valid JSON. Only its size can be the reason for refusing it.
        return head + QByteArray(size - head.size() - tail.size(), 'x') + tail;
    };
    const qsizetype megabyte = 1024 * 1024;
    writeRaw(padded(megabyte));
    // Exactly 1048576 bytes are still accepted; one byte more is refused.
    EXPECT_EQ(Defaults(path).integer("n"), 5);
    EXPECT_TRUE(asides().isEmpty());

    writeRaw(padded(megabyte + 1));
    clearLog();
    Defaults defaults(path);
    EXPECT_FALSE(defaults.contains("n"));
    ASSERT_EQ(asides().size(), 1);
    const QString aside = QFileInfo(path).absolutePath() + u'/' + asides().first();
    EXPECT_EQ(PrivateFiles::read(aside)->size(), megabyte + 1);
    EXPECT_EQ(logged(), QStringList{"settings: " + path + " is too large to be Kelvoy's settings; moved it to " + aside});
    defaults.setValue("n", 7);
    EXPECT_EQ(Defaults(path).integer("n"), 7);
}

TEST_F(DefaultsTest, AWriteThatFailsKeepsTheFileAndTheChangesAndIsLoggedOnce)
{
    struct Row {
        const char* name;
        // Returns false when the failure can't be set up, which stops the test before it could
        // pass without a failing write.
        std::function<bool(const FullDisk&)> fail;
        QString why;
    } rows[] = {
        {"a full disk", [](const FullDisk& disk) { disk.fill(); return true; }, "No space left on device"},
        {"a read-only file", [](const FullDisk& disk) { return disk.makeReadOnly(); }, "Existing file %1 is not writable"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Declared before the disk, so it is destroyed after it: the mount has to go before the
        // folder beneath it is removed.
        QTemporaryDir home;
        path = home.filePath("settings/defaults.json");
        FullDisk disk(QFileInfo(path).absolutePath());
        if (!disk.mounted())
            GTEST_SKIP() << FullDisk::cannotMount;
        writeRaw(R"({"calendarRoot": "/srv/cal"})");
        // Loaded while the disk still works, so the store holds the calendar root before writes
        // begin to fail.
        Defaults defaults(path);
        ASSERT_TRUE(row.fail(disk));
        clearLog();
        defaults.setValue("chime", false);
        // A second failing write, which must add no second log line.
        defaults.setValue("n", 7);
        // The old content has to survive whole. A write that emptied the file before finding no
        // room would lose the calendar root.
        EXPECT_EQ(onDisk(), R"({"calendarRoot": "/srv/cal"})");
        EXPECT_EQ(defaults.boolean("chime"), false);
        EXPECT_EQ(defaults.integer("n"), 7);
        EXPECT_EQ(defaults.string("calendarRoot"), "/srv/cal");
        EXPECT_EQ(logged(), QStringList{"settings: " + path + " can't be written (" + row.why.arg(path)
                                        + "); keeping the changes until Kelvoy quits"});
    }
}

TEST_F(DefaultsTest, AWriteAfterAFullDiskHasRoomSavesWhatWasKept)
{
    FullDisk disk(QFileInfo(path).absolutePath());
    if (!disk.mounted())
        GTEST_SKIP() << FullDisk::cannotMount;
    Defaults defaults(path);
    defaults.setValue("calendarRoot", "/srv/cal");
    disk.fill();
    defaults.setValue("chime", false);
    disk.empty();
    // This write saves the full set of values, so it also carries the chime that could not be
    // stored while the disk was full.
    defaults.setValue("n", 7);
    Defaults reread(path);
    EXPECT_EQ(reread.string("calendarRoot"), "/srv/cal");
    EXPECT_EQ(reread.boolean("chime"), false);
    EXPECT_EQ(reread.integer("n"), 7);

    // A later failure is logged again.
    disk.fill();
    clearLog();
    defaults.setValue("n", 8);
    // The successful write in between ends the silence, so a new failure is news again.
    EXPECT_EQ(logged().size(), 1);
}

TEST_F(DefaultsTest, ALinkIsWrittenThroughToItsTargetEvenADanglingOne)
{
    // Settings kept with the user's other configuration, in a folder not made yet.
    const QString target = dir.filePath("dotfiles/kelvoy/defaults.json");
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The link is made at the settings path and points to a target whose folder does not exist, so
    // the write has to create that folder as well.
    ASSERT_TRUE(QFile::link(target, path));
    Defaults(path).setValue("calendarRoot", "/srv/cal");
    // Replacing the path by a rename would leave a plain file here and cut the user's settings off
    // from their other configuration.
    EXPECT_TRUE(QFileInfo(path).isSymLink());
    EXPECT_EQ(QFileInfo(path).symLinkTarget(), target);
    EXPECT_EQ(Defaults(path).string("calendarRoot"), "/srv/cal");
    EXPECT_TRUE(logged().isEmpty());
}

// Zero bytes are not valid JSON either, but they hold nothing worth saving, so no copy is made and
// nothing is logged.
TEST_F(DefaultsTest, AnEmptyFileHoldsNothingToKeep)
{
    writeRaw("");
    Defaults defaults(path);
    defaults.setValue("n", 7);
    EXPECT_EQ(Defaults(path).integer("n"), 7);
    EXPECT_TRUE(asides().isEmpty());
    EXPECT_TRUE(logged().isEmpty());
}

TEST_F(DefaultsTest, AWriteMovesAnUnreadableFileAsideAndKeepsTheValuesHeld)
{
    for (const auto& [name, bytes] : unreadable) {
        SCOPED_TRACE(name);
        // Without this the new store would start from the values saved in the last turn, and the
        // check on n could pass without a write.
        QFile::remove(path);
        Defaults defaults(path);
        defaults.setValue("chime", false);
        writeRaw(bytes); // and Kelvoy writes before the change is read
        clearLog();
        // No event loop has run since the text was replaced, so the store can't have been told of
        // it. The write itself has to look at what is on disk before replacing it.
        defaults.setValue("n", 7);
        ASSERT_EQ(asides().size(), 1);
        const QString aside = QFileInfo(path).absolutePath() + u'/' + asides().first();
        EXPECT_EQ(PrivateFiles::read(aside), bytes);
        EXPECT_EQ(logged().size(), 1);
        Defaults reread(path);
        // The values held in memory make up the new file, including one set before the file was
        // spoiled.
        EXPECT_EQ(reread.boolean("chime"), false);
        EXPECT_EQ(reread.integer("n"), 7);
        QFile::remove(aside);
    }
}

TEST_F(DefaultsTest, WrongTypesInsideAReadableFileAreKept)
{
    // Both values have a type their readers would refuse, but the text as a whole is a valid
    // object. A write of another key must carry them along unchanged.
    writeRaw(R"({"momentLead": "5", "chime": [1]})");
    Defaults defaults(path);
    defaults.setValue("n", 7);
    Defaults reread(path);
    EXPECT_EQ(reread.value("momentLead"), QJsonValue("5"));
    EXPECT_TRUE(reread.value("chime").isArray());
    EXPECT_TRUE(asides().isEmpty());
}

TEST_F(DefaultsTest, WritesPersistPrivatelyAndSignalEveryAssignment)
{
    Defaults defaults(path);
    QSignalSpy spy(&defaults, &Defaults::changed);
    defaults.setValue("chime", false);
    defaults.setValue("chime", false);
    defaults.setStringList("hidden", {"a:1"});
    defaults.setDate("at", Date(42));
    // Four assignments give four signals, although the second one sets the value already held.
    EXPECT_EQ(spy.count(), 4);
    EXPECT_EQ(spy.at(0).at(0).toString(), "chime");

    Defaults reread(path);
    EXPECT_EQ(reread.boolean("chime"), false);
    EXPECT_EQ(reread.stringList("hidden"), QStringList{"a:1"});
    EXPECT_EQ(reread.date("at"), Date(42));
    EXPECT_EQ(fileMode(path), privateFileMode);

    reread.remove("chime");
    EXPECT_FALSE(Defaults(path).contains("chime"));
}

TEST_F(DefaultsTest, ReloadSeesAnotherWriter)
{
    Defaults first(path);
    Defaults second(path);
    second.setValue("workStart", 480);
    // Each store has its own copy of the values, and no event loop has run that could bring the
    // change over.
    EXPECT_FALSE(first.contains("workStart"));
    first.reload();
    EXPECT_EQ(first.integer("workStart"), 480);
}

TEST_F(DefaultsTest, HandEditsAreToldAsWritesAre)
{
    Defaults defaults(path);
    defaults.setValue("kept", 1);
    defaults.setValue("edited", 1);
    defaults.setValue("removed", 1);
    QSignalSpy spy(&defaults, &Defaults::changed);

    // Replaced by a rename, as Kelvoy and most editors write.
    ASSERT_TRUE(PrivateFiles::write(path, R"({"kept": 1, "edited": 2, "added": true})"));
    ASSERT_TRUE(spy.wait(5000));
    // The wait above ends at the first signal. This pause lets the others arrive, along with any
    // that should not come.
    QTest::qWait(300);
    // The key "kept" is absent because its value is the same in both texts: an outside edit tells
    // only the keys that differ.
    EXPECT_EQ(keys(spy), QStringList({"added", "edited", "removed"}));
    EXPECT_EQ(defaults.integer("edited"), 2);
    EXPECT_FALSE(defaults.contains("removed"));

    // Rewritten in place.
    spy.clear();
    writeRaw(R"({"kept": 1, "edited": 3, "added": true})");
    // The rename before put a new file at this path, so the edit is seen only if watching has
    // moved on to it.
    ASSERT_TRUE(spy.wait(5000));
    EXPECT_EQ(keys(spy), QStringList({"edited"}));
    EXPECT_EQ(defaults.integer("edited"), 3);
}

TEST_F(DefaultsTest, AFileWrittenUnderFoldersMadeLaterIsFollowed)
{
    // A new home: neither the settings folder nor the one above it exists yet.
    path = dir.filePath("config/Kelvoy/defaults.json");
    // With no folder to watch yet, the store has to follow the path from a folder further up as
    // the missing ones appear.
    Defaults defaults(path);
    QSignalSpy spy(&defaults, &Defaults::changed);
    writeRaw(R"({"chime": false})");
    ASSERT_TRUE(spy.wait(5000));
    EXPECT_EQ(defaults.boolean("chime"), false);
}

TEST_F(DefaultsTest, OwnWritesAreToldOnce)
{
    Defaults defaults(path); // the folder does not exist yet
    QSignalSpy spy(&defaults, &Defaults::changed);
    defaults.setValue("chime", false);
    // Leaves time for the store's own write to come back as a change on disk. If it were taken for
    // an outside edit, the list below would have more than two entries.
    QTest::qWait(400);
    defaults.setValue("chime", true);
    QTest::qWait(400);
    EXPECT_EQ(keys(spy), QStringList({"chime", "chime"}));

    // The folder made by the first write is watched too.
    writeRaw(R"({"chime": false})");
    ASSERT_TRUE(spy.wait(5000));
    EXPECT_EQ(defaults.boolean("chime"), false);
}

TEST_F(DefaultsTest, AnEditThatCannotBeReadIsLeftAloneWithTheLastGoodValues)
{
    Defaults defaults(path);
    defaults.setValue("chime", false);
    QSignalSpy spy(&defaults, &Defaults::changed);
    for (const auto& [name, bytes] : unreadable) {
        SCOPED_TRACE(name);
        writeRaw(bytes);
        // The first is seen when it is logged; the rest leave no trace but a moment to be read.
        EXPECT_TRUE(QTest::qWaitFor([this] { return !logged().isEmpty(); }, 5000));
        // Later texts add no log line to wait for, so a fixed pause is all that gives them time to
        // be read.
        QTest::qWait(300);
        EXPECT_EQ(defaults.boolean("chime"), false);
        // A broken text found while running stays where it is, unlike one found at start or by a
        // write, as the editor may be halfway through saving.
        EXPECT_EQ(onDisk(), bytes);
    }
    // Four bad texts in a row give one line, since the mark has not moved since the test began.
    EXPECT_EQ(logged(), QStringList{"settings: " + path + " can't be read; keeping the last good settings"});
    EXPECT_TRUE(spy.isEmpty());
    EXPECT_TRUE(asides().isEmpty());

    // The editor finishes.
    writeRaw(R"({"chime": true})");
    ASSERT_TRUE(spy.wait(5000));
    EXPECT_EQ(defaults.boolean("chime"), true);
}

TEST_F(DefaultsTest, AVolatileDomainLiesOverTheStoredValuesAndIsNeverWritten)
{
    Defaults defaults(path);
    defaults.setValue("soonLead", 5);
    defaults.setValue("chime", true);
    // Taken before any value is laid over, so later comparisons show byte for byte that the file
    // did not change.
    const QByteArray stored = onDisk();
    QSignalSpy spy(&defaults, &Defaults::changed);

    defaults.setVolatileDomain({{"soonLead", 10}, {"quietCalendars", QJsonArray{"quiet"}}});
    EXPECT_EQ(defaults.integer("soonLead"), 10);
    EXPECT_EQ(defaults.stringList("quietCalendars"), QStringList{"quiet"});
    EXPECT_EQ(defaults.boolean("chime"), true) << "a key not placed reads the stored value";
    // The chime is not told, because nothing was laid over it and its visible value stayed the
    // same.
    EXPECT_EQ(keys(spy), QStringList({"quietCalendars", "soonLead"}));
    EXPECT_EQ(onDisk(), stored);

    // Replaced whole: a key left out reads the stored value again.
    spy.clear();
    defaults.setVolatileDomain({{"soonLead", -1}});
    EXPECT_EQ(defaults.integer("soonLead"), -1);
    EXPECT_FALSE(defaults.contains("quietCalendars"));
    // One key is told because its value went from 10 to -1, the other because it disappeared with
    // the old set.
    EXPECT_EQ(keys(spy), QStringList({"quietCalendars", "soonLead"}));

    // A write goes to the file and stays under the placed value.
    defaults.setValue("soonLead", 7);
    // The write stores 7, but reads go on giving the value that lies over it.
    EXPECT_EQ(defaults.integer("soonLead"), -1);

    // A hand edit of the file is read, and the placed value still lies over it.
    ASSERT_TRUE(PrivateFiles::write(path, R"({"soonLead": 3, "chime": false})"));
    defaults.reload();
    EXPECT_EQ(defaults.integer("soonLead"), -1);
    EXPECT_EQ(defaults.boolean("chime"), false);

    defaults.removeVolatileDomain();
    // The stored value shows again once the cover is gone. It is 3 and not the 7 written before,
    // because the hand edit replaced that.
    EXPECT_EQ(defaults.integer("soonLead"), 3);
    EXPECT_EQ(onDisk(), R"({"soonLead": 3, "chime": false})") << "the placed values were never written";
    ASSERT_TRUE(PrivateFiles::write(path, stored));
    defaults.reload();
    // Putting back the saved bytes returns the first value, 5, both here and in a store that never
    // had anything laid over it.
    EXPECT_EQ(defaults.integer("soonLead"), 5);
    EXPECT_EQ(Defaults(path).integer("soonLead"), 5);
}
