// The repeating-event round trip over temporary calendar roots: which account it writes to,
// and what it prints where it must not write at all.
#include "base/defaults.h"
#include "devmodes/checks/check_report.h"
#include "devmodes/checks/series_check.h"
#include "platform/calendarstore/vdir_layout.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Lays out account folders under a temporary root, runs SeriesCheck::run to its end, and compares
// the pass flag and the printed lines with fixed text. The check finds the root through the
// calendarRoot setting, so the files on disk and that one setting are its whole input here. A test
// calls layOut before check, except where a missing root is the case being tried. leftBehind then
// searches the disk itself, so the removal isn't taken on the word of the printed line.
class SeriesCheckTest : public testing::Test {
protected:
    QTemporaryDir dir;
    // Only a path at this point; the folder exists once layOut makes it. It is built from dir, so
    // dir has to stay declared above it.
    QString root = dir.filePath("calendars");
    Defaults defaults{dir.filePath("defaults.json")};

    SeriesCheckTest() { defaults.setValue("calendarRoot", root); }

    using Account = std::tuple<QString, QString, bool>; // folder, title, local

    // A fresh root holding the accounts.
    void layOut(const QList<Account>& accounts) const
    {
        // Clears the previous row's accounts, which would otherwise still be there for the next
        // row to choose from.
        QDir(root).removeRecursively();
        // Made even for an empty list, so "no accounts" is a different case from "no root".
        QDir().mkpath(root);
        for (const auto& [folder, title, local] : accounts)
            account(folder, title, local);
    }

    // An account folder holding one calendar folder; `local` marks it as Kelvoy's own.
    void account(const QString& folder, const QString& title, bool local) const
    {
        // Makes the account folder as well as its calendar, and must come before the writes:
        // opening a file doesn't create its folder.
        QDir().mkpath(root + "/" + folder + "/Home");
        write(folder + "/displayname", title.toUtf8());
        if (local)
            write(folder + "/" + VdirLayout::localMarker, {});
    }

    void write(const QString& relative, const QByteArray& bytes) const
    {
        QFile file(root + "/" + relative);
        // A failed assertion leaves only this helper; the test is marked as failed but carries on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    struct Outcome {
        bool passed = false;
        QStringList lines;
    };

    Outcome check(bool icloud)
    {
        QString text;
        QTextStream out(&text);
        CheckReport report(out);
        Outcome outcome;
        outcome.passed = QCoro::waitFor(SeriesCheck::run(icloud, report, defaults));
        // Drops the empty piece after the last line break. A line holding only "sources: " isn't
        // empty and stays.
        outcome.lines = text.split(u'\n', Qt::SkipEmptyParts);
        return outcome;
    }

    // No calendar folder named "Kelvoy series check" is left anywhere under the root.
    [[nodiscard]] bool leftBehind() const
    {
        for (const QString& folder : QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            for (const QString& calendar : QDir(root + "/" + folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
                // A calendar without a displayname file, as Home is when laid out here, fails to
                // open and is passed over.
                QFile name(root + "/" + folder + "/" + calendar + "/displayname");
                if (name.open(QIODevice::ReadOnly) && name.readAll().trimmed() == "Kelvoy series check")
                    return true;
            }
        }
        return false;
    }
};

const QString noSource = "MISS no On My Mac calendar source here; not writing to a synced calendar (add icloud to use "
                         "one of its own there)";

} // namespace

TEST_F(SeriesCheckTest, WithoutACalendarRootNothingIsWrittenOrMade)
{
    // Asks with iCloud allowed, so the refusal can't come from the flag.
    const Outcome outcome = check(true);
    EXPECT_FALSE(outcome.passed);
    EXPECT_EQ(outcome.lines, QStringList{"MISS no calendar access"});
    EXPECT_FALSE(QFileInfo::exists(root)) << "the check never asks for access";
}

TEST_F(SeriesCheckTest, ASyncedAccountIsUsedOnlyWhenAskedAndTitledICloud)
{
    struct Row {
        const char* name;
        QList<Account> accounts;
        bool icloud;
        QStringList refused; // empty: the check runs
    } rows[] = {
        {"no accounts", {}, true, {noSource, "sources: "}},
        {"iCloud, not asked", {{"icloud", "iCloud", false}}, false, {noSource, "sources: iCloud (2)"}},
        {"another synced title", {{"work", "Work", false}}, true, {noSource, "sources: Work (2)"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        layOut(row.accounts);
        const Outcome outcome = check(row.icloud);
        EXPECT_FALSE(outcome.passed);
        EXPECT_EQ(outcome.lines, row.refused);
        EXPECT_FALSE(leftBehind());
    }
}

// Both rows allow iCloud, yet in the second the local account is taken: the flag permits iCloud
// but doesn't prefer it.
TEST_F(SeriesCheckTest, RoundTripsInTheChosenAccountAndRemovesItsCalendar)
{
    struct Row {
        const char* name;
        QList<Account> accounts;
        QString first;
    } rows[] = {
        {"iCloud when asked", {{"icloud", "iCloud", false}}, "on iCloud: Kelvoy series check"},
        {"the local one beside iCloud", {{"icloud", "iCloud", false}, {"local", "On This Computer", true}},
         "on On This Computer: Kelvoy series check"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        layOut(row.accounts);
        const Outcome outcome = check(true);
        EXPECT_TRUE(outcome.passed) << outcome.lines.join("\n").toStdString();
        // Stops the row here if the count is off, because at(11) below needs twelve lines.
        ASSERT_EQ(outcome.lines.size(), 13);
        EXPECT_EQ(outcome.lines.first(), row.first);
        EXPECT_EQ(outcome.lines.at(11), "ok   repeating events change in Calendar");
        EXPECT_EQ(outcome.lines.last(), "ok   check calendar removed");
        EXPECT_FALSE(leftBehind());
    }
}
