#pragma once

#include "core/palette.h"

#include <QWidget>

#include <optional>

class QLabel;

// A labelled setting with its control at the row's end and an optional explanation under it.
// The label and the control share one line when they fit the width side by side; otherwise the
// control goes under the label, 8 points apart, and comes back when the row is wide again.
class SettingRow final : public QWidget {
    Q_OBJECT
public:
    // The row takes `trailing` (any control the page builds) as its child.
    SettingRow(const QString& label, const std::optional<QString>& explanation, const Palette& pal, QWidget* trailing,
               QWidget* parent = nullptr);

    // Whether the label and the control share a line at this width.
    [[nodiscard]] bool fitsWide(int width) const;
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The height of the label and the control, side by side or stacked.
    [[nodiscard]] int lineHeight(int width) const;
    void place();

    QLabel* label_;
    QWidget* trailing_;
    QLabel* explanation_ = nullptr;
};
