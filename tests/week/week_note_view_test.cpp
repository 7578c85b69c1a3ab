/*
 * Builds one note with an undo callback and one without, under the day and the night palette, and
 * compares them. The first must hold a button inside its capsule that raises undoClicked, the
 * second must have none and grow taller for its long text. A picture of both is kept for each
 * palette.
 */
#include "week/week_note_view.h"

#include "support/artifacts.h"

#include <QAbstractButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(WeekNoteViewTest, AnUndoableNoteOffersUndoAndAPlainOneDoesNot)
{
    const QColor accent = QColor::fromRgbF(0.2f, 0.4f, 0.9f);
    for (const Palette& palette : {Palette::day, Palette::night}) {
        SCOPED_TRACE(palette.isNight ? "night" : "day");
        // The callback may do nothing: the click is observed through the signal.
        WeekNoteView undoable({.text = QStringLiteral("Moved Standup to Tue 10:30 AM."), .undo = [] {}}, palette,
                              accent);
        WeekNoteView plain({.text = QStringLiteral("Only the organizer can move a rather long title that needs more "
                                                   "than one line to be read in full, so it wraps onto a second line "
                                                   "and stops there with an ellipsis when it goes on and on.")},
                           palette, accent);
        // Neither view has been shown yet, so the button must already have its place from
        // construction.
        auto* button = undoable.findChild<QAbstractButton*>();
        ASSERT_TRUE(button);
        EXPECT_TRUE(undoable.capsule().contains(QRectF(button->geometry())));
        EXPECT_FALSE(plain.findChild<QAbstractButton*>());
        EXPECT_GT(plain.sizeHint().height(), undoable.sizeHint().height()); // two lines

        QSignalSpy undone(&undoable, &WeekNoteView::undoClicked);
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(undone.size(), 1);

        // The palette goes into the file name so the second pass does not replace the first one's
        // pictures.
        const QString look = palette.isNight ? QStringLiteral("night") : QStringLiteral("day");
        EXPECT_TRUE(keepPicture(undoable, QStringLiteral("week"), QStringLiteral("note-undo-") + look));
        EXPECT_TRUE(keepPicture(plain, QStringLiteral("week"), QStringLiteral("note-plain-") + look));
    }
}

} // namespace
