#pragma once

#include "core/palette.h"

#include <QAbstractButton>

#include <functional>

// One of the header's day arrows: a chevron in the quiet colour centred in a 20-point square
// whose whole area takes the click; drawn at 30 % while disabled.
class PageArrow final : public QAbstractButton {
    Q_OBJECT
public:
    // `system` is "chevron.left" or "chevron.right".
    PageArrow(const QString& system, const Palette& pal, std::function<void()> action, QWidget* parent = nullptr);

    [[nodiscard]] QSize sizeHint() const override { return { side, side }; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    static constexpr int side = 20;
    QString system_;
    Palette pal_;
};
