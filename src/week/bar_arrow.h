#pragma once

#include "core/palette.h"

#include <QAbstractButton>

#include <functional>

// The week bar's small symbol button: the glyph at 11 points semibold in the ink at 75 % in a
// 28-point square whose whole area takes the click. Its tooltip is the help text; its
// accessible name is the help text up to the first double blank ("Last week").
class BarArrow final : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int side = 28;

    BarArrow(QString system, const QString& help, const Palette& pal, std::function<void()> action,
             QWidget* parent = nullptr);

    // The help text's part before its first double blank, or the whole text.
    [[nodiscard]] static QString label(const QString& help);
    void setPalette(const Palette& pal);
    [[nodiscard]] QString system() const { return system_; }
    [[nodiscard]] QSize sizeHint() const override { return {side, side}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString system_;
    Palette pal_;
};
