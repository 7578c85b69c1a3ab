#pragma once

#include "core/palette.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

// A card that hangs from a cell with a drawn arrow pointing at it, as a popup window: a click
// elsewhere closes it. It holds one content widget, sizes to it and follows its changes.
class Popover final : public QWidget {
    Q_OBJECT
public:
    enum class Edge { leading, trailing, bottom };
    static constexpr int arrow = 10; // how far the arrow reaches out of the card

    Popover(QWidget* content, Edge edge, const Palette& palette, QWidget* parent = nullptr);

    // Shows the card beside `anchor` (global coordinates), on the given edge of it.
    void showAt(const QRect& anchor);
    [[nodiscard]] Edge edge() const { return edge_; }
    [[nodiscard]] QWidget* content() const { return content_; }
    // Called once when the popover closes, however it closes.
    std::function<void()> closed = [] {};

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refit();
    [[nodiscard]] QRectF card() const;

    QPointer<QWidget> content_;
    Edge edge_;
    Palette palette_;
    QRect anchor_;
    std::optional<qreal> tip_; // how far down a sideways arrow points
};
