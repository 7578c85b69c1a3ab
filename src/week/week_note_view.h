#pragma once

#include "core/palette.h"
#include "ui/text_style.h"
#include "week/week_note.h"

#include <QColor>
#include <QStringList>
#include <QWidget>

class PlainButton;

// The look of a week note: its sentence in at most two lines and, when it can be undone, an
// Undo button in the sky's accent, on a paper capsule with a thin outline and a soft shadow.
// The widget is as large as the capsule and its shadow.
class WeekNoteView final : public QWidget {
    Q_OBJECT
public:
    WeekNoteView(const WeekNote& note, const Palette& palette, QColor accent, QWidget* parent = nullptr);

    [[nodiscard]] QSize sizeHint() const override;
    // The capsule inside the widget, clear of the shadow's room.
    [[nodiscard]] QRectF capsule() const;

Q_SIGNALS:
    void undoClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeUndo();

    Palette palette_;
    TextStyle style_;
    QStringList lines_;
    qreal textWidth_ = 0;
    PlainButton* undo_ = nullptr;
};
