/*
 * Checks that the parsed contents of calendar files survive a restart in one cache file. The usual
 * path is put(), a read, restart(), then rewriteKeepingStamp() with another text: an old title in
 * the next read means the answer came from the cache file, a new one that the calendar was parsed
 * again. Other tests decode, spoil or replace the cache file itself, and count log lines to see
 * that a problem is told once. The file is written in the background, so tests that look at it
 * while the same cache is running call waitForDisk() first.
 */
#include "contents_fixture.h"

#include "platform/calendarstore/contents_file.h"
#include "platform/calendarstore/occurrence_cache.h"
#include "base/private_files.h"
#include "support/full_disk.h"
#include "support/log_lines.h"

#include <QDataStream>

#include <thread>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

// The calendar files' contents kept on disk, read back as a new start of Kelvoy reads them.
class ContentsOnDiskTest : public ContentsFixture {};

TEST_F(ContentsOnDiskTest, AStartServesTheKeptContentsUntilTheFileChanges)
{
    put("c/a.ics", event("Old"));
    EXPECT_EQ(marchTitles(), QStringList{"Old"});
    restart();
    // "Old" and "New" have the same length, so the file's size gives nothing away either. The
    // calendar now says "New", and a read that still answers "Old" can't have parsed it.
    rewriteKeepingStamp("c/a.ics", event("New"));
    EXPECT_EQ(marchTitles(), QStringList{"Old"});

    // The second half takes the opposite case: an ordinary write makes the kept contents stale,
    // and the last restart shows that the newly parsed ones were kept in their place.
    restart();
    put("c/a.ics", event("Newer"));
    EXPECT_EQ(marchTitles(), QStringList{"Newer"});
    restart();
    EXPECT_EQ(marchTitles(), QStringList{"Newer"});
}

// Kelvoy begins reading the file before its window opens; the first read takes what it read,
// on one processor too (the suite runs there again).
TEST_F(ContentsOnDiskTest, AReadBegunAheadServesTheFirstRead)
{
    put("a/e.ics", event("Old a"));
    put("b/e.ics", event("Old b"));
    ASSERT_EQ(marchTitles(), (QStringList{"Old a", "Old b"}));
    restart();
    // One of the two calendars is enough: if the read begun ahead were lost and the files parsed
    // instead, the first title would be "New a".
    rewriteKeepingStamp("a/e.ics", event("New a"));
    cache().readDiskAhead();
    EXPECT_EQ(marchTitles(), (QStringList{"Old a", "Old b"})) << "served from the file";
}

// Each folder's part of the file is encoded once per change of the folder: the parts of the
// others, as read at the start, go into the file again as they were.
TEST_F(ContentsOnDiskTest, FoldersThatDidNotChangeKeepTheirPartOfTheFile)
{
    const QStringList calendars{"a", "b", "c"};
    for (const QString& calendar : calendars)
        put(calendar + QStringLiteral("/e.ics"), event("Old " + calendar.toLatin1()));
    const QStringList old{"Old a", "Old b", "Old c"};
    ASSERT_EQ(marchTitles(), old);
    // Round 0 changes a, round 1 b and round 2 c, and the changes add up: after round 1 the titles
    // are "New a", "New b", "Old c". By then a's calendar file says "Odd a", so "New a" has to
    // come from a part that was carried over when b's change had the cache file written again.
    for (int start = 0; start < 3; ++start) {
        SCOPED_TRACE(start);
        restart();
        const QString changed = calendars[start];
        put(changed + QStringLiteral("/e.ics"), event("New " + changed.toLatin1()));
        QStringList expected = old;
        for (int i = 0; i <= start; ++i)
            expected[i] = QStringLiteral("New ") + calendars[i];
        EXPECT_EQ(marchTitles(), expected);
        restart();
        // All three calendars get a text that must never show up. It stays in them for the
        // following rounds, until put() replaces it in the folder whose turn it is.
        for (const QString& calendar : calendars)
            rewriteKeepingStamp(calendar + QStringLiteral("/e.ics"), event("Odd " + calendar.toLatin1()));
        EXPECT_EQ(marchTitles(), expected) << "served from the file, not read";
    }
    QFile kept(cachePath_);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    const QByteArray bytes = kept.readAll();
    // The result is tested before use because decode() can also answer that the bytes are no
    // usable file.
    const auto folders = ContentsFile::decode(bytes);
    ASSERT_TRUE(folders);
    // Each folder's part is exactly its bytes: the parts make a file of the same folders again.
    QList<QByteArray> parts;
    for (const ContentsFile::Folder& folder : *folders)
        parts.append(folder.encoded);
    // Only the total size and the part of each folder are compared, not the two files byte by
    // byte, so the parts may be joined in another order than the one they had on disk.
    const QByteArray joined = ContentsFile::join(parts);
    EXPECT_EQ(joined.size(), bytes.size());
    const auto again = ContentsFile::decode(joined);
    ASSERT_TRUE(again);
    ASSERT_EQ(again->size(), folders->size());
    for (auto folder = again->cbegin(); folder != again->cend(); ++folder)
        EXPECT_EQ(folder->encoded, folders->value(folder.key()).encoded) << folder.key().toStdString();
}

TEST_F(ContentsOnDiskTest, AnotherZoneReadsTheFilesAnew)
{
    // A floating time is a moment in the local zone: what was kept for Berlin is no answer in Tokyo.
    put("c/a.ics", event("Old"));
    const QString folder = root() + QStringLiteral("/c");
    const Date from = berlin().date(2026, 3, 1);
    const Date to = berlin().date(2026, 4, 1);
    // The cache is asked directly here because the zone is an argument of folder(). The range
    // stays the same in both reads, and with the stamp kept as well the zone is the one thing that
    // differs.
    ASSERT_EQ(cache().folder(folder, from, to, QTimeZone("Europe/Berlin")).size(), 1u);
    restart();
    rewriteKeepingStamp("c/a.ics", event("New"));

    const auto files = cache().folder(folder, from, to, QTimeZone("Asia/Tokyo"));
    ASSERT_EQ(files.size(), 1u);
    ASSERT_EQ(files[0].contents->occurrences().size(), 1u);
    EXPECT_EQ(files[0].contents->occurrences()[0].title, "New");
    // Ten o'clock on 2 March is 09:00 UTC in Berlin but 01:00 UTC in Tokyo, so contents kept for
    // Berlin would be eight hours off, besides having the old title.
    EXPECT_EQ(files[0].contents->occurrences()[0].startDate, DayCalendar(QTimeZone("Asia/Tokyo")).date(2026, 3, 2, 10));
}

TEST_F(ContentsOnDiskTest, AFileThatCannotBeUsedIsIgnoredOnceAndRewritten)
{
    // `spoil` changes the bytes of a good cache file in place; the loop then writes them back as
    // the file the next start finds.
    struct Row {
        const char* name;
        std::function<void(QByteArray&)> spoil;
    };
    // The rows go from a file that is whole but of another version to one that holds nothing of
    // the format. In "one byte changed" the size stays as it was, and the XOR with a nonzero value
    // makes sure that the byte really differs.
    const std::vector<Row> rows = {
        {"another format version",
         [](QByteArray& bytes) {
             // QDataStream writes the number as four big-endian bytes, which take the place of
             // bytes 4 to 7. Nothing else moves, so the version is the one thing wrong with the
             // header.
             QByteArray version;
             QDataStream(&version, QIODevice::WriteOnly) << ContentsFile::formatVersion + 1;
             bytes.replace(4, 4, version);
         }},
        {"cut short", [](QByteArray& bytes) { bytes.truncate(bytes.size() / 2); }},
        {"one byte changed", [](QByteArray& bytes) { bytes[bytes.size() - 10] = char(bytes[bytes.size() - 10] ^ 0x5a); }},
        {"empty", [](QByteArray& bytes) { bytes.clear(); }},
        {"not ours", [](QByteArray& bytes) { bytes = QByteArray(4096, '\xff'); }},
    };
    int count = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A calendar of its own for each row, c1 to c5, keeps the titles asked for apart from what
        // earlier rows left behind.
        const QStringList calendar{QStringLiteral("c%1").arg(++count)};
        const QString file = calendar[0] + QStringLiteral("/a.ics");
        put(file, event("Old"));
        ASSERT_EQ(marchTitles(calendar), QStringList{"Old"});
        // The restart has to come before the spoiling: a cache that has already read its file
        // would answer from memory and not notice the change.
        restart();
        QFile kept(cachePath_);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        QByteArray bytes = kept.readAll();
        kept.close();
        row.spoil(bytes);
        ASSERT_TRUE(kept.open(QIODevice::WriteOnly | QIODevice::Truncate));
        kept.write(bytes);
        kept.close();
        rewriteKeepingStamp(file, event("New"));
        // Log lines pile up over the rows, so each row counts from where it began.
        const qsizetype toldBefore = logLines().filter(QStringLiteral("calendar cache")).size();

        EXPECT_EQ(marchTitles(calendar), QStringList{"New"});
        // The second read must neither go back to the spoiled file nor log it again.
        EXPECT_EQ(marchTitles(calendar), QStringList{"New"});
        EXPECT_EQ(logLines().filter(QStringLiteral("calendar cache")).size(), toldBefore + 1);
        // Written whole again, and served at the next start.
        restart();
        rewriteKeepingStamp(file, event("Odd"));
        EXPECT_EQ(marchTitles(calendar), QStringList{"New"});
        EXPECT_EQ(logLines().filter(QStringLiteral("calendar cache")).size(), toldBefore + 1);
    }
}

// A failure is kept like any other result: a broken file that hasn't changed costs one parse and
// one log line, not one per start.
TEST_F(ContentsOnDiskTest, AFileThatFailedStaysFailedWithoutBeingReadOrToldAgain)
{
    QByteArray broken = "BEGIN:VCALENDAR\nthis is no calendar";
    // Padding to 400 bytes leaves room for the mended calendar, which is filled up with newlines
    // to the same size, so that the size can't tell the two apart.
    broken.resize(400, '.');
    put("c/broken.ics", broken);
    EXPECT_TRUE(march().empty());
    const qsizetype told = logLines().filter(QStringLiteral("broken.ics")).size();
    EXPECT_EQ(told, 1);
    restart();
    QByteArray mended = event("Mended");
    // Were the mended text longer, the resize below would cut off its end, and the last check
    // would fail for the wrong reason.
    ASSERT_LT(mended.size(), broken.size());
    mended.resize(broken.size(), '\n');
    rewriteKeepingStamp("c/broken.ics", mended);

    EXPECT_TRUE(march().empty());
    EXPECT_EQ(logLines().filter(QStringLiteral("broken.ics")).size(), told);
    // Once the file changes, it is read: the mended text is a calendar.
    restart();
    // These are the bytes the file already holds. The new stamp alone has it read again.
    put("c/broken.ics", mended);
    EXPECT_EQ(marchTitles(), QStringList{"Mended"});
}

TEST_F(ContentsOnDiskTest, EventsReadFromDiskAreTheEventsParsed)
{
    defaults_.setStringList("ownAddresses", {"me@example.com"});
    // "Office Time" is no zone name the system knows, so its offset comes from this block alone:
    // 12:00 there is 08:30 UTC. The kept event has to carry that over without the block being
    // parsed again.
    const QByteArray ownZone = "BEGIN:VTIMEZONE\nTZID:Office Time\nBEGIN:STANDARD\nDTSTART:19700101T000000\n"
                               "TZOFFSETFROM:+0330\nTZOFFSETTO:+0330\nEND:STANDARD\nEND:VTIMEZONE\n";
    put("c/series.ics",
        calendarText("BEGIN:VEVENT\nUID:s\nDTSTART;TZID=Europe/Berlin:20260302T090000\nDTEND;TZID=Europe/Berlin:"
                     "20260302T093000\nSUMMARY:Stand-up\nLOCATION:Room 4\nDESCRIPTION:Notes\\, more\n"
                     "URL:https://example.com/s\nORGANIZER;CN=Ann:mailto:ann@example.com\n"
                     "ATTENDEE;CN=Me;PARTSTAT=ACCEPTED:mailto:me@example.com\nATTENDEE:mailto:bo@example.com\n"
                     "RRULE:FREQ=WEEKLY;BYDAY=MO,WE;UNTIL=20260401T000000Z\nEXDATE;TZID=Europe/Berlin:20260304T090000\n"
                     "END:VEVENT\nBEGIN:VEVENT\nUID:s\nRECURRENCE-ID;TZID=Europe/Berlin:20260309T090000\n"
                     "DTSTART;TZID=Europe/Berlin:20260309T110000\nDURATION:PT1H\nSUMMARY:Moved stand-up\nEND:VEVENT\n"
                     "BEGIN:VEVENT\nUID:s\nRECURRENCE-ID;RANGE=THISANDFUTURE;TZID=Europe/Berlin:20260323T090000\n"
                     "DTSTART;TZID=Europe/Berlin:20260323T100000\nDURATION:PT30M\nSUMMARY:Later stand-up\n"
                     "END:VEVENT\n"));
    put("c/day.ics", calendarText("BEGIN:VEVENT\nDTSTART;VALUE=DATE:20260310\nDTEND;VALUE=DATE:20260312\n"
                                  "SUMMARY:Away\nEND:VEVENT\n"));
    put("c/zone.ics", calendarText(ownZone + "BEGIN:VEVENT\nUID:z\nDTSTART;TZID=Office Time:20260305T120000\n"
                                             "DURATION:PT1H\nSUMMARY:Office\nRRULE:FREQ=DAILY;COUNT=3\nEND:VEVENT\n"));
    put("d/utc.ics", calendarText("BEGIN:VEVENT\nUID:t\nDTSTART:20260320T080000Z\nDTEND:20260320T090000Z\n"
                                  "SUMMARY:Call\nEND:VEVENT\n"));
    const auto parsed = march();
    const auto parsedSeries = store_->eventsWithUid("s");
    // March has 13 events. The series gives eight, on the 2nd, 9th, 11th, 16th, 18th, 23rd, 25th
    // and 30th, as the 4th is excluded and UNTIL ends before 1 April, 09:00. The other files add
    // one, three and one. More than ten shows that the rules were expanded, and keeps the
    // comparison below from passing on two empty lists.
    ASSERT_GT(parsed.size(), 10u);
    restart();

    const auto kept = march();
    EXPECT_EQ(kept, parsed);
    EXPECT_EQ(store_->eventsWithUid("s"), parsedSeries);
    // Occurrences still share their series' people, as parsed ones do.
    const auto first = std::find_if(kept.begin(), kept.end(), [](const auto& each) { return each.title == "Stand-up"; });
    ASSERT_NE(first, kept.end());
    // constData() compares addresses, not people: equal pointers mean one shared list, where equal
    // copies would fail.
    for (const VdirEvent& each : kept) {
        if (each.title == "Stand-up") {
            EXPECT_EQ(each.attendees.constData(), first->attendees.constData());
        }
    }
}

// Events read from disk name their zones after the bytes they were read from have gone: each
// change of the folder replaces its part, and the memory of the part before is used again.
TEST_F(ContentsOnDiskTest, ZonesReadFromDiskOutliveTheBytesTheyWereReadFrom)
{
    const QByteArray zone = "America/Argentina/Ushuaia";
    for (int i = 0; i < 8; ++i)
        put(QStringLiteral("c/%1.ics").arg(i), calendarText("BEGIN:VEVENT\nUID:z\nDTSTART;TZID=" + zone
                                                              + ":20260302T100000\nDURATION:PT1H\nSUMMARY:Zoned\nEND:VEVENT\n"));
    ASSERT_EQ(march().size(), 8u);
    restart();
    ASSERT_EQ(march().size(), 8u);
    for (int change = 0; change < 10; ++change) {
        SCOPED_TRACE(change);
        // Taken before the change, this is the size of the cache file as last written, and so
        // roughly that of the memory its bytes took.
        const qsizetype before = QFile(cachePath_).size();
        put("c/other.ics", event(QByteArray(change + 1, 'o')));
        // Sixty-four blocks of that size, full of 'x', are likely to land in memory just given
        // back. A zone name that still pointed there would then read as x's.
        std::vector<QByteArray> reuse;
        for (int i = 0; i < 64; ++i)
            reuse.emplace_back(before, 'x');
        for (const VdirEvent& each : march()) {
            if (each.title == "Zoned") {
                EXPECT_EQ(each.timeZone.value_or(QTimeZone()).id(), zone);
            }
        }
        // The write has to be over before the next round measures the file and changes the folder
        // again.
        cache().waitForDisk();
    }
}

TEST_F(ContentsOnDiskTest, ManyFilesKeepTheFoldersOrder)
{
    QStringList expected;
    for (int i = 0; i < 60; ++i) {
        // Counting from 100 gives names of equal length, whose alphabetical order is that of the
        // numbers. From 0, "10" would come before "2".
        const QByteArray name = QByteArray::number(100 + i);
        put("c/" + QString::fromLatin1(name) + ".ics", event("Event " + name));
        expected.append("Event " + QString::fromLatin1(name));
    }
    EXPECT_EQ(marchTitles(), expected);
    restart();
    EXPECT_EQ(marchTitles(), expected);
}

// At a start the pass and a week's load read the same folders side by side; neither may take
// a folder that the other is still going through for one it has gone through.
TEST_F(ContentsOnDiskTest, ReadsSideBySideAtAStartEachSeeEveryFile)
{
    for (int folder = 0; folder < 4; ++folder) {
        for (int i = 0; i < 40; ++i)
            put(QStringLiteral("c%1/%2.ics").arg(folder).arg(i), event("Event"));
    }
    const size_t all = march().size();
    ASSERT_EQ(all, 160u);
    // Whether the two reads overlap badly is a matter of timing, so one good round proves little.
    for (int start = 0; start < 20; ++start) {
        SCOPED_TRACE(start);
        restart();
        std::vector<VdirEvent> beside;
        std::thread other([&] { beside = march(); });
        EXPECT_EQ(march().size(), all);
        // `beside` belongs to the other thread until the join; it may be read only after it.
        other.join();
        EXPECT_EQ(beside.size(), all);
    }
}

TEST_F(ContentsOnDiskTest, AFullDiskKeepsTheFileAndIsLoggedOnce)
{
    FullDisk disk(settingsDir_.filePath(QStringLiteral("disk")));
    if (!disk.mounted())
        GTEST_SKIP() << FullDisk::cannotMount;
    const QString path = disk.folder() + QStringLiteral("/calendars.cache");
    cache().keepOnDisk(path);
    put("c/a.ics", event("Old"));
    ASSERT_EQ(marchTitles(), QStringList{"Old"});
    // The first write must have reached the disk before it is filled, or there would be no good
    // file to compare with.
    cache().waitForDisk();
    const auto before = PrivateFiles::read(path);
    ASSERT_TRUE(before);
    disk.fill();
    const qsizetype seen = logLines().size();
    // Two failed writes, one log line. Removing the new file at the end of a round makes both
    // rounds see two titles, "Old" and "New", and the wait gives each its own attempt at writing.
    for (const char* name : {"c/b.ics", "c/c.ics"}) {
        put(name, event("New"));
        EXPECT_EQ(marchTitles().size(), 2);
        cache().waitForDisk();
        QFile::remove(root() + u'/' + name);
    }
    EXPECT_EQ(PrivateFiles::read(path), before);
    // The whole list is compared, so a second report or an unrelated line would fail too.
    EXPECT_EQ(logLines().mid(seen),
              QStringList{"calendar cache: " + path + " can't be written (No space left on device)"});
    restart();
    EXPECT_EQ(marchTitles(), QStringList{"Old"});
}

TEST_F(ContentsOnDiskTest, TheFileIsPrivate)
{
    put("c/a.ics", event("Old"));
    ASSERT_EQ(marchTitles(), QStringList{"Old"});
    cache().waitForDisk();
    struct stat info {};
    ASSERT_EQ(stat(QFile::encodeName(cachePath_).constData(), &info), 0);
    // st_mode also holds the file's type; the mask leaves the permissions, here reading and
    // writing for the owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

} // namespace
