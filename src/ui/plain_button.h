#pragma once

#include "ui/text_style.h"

#include <QAbstractButton>
#include <QColor>
#include <QList>

// A button with no chrome: a few texts and symbol glyphs side by side, vertically centred and
// 4 points apart, each in its own style and colour, at their natural size. Its whole
// rectangle takes the clicks.
class PlainButton final : public QAbstractButton {
    Q_OBJECT
public:
    struct Part {
        QString text;
        TextStyle style;
        QColor color;
        bool symbol = false; // `text` names a glyph (Symbols) drawn at the style's size
    };

    explicit PlainButton(QList<Part> parts, QWidget* parent = nullptr);

    void setParts(QList<Part> parts);
    [[nodiscard]] const QList<Part>& parts() const { return parts_; }

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    [[nodiscard]] static qreal partWidth(const Part& part);

    QList<Part> parts_;
};
