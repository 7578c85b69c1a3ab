/*
 * Checks the log by writing entries and reading the file back from disk, and checks that
 * Memory::settle reports through the same log. The tests share the one file at Log::url(), so each
 * first deletes or overwrites it. An entry is a stamp of 20 bytes, counting its closing blank,
 * then the text and a newline.
 */
#include "base/log.h"
#include "core/memory.h"

#include "support/file_modes.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>

namespace {

QByteArray contents()
{
    QFile file(Log::url());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Returns void because ASSERT_TRUE needs it; a failure there leaves fill but not the test that
// called it.
void fill(qint64 size)
{
    QFile file(Log::url());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QByteArray bytes(size, 'x');
    for (qint64 i = 0; i < size; i += 1000)
        bytes[i] = char('a' + (i / 1000) % 26); // marks each kilobyte so the kept end is known
    file.write(bytes);
}

// Without the multiline option ^ matches just at the start of the text, so a later line has to be
// split off before it is tested.
const QRegularExpression stamp(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d "));

} // namespace

TEST(Log, FirstEntryCreatesAPrivateFileWithThatLine)
{
    QFile::remove(Log::url());
    EXPECT_EQ(Log::folderName(), QStringLiteral("Kelvoy"));
    EXPECT_TRUE(Log::url().endsWith(QStringLiteral("/Kelvoy/kelvoy.log")));

    Log::write(QStringLiteral("launch"));
    const QString text = QString::fromUtf8(contents());
    EXPECT_TRUE(text.contains(stamp)) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral(" launch\n")));
    EXPECT_EQ(text.count(QLatin1Char('\n')), 1);
    EXPECT_EQ(fileMode(Log::url()), privateFileMode);

    Log::write(QStringLiteral("second"));
    const QStringList lines = QString::fromUtf8(contents()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[1].contains(stamp));
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral(" second")));
}

TEST(Log, CutsOnlyPastTheLimitAndKeepsTheNewestBytes)
{
    fill(256000);
    Log::write(QStringLiteral("kept"));
    EXPECT_GT(QFileInfo(Log::url()).size(), 256000) << "exactly 256,000 bytes is not cut";

    fill(256001);
    const QByteArray before = contents();
    Log::write(QStringLiteral("after cut"));
    const QByteArray after = contents();
    EXPECT_TRUE(after.startsWith(before.right(128000)));
    EXPECT_TRUE(after.endsWith(" after cut\n"));
    // The newest 128,000 bytes stay, then the entry follows: 20 for the stamp, 9 for "after cut"
    // and 1 for the newline, 128,030 in all.
    EXPECT_EQ(after.size(), 128000 + 20 + 10);
}

TEST(Memory, SettleLogsOnlyWithALabel)
{
    QFile::remove(Log::url());
    Memory::settle(std::nullopt, 0.01);
    Memory::settle(QStringLiteral("launch"), 0.02);
    EXPECT_FALSE(QFile::exists(Log::url())) << "nothing happens before the delay";
    // qWait keeps the event loop running, so timers can fire, which a plain sleep would hold up.
    // Both calls come due in this time, and the one without a label must add no line.
    QTest::qWait(100);
    const QString text = QString::fromUtf8(contents());
    EXPECT_EQ(text.count(QLatin1Char('\n')), 1) << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral(" memory launch: \\d+ MB\n$"))))
        << text.toStdString();
    EXPECT_GT(Memory::footprintMB(), 0);
}
