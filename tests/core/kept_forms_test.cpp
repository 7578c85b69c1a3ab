/*
 * Checks a cache of encoded records: a list goes in with an encoder, one byte form per record
 * comes out in list order, and the encoder runs just for records the previous list did not hold in
 * equal form. Encoder counts its calls, which is how a reused form is told from a rebuilt one. The
 * last test measures the heap instead, to see how much the cache holds between calls.
 */
#include "core/kept_forms.h"

#include <gtest/gtest.h>

#include <malloc.h>

namespace {

struct Note {
    QString id;
    QString text;
    bool operator==(const Note&) const = default;
};

QList<Note> notes(int count, const QString& text)
{
    QList<Note> list;
    for (int i = 0; i < count; ++i)
        list.append({QStringLiteral("note-%1").arg(i), text});
    return list;
}

// Counts the records it encodes.
struct Encoder {
    int calls = 0;
    QByteArray operator()(const Note& note)
    {
        ++calls;
        return (note.id + u':' + note.text + u';').toUtf8();
    }
};

TEST(KeptFormsTest, OnlyNewAndChangedRecordsAreEncodedAgain)
{
    KeptForms<Note> kept;
    Encoder encoder;
    QList<Note> records = notes(3, QStringLiteral("call Ann"));
    // std::ref lets the callable be copied and still count in this encoder, so calls can be read
    // and reset here.
    EXPECT_EQ(kept.of(records, std::ref(encoder)),
              (QList<QByteArray>{"note-0:call Ann;", "note-1:call Ann;", "note-2:call Ann;"}));
    EXPECT_EQ(encoder.calls, 3);

    // The edits also shift positions: note-2 moves from index 2 to 1 unchanged and is the one form
    // that can be reused, so three records cost two calls.
    records[1].text = QStringLiteral("call Bo");
    records.removeAt(0);
    records.append({QStringLiteral("note-9"), QStringLiteral("new")});
    encoder.calls = 0;
    EXPECT_EQ(kept.of(records, std::ref(encoder)),
              (QList<QByteArray>{"note-1:call Bo;", "note-2:call Ann;", "note-9:new;"}));
    EXPECT_EQ(encoder.calls, 2) << "the changed and the new record";

    encoder.calls = 0;
    EXPECT_EQ(kept.of(records, std::ref(encoder)).join(), "note-1:call Bo;note-2:call Ann;note-9:new;");
    EXPECT_EQ(encoder.calls, 0);
    EXPECT_TRUE(kept.of({}, std::ref(encoder)).isEmpty());
    EXPECT_EQ(kept.of(records, std::ref(encoder)).size(), 3);
    EXPECT_EQ(encoder.calls, 3) << "nothing is kept of a list written empty";
}

// The forms are as large as the file they make, and kept for its next write: records that
// repeat the same texts keep a fraction of their forms' bytes.
TEST(KeptFormsTest, AlikeRecordsKeepAFractionOfTheirForms)
{
    const QString invitation = QStringLiteral("Join the call: https://meet.example.com/abc-defg-hij, or dial "
                                              "+1 555 0100 PIN 4410 2290#. Please keep this invitation as it is.");
    const QList<Note> records = notes(2000, invitation);
    const auto heap = [] {
        const struct mallinfo2 now = mallinfo2();
        // Blocks that malloc maps on their own are missing from uordblks, so hblkhd is added to
        // count large buffers too.
        return qint64(now.uordblks + now.hblkhd);
    };
    // Taken after records is built, so the texts themselves are not counted as held.
    const qint64 before = heap();
    KeptForms<Note> kept;
    qint64 written = 0;
    for (const QByteArray& form : kept.of(records, Encoder()))
        written += form.size();
    const qint64 held = heap() - before;
    EXPECT_LT(held, written / 4) << held << " bytes held for forms of " << written;
}

} // namespace
