#pragma once

#include <QList>
#include <QRectF>
#include <QSizeF>

#include <optional>

class QScreen;

// What the views need to know of a screen, in device-independent pixels with y growing
// downwards: its whole frame, the area left by panels and docks, and the camera housing that
// cuts into its top edge. Linux screens report no housing (top inset 0); tests and picture
// modes may give every screen one, centred at its top, to draw what such a screen would show.
struct ScreenInfo {
    QRectF frame;
    QRectF available;
    // The height the housing takes from the top edge; 0 without one.
    qreal topInset = 0;
    std::optional<QRectF> housing;

    // The areas left and right of the housing along the top edge, when there is one.
    [[nodiscard]] std::optional<QRectF> leftArea() const;
    [[nodiscard]] std::optional<QRectF> rightArea() const;

    static ScreenInfo of(const QScreen& screen);
    // Every screen, in the system's order.
    static QList<ScreenInfo> all();
    // The primary screen, standing in for the screen with the key window; none when no screen exists.
    static std::optional<ScreenInfo> main();

    // Gives every screen a housing of this size from now on (none takes it away again).
    static void setHousing(std::optional<QSizeF> size);

    bool operator==(const ScreenInfo&) const = default;
};
