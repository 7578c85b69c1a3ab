#include "contents_fixture.h"

#include <QDir>
#include <QFileInfo>

#include <functional>

#include <malloc.h>

namespace {

// The calendar files' contents kept in memory between reads of one process.
class ContentsInMemoryTest : public ContentsFixture {
protected:
    // Rewrites every file under the root with its title made all "x", keeping its stamp: a
    // read that still shows the titles read no file.
    void spoilEveryFile() const
    {
        for (const QString& calendar : QDir(root()).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            for (const QString& name : QDir(root() + u'/' + calendar).entryList({"*.ics"}, QDir::Files)) {
                QFile file(root() + u'/' + calendar + u'/' + name);
                ASSERT_TRUE(file.open(QIODevice::ReadOnly));
                QByteArray text = file.readAll();
                const qsizetype title = text.indexOf("SUMMARY:") + 8;
                const qsizetype size = text.indexOf('\n', title) - title;
                text.replace(title, size, QByteArray(size, 'x'));
                file.close();
                rewriteKeepingStamp(calendar + u'/' + name, text);
            }
        }
    }

    static QByteArray weekly(const QByteArray& title)
    {
        return calendarText("BEGIN:VEVENT\nUID:w\nDTSTART:20260302T100000\nDURATION:PT1H\nRRULE:FREQ=WEEKLY\nSUMMARY:"
                            + title + "\nEND:VEVENT\n");
    }

    // The titles in the month from the first of `month` in 2026, read from the store.
    [[nodiscard]] QStringList titlesIn(int month) const
    {
        QStringList titles;
        for (const VdirEvent& event : store_->events(berlin().date(2026, month, 1), berlin().date(2026, month + 1, 1)))
            titles.append(event.title.value_or("-"));
        return titles;
    }
};

// Files that keep their stamp are served as first read, whatever else in their folder changed:
// each change keeps the other files' entries as they were, and only the changed file is read.
TEST_F(ContentsInMemoryTest, UnchangedFilesAreServedAsReadWhileChangedOnesAreRead)
{
    put("c/a.ics", event("Ann"));
    put("c/b.ics", event("Bob"));
    put("c/c.ics", event("Cat"));
    put("d/e.ics", event("Eve"));
    ASSERT_EQ(marchTitles(), (QStringList{"Ann", "Bob", "Cat", "Eve"}));
    struct Step {
        const char* name;
        std::function<void()> change;
        QStringList titles;
    };
    const std::vector<Step> steps = {
        {"nothing changed", [] {}, {"Ann", "Bob", "Cat", "Eve"}},
        {"one file changed", [&] { put("c/b.ics", event("Bobby")); }, {"Ann", "Bobby", "Cat", "Eve"}},
        {"the first file removed", [&] { QFile::remove(root() + "/c/a.ics"); }, {"Bobby", "Cat", "Eve"}},
        {"a file added first", [&] { put("c/0.ics", event("Newer")); }, {"Newer", "Bobby", "Cat", "Eve"}},
        {"a file added last", [&] { put("c/z.ics", event("Last")); }, {"Newer", "Bobby", "Cat", "Last", "Eve"}},
        {"the middle file removed", [&] { QFile::remove(root() + "/c/b.ics"); }, {"Newer", "Cat", "Last", "Eve"}},
        {"a file named in other letters", [&] { put(QStringLiteral("c/Ünï 名.ics"), event("Uni")); },
         {"Newer", "Cat", "Last", "Uni", "Eve"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        EXPECT_EQ(marchTitles(), step.titles);
        spoilEveryFile();
        EXPECT_EQ(marchTitles(), step.titles) << "served from memory, not read";
    }
    restart();
    EXPECT_EQ(marchTitles(), steps.back().titles) << "the same entries on disk";
}

// Between reads a folder's contents take a fraction of the bytes they take on disk: invitations
// repeat the same organizer, attendees, link and notes from one file to the next.
TEST_F(ContentsInMemoryTest, AFolderOfInvitationsIsKeptInAFractionOfItsPart)
{
    const QByteArray notes = "DESCRIPTION:Join the call: https://meet.example.com/abc-defg-hij\\nOr dial in "
                             "+1 555 0100 PIN 4410 2290#\\nPlease keep this invitation as it is.\n";
    for (int i = 0; i < 1000; ++i) {
        const QByteArray number = QByteArray::number(i);
        put(QStringLiteral("c/%1.ics").arg(i),
            calendarText("BEGIN:VEVENT\nUID:invite-" + number + "@example.com\nDTSTART:20260302T100000\nDURATION:PT1H\n"
                         "SUMMARY:Review " + number + "\nLOCATION:Room 4\n" + notes
                         + "ORGANIZER;CN=Ann Lee:mailto:ann@example.com\n"
                           "ATTENDEE;CN=Bo Ek;PARTSTAT=ACCEPTED:mailto:bo@example.com\n"
                           "ATTENDEE;CN=Cy Ng;PARTSTAT=TENTATIVE:mailto:cy@example.com\nEND:VEVENT\n"));
    }
    ASSERT_EQ(marchTitles().size(), 1000);
    cache().waitForDisk();
    const qint64 part = QFileInfo(cachePath_).size(); // the parts as they are, joined
    const auto heap = [] {
        const struct mallinfo2 now = mallinfo2();
        return qint64(now.uordblks + now.hblkhd);
    };
    const qint64 holding = heap();
    cache().clear();
    const qint64 held = holding - heap();
    EXPECT_LT(held, part / 3) << held << " bytes held for a part of " << part;
    EXPECT_EQ(marchTitles().size(), 1000) << "read again from disk";
}

// A series holds other occurrences in each window: the last few windows read are kept, each
// while the file keeps its stamp.
TEST_F(ContentsInMemoryTest, ASeriesKeepsTheLastWindowsRead)
{
    put("c/w.ics", weekly("Weekly"));
    for (int month = 3; month <= 6; ++month)
        ASSERT_EQ(titlesIn(month).size(), month == 3 || month == 6 ? 5 : 4) << month;
    rewriteKeepingStamp("c/w.ics", weekly("Wookly"));
    for (int month = 3; month <= 6; ++month)
        EXPECT_EQ(titlesIn(month).value(0), "Weekly") << month << " served from memory, not read";

    // A fifth window is read, and takes the place of the one read longest ago.
    EXPECT_EQ(titlesIn(7).value(0), "Wookly");
    EXPECT_EQ(titlesIn(3).value(0), "Wookly");
    EXPECT_EQ(titlesIn(6).value(0), "Weekly");
    restart();
    EXPECT_EQ(titlesIn(6).value(0), "Weekly");
    EXPECT_EQ(titlesIn(3).value(0), "Wookly");
}

} // namespace
