#pragma once

#include <QAbstractButton>
#include <QFont>

// A round button showing one symbol glyph in white: the glyph at 78 % opacity at rest and fully
// opaque when lit (the pointer is near) or pressed; behind it a white circle at 16 % when lit
// and 26 % while pressed. The circle takes the clicks.
class GlyphButton final : public QAbstractButton {
    Q_OBJECT
public:
    GlyphButton(QString symbol, qreal points, QFont::Weight weight, int side, QWidget* parent = nullptr);

    void setLit(bool lit);
    [[nodiscard]] bool isLit() const { return lit_; }
    [[nodiscard]] QString symbol() const { return symbol_; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    [[nodiscard]] bool hitButton(const QPoint& pos) const override;

private:
    QString symbol_;
    qreal points_;
    QFont::Weight weight_;
    int side_;
    bool lit_ = false;
};
