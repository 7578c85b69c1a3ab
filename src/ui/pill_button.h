#pragma once

#include "ui/text_style.h"

#include <QAbstractButton>
#include <QColor>
#include <QMarginsF>

// A button drawn as a filled capsule around a text or a symbol glyph: the fill dims to 80 %
// while pressed, and a white wash of 20 % shows while the button is lit (the pointer is near)
// and not pressed. The capsule, not the widget's rectangle, takes the clicks.
class PillButton final : public QAbstractButton {
    Q_OBJECT
public:
    PillButton(TextStyle style, QMarginsF padding, QWidget* parent = nullptr);

    void setLabel(const QString& text);
    // Shows a glyph (Symbols) in place of the text.
    void setSymbol(const QString& name);
    void setColors(QColor fill, QColor ink);
    void setLit(bool lit);

    [[nodiscard]] bool isLit() const { return lit_; }
    [[nodiscard]] QColor fill() const { return fill_; }
    [[nodiscard]] QColor ink() const { return ink_; }
    [[nodiscard]] QString symbol() const { return symbol_; }

    [[nodiscard]] QSize sizeHint() const override;
    // The exact size in points, before rounding to whole pixels.
    [[nodiscard]] QSizeF idealSize() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    [[nodiscard]] bool hitButton(const QPoint& pos) const override;

private:
    TextStyle style_;
    QMarginsF padding_;
    QString symbol_;
    QColor fill_ = Qt::white;
    QColor ink_ = Qt::black;
    bool lit_ = false;
};
