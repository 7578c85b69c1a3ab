#pragma once

#include "ui/plain_button.h"

#include <QAbstractButton>
#include <QColor>
#include <QList>

#include <optional>

// A plain button of the week bar: a row of texts and glyphs (PlainButton's parts), inset on
// the left and right, 28 points high, whose whole rectangle takes the click; optionally
// outlined by a 1-point stroke inside a capsule, which is then its hit area.
class BarButton final : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int rowHeight = 28;

    BarButton(QList<PlainButton::Part> parts, qreal inset, QWidget* parent = nullptr);

    void setParts(QList<PlainButton::Part> parts);
    [[nodiscard]] const QList<PlainButton::Part>& parts() const { return label_->parts(); }
    void setOutline(std::optional<QColor> color);
    // Keeps the width whatever the parts measure (the More button's 28-point square).
    void setFixedSide(int side);
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    [[nodiscard]] bool hitButton(const QPoint& pos) const override;

private:
    PlainButton* label_;
    qreal inset_;
    std::optional<QColor> outline_;
    std::optional<int> side_;
};

// A row of the bar's controls outlined together by the same capsule stroke.
class CapsuleGroup final : public QWidget {
    Q_OBJECT
public:
    explicit CapsuleGroup(QWidget* parent = nullptr);
    void setOutline(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor outline_;
};

// Strokes a 1-point capsule just inside the rectangle.
void strokeCapsule(QPainter& painter, const QRectF& rect, const QColor& color);
