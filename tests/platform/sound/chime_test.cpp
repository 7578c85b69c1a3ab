/*
 * Checks the built-in chime both as bytes, by reading the WAV header and samples directly, and as
 * played, by swapping the PATH for a temporary folder of shell scripts that stand in for sound
 * players. The script that gets run writes down its arguments, which lead the test to the sound
 * file and back to the same bytes.
 */
#include "platform/sound/chime.h"

#include "base/folders.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <cstdlib>

namespace {

quint32 at32(const QByteArray& data, int offset)
{
    return qFromLittleEndian<quint32>(data.constData() + offset);
}

// Samples are 16-bit and follow a 44-byte header, so index 3 is read at byte 50. The index is not
// range-checked.
qint16 sample(const QByteArray& wav, int index)
{
    return qFromLittleEndian<qint16>(wav.constData() + 44 + 2 * index);
}

// Puts a folder holding only the given scripts on the PATH while it lives.
class FakePath {
public:
    FakePath()
        : saved_(qgetenv("PATH"))
    {
        // Replaces the PATH of the whole process instead of extending it, so players installed on
        // the machine are not found.
        qputenv("PATH", dir_.path().toUtf8());
    }
    ~FakePath() { qputenv("PATH", saved_); }
    // A failed ASSERT in here returns from add() alone; the calling test runs on.
    void add(const QString& name, const QByteArray& script)
    {
        QFile file(dir_.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n" + script);
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    [[nodiscard]] QString path(const QString& name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
    QByteArray saved_;
};

TEST(Chime, IsAShortMonoWaveThatRingsAndDiesAway)
{
    const QByteArray wav = Chime::glass();
    ASSERT_GT(wav.size(), 44);
    EXPECT_TRUE(wav.startsWith("RIFF"));
    EXPECT_EQ(wav.mid(8, 8), QByteArray("WAVEfmt "));
    // The size at byte 4 leaves out the 8 bytes up to and including itself, the one at byte 40 the
    // whole 44-byte header.
    EXPECT_EQ(at32(wav, 4), quint32(wav.size() - 8));
    EXPECT_EQ(at32(wav, 40), quint32(wav.size() - 44));
    const int count = (wav.size() - 44) / 2;
    const int rate = int(at32(wav, 24));
    EXPECT_NEAR(double(count) / rate, 0.7, 0.01);
    // Starts from silence, rings loud within its first tenth of a second, ends near silence.
    EXPECT_EQ(sample(wav, 0), 0);
    int loudest = 0;
    for (int i = 0; i < rate / 10; ++i)
        loudest = std::max(loudest, std::abs(int(sample(wav, i))));
    EXPECT_GT(loudest, 12000);
    for (int i = count - 100; i < count; ++i)
        EXPECT_LT(std::abs(int(sample(wav, i))), 600);
}

TEST(Chime, PlaysItsOwnFileWithTheFirstPlayerFoundAndIsSkippedWithoutOne)
{
    FakePath path;
    EXPECT_FALSE(Chime::player());
    EXPECT_FALSE(Chime::play());

    const QString record = path.path(QStringLiteral("played"));
    path.add(QStringLiteral("aplay"), "exit 0\n");
    path.add(QStringLiteral("paplay"), "echo \"$@\" > '" + record.toUtf8() + "'\n");
    // aplay was added first, so getting paplay shows a preference and not the order of adding.
    EXPECT_EQ(Chime::player(), QStringList { path.path(QStringLiteral("paplay")) });
    ASSERT_TRUE(Chime::play());
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(record); }, 5000));
    // The shell creates the record when it opens the redirection, before echo writes to it, so its
    // existence alone does not mean the path is there yet.
    QTest::qWait(50);
    QFile played(record);
    ASSERT_TRUE(played.open(QIODevice::ReadOnly));
    const QString file = QString::fromUtf8(played.readAll()).trimmed();
    EXPECT_EQ(file, QDir(Folders::appSupport()).filePath(QStringLiteral("glass.wav")));
    QFile sound(file);
    ASSERT_TRUE(sound.open(QIODevice::ReadOnly));
    EXPECT_EQ(sound.readAll(), Chime::glass());
}

} // namespace
