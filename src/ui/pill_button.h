#pragma once

#include "ui/text_style.h"

#include <QAbstractButton>
#include <QColor>
#include <QMarginsF>

// A button drawn as a capsule around a text or a symbol glyph: filled, outlined inside its edge,
// or both. A press dims the fill to 80 % (by default), the whole button to 70 %, or nothing; a
// white wash of 20 % shows while the button is lit (the pointer is near) and not pressed. The
// capsule, not the widget's rectangle, takes the clicks.
class PillButton final : public QAbstractButton {
    Q_OBJECT
public:
    enum class PressLook { dimFill, dimAll, none };

    PillButton(TextStyle style, QMarginsF padding, QWidget* parent = nullptr);

    void setLabel(const QString& text);
    // Shows a glyph (Symbols) in place of the text.
    void setSymbol(const QString& name);
    void setTextStyle(TextStyle style, QMarginsF padding);
    void setColors(QColor fill, QColor ink);
    // An outline of `width` points drawn inside the capsule's edge; a clear colour draws none.
    void setBorder(QColor color, qreal width);
    void setPressLook(PressLook look);
    void setLit(bool lit);

    [[nodiscard]] bool isLit() const { return lit_; }
    [[nodiscard]] QColor fill() const { return fill_; }
    [[nodiscard]] QColor ink() const { return ink_; }
    [[nodiscard]] QColor border() const { return border_; }
    [[nodiscard]] QString symbol() const { return symbol_; }
    [[nodiscard]] const TextStyle& textStyle() const { return style_; }

    [[nodiscard]] QSize sizeHint() const override;
    // The exact size in points, before rounding to whole pixels.
    [[nodiscard]] QSizeF idealSize() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    [[nodiscard]] bool hitButton(const QPoint& pos) const override;

private:
    void paintLabel(QPainter& painter, const QRectF& inner) const;
    [[nodiscard]] bool showsFocus() const;

    TextStyle style_;
    QMarginsF padding_;
    QString symbol_;
    QColor fill_ = Qt::white;
    QColor ink_ = Qt::black;
    QColor border_ = Qt::transparent;
    qreal borderWidth_ = 0;
    PressLook pressLook_ = PressLook::dimFill;
    bool lit_ = false;
};
