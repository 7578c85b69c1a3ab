#pragma once

#include <QRect>
#include <QString>

#include <optional>

class Defaults;

// A window's frame kept in the settings under its own key, as [x, y, width, height], so the
// window opens where the user left it.
namespace WindowFrame {

// The kept frame; none when absent or malformed.
[[nodiscard]] std::optional<QRect> stored(const Defaults& defaults, const QString& key);
void save(Defaults& defaults, const QString& key, const QRect& frame);
// The frame as it is when some screen shows its centre, else moved (and shrunk where needed)
// into the available area of the screen nearest to it.
[[nodiscard]] QRect onScreen(const QRect& frame);
// The frame at least `minimum` and at most `area` in size, moved to lie inside `area`.
[[nodiscard]] QRect fitted(const QRect& frame, const QSize& minimum, const QRect& area);

} // namespace WindowFrame
