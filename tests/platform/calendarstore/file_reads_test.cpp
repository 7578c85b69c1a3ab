#include "platform/calendarstore/file_reads.h"
#include "support/log_lines.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QWaitCondition>

#include <algorithm>
#include <atomic>
#include <future>

#include <malloc.h>

namespace {

using namespace std::chrono_literals;

// Reads that stop on files named "stuck…" until released, and a record of the late ones handed over.
class FileReadsTest : public ::testing::Test {
protected:
    FileReads::Reader reader()
    {
        return [this](const QString& path, Date, Date, const QTimeZone&) {
            const QString name = QFileInfo(path).fileName();
            if (name.startsWith(QLatin1String("stuck"))) {
                {
                    QMutexLocker locker(&mutex_);
                    ++stuckReads_;
                    came_.wakeAll();
                }
                released_.wait();
            }
            IcsReader::Contents contents;
            contents.problems = QStringList{name};
            return contents;
        };
    }

    void late(const QString& name, const FileReads::Contents& contents)
    {
        QMutexLocker locker(&mutex_);
        late_.append(name + u'=' + contents->problems.join(u','));
        came_.wakeAll();
    }

    // The late files handed over, once `count` of them came (or a long while passed).
    QStringList lateOnes(qsizetype count)
    {
        QMutexLocker locker(&mutex_);
        while (late_.size() < count && came_.wait(&mutex_, QDeadlineTimer(30s))) {
        }
        QStringList found = late_;
        found.sort();
        return found;
    }

    // Once a stuck file's read has begun.
    void stuckReadBegun()
    {
        QMutexLocker locker(&mutex_);
        while (stuckReads_ == 0 && came_.wait(&mutex_, QDeadlineTimer(30s))) {
        }
    }

    static std::vector<FileReads::File> files(const QStringList& names)
    {
        std::vector<FileReads::File> found;
        for (const QString& name : names)
            found.push_back(FileReads::File{QStringLiteral("/calendar"), name, {}});
        return found;
    }

    std::promise<void> release_;
    std::shared_future<void> released_ = release_.get_future().share();
    std::atomic<int> stuckReads_ = 0;
    QMutex mutex_;
    QWaitCondition came_;
    QStringList late_;
};

TEST_F(FileReadsTest, FilesThatNeverEndAreLeftOutOnceAndHandedOverWhenTheyEnd)
{
    // More stuck files than threads: the others are read all the same.
    constexpr int stuck = 10;
    QStringList names;
    for (int i = 0; i < stuck; ++i)
        names.append(QStringLiteral("stuck-%1").arg(i));
    names += QStringList{"a", "b"};
    FileReads reads([this](const QString&, const QString& name, const FileReads::Stamp&, Date, Date,
                           const FileReads::Contents& contents) { late(name, contents); },
                    reader(), 20ms);
    const qsizetype toldBefore = logLines().size();
    const Date from = Date::fromUnix(0);
    const Date to = Date::fromUnix(86400);

    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        const auto found = reads.read(files(names), from, to, QTimeZone::utc());
        ASSERT_EQ(found.size(), size_t(stuck + 2));
        for (int i = 0; i < stuck; ++i)
            EXPECT_EQ(found[size_t(i)], nullptr) << i;
        ASSERT_TRUE(found[stuck] && found[stuck + 1]);
        EXPECT_EQ(found[stuck]->problems, QStringList{"a"});
        EXPECT_EQ(found[stuck + 1]->problems, QStringList{"b"});
    }
    EXPECT_EQ(stuckReads_, stuck) << "a file whose read is late is not read again meanwhile";
    const QStringList lines = logLines().mid(toldBefore).filter(QStringLiteral("/calendar/stuck"));
    EXPECT_EQ(lines.size(), stuck) << lines.join(u'\n').toStdString();

    release_.set_value();
    QStringList expected;
    for (int i = 0; i < stuck; ++i)
        expected.append(QStringLiteral("stuck-%1=stuck-%1").arg(i));
    expected.sort();
    EXPECT_EQ(lateOnes(stuck), expected);
}

TEST_F(FileReadsTest, OnceClosedTheFilesNotBegunAreLeftUnread)
{
    QStringList names;
    for (int i = 0; i < 40; ++i)
        names.append(QStringLiteral("stuck-%1").arg(i));
    int started = 0;
    {
        FileReads reads({}, reader(), 1h);
        auto reading = std::async(std::launch::async, [&] {
            return reads.read(files(names), Date::fromUnix(0), Date::fromUnix(86400), QTimeZone::utc());
        });
        stuckReadBegun();
        reads.close();
        release_.set_value();
        const auto found = reading.get();
        started = stuckReads_;
        EXPECT_LT(started, names.size()) << "the reads under way end, the others never begin";
        const auto read = std::count_if(found.begin(), found.end(), [](const auto& contents) { return contents != nullptr; });
        EXPECT_EQ(read, started) << "the read returns the files that were read and leaves the others out";
        EXPECT_FALSE(reads.read(files({"a"}), Date::fromUnix(0), Date::fromUnix(86400), QTimeZone::utc())[0])
            << "nothing more is read";
    }
    EXPECT_EQ(stuckReads_, started) << "nor when the reader goes";
}

// A start reads thousands of files once, and the reader stays for as long as Kelvoy runs: what
// it kept track of the reads with goes when they end.
TEST_F(FileReadsTest, ThousandsOfEndedReadsLeaveNothingBehind)
{
    FileReads reads({}, reader());
    const auto readAll = [&](int count) {
        QStringList names;
        for (int i = 0; i < count; ++i)
            names.append(QStringLiteral("event-%1.ics").arg(i));
        const auto found = reads.read(files(names), Date::fromUnix(0), Date::fromUnix(86400), QTimeZone::utc());
        ASSERT_EQ(std::count(found.begin(), found.end(), nullptr), 0);
    };
    // Its threads are all begun by a first read of some files.
    ASSERT_NO_FATAL_FAILURE(readAll(200));
    const auto inUse = [] { return qint64(mallinfo2().uordblks); };
    const qint64 before = inUse();
    ASSERT_NO_FATAL_FAILURE(readAll(5000));
    // Signed: a pool thread that ends meanwhile gives its blocks back, and the heap shrinks.
    EXPECT_LT(inUse() - before, 32 * 1024) << "bytes kept past the reads";
}

} // namespace
