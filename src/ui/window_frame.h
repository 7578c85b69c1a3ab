#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>
#include <QString>

#include <optional>

class Defaults;
class QWidget;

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
// Gives a window its frame: the kept one moved onto a screen, else `preferred` centred on the
// window's screen; either fitted into the screen's free area, less room for the desktop's frame,
// so a small or scaled screen shows the whole window. `least` becomes the window's minimum where
// that area has room for it.
void place(QWidget& window, std::optional<QRect> kept, const QSize& preferred, const QSize& least);
// The desktop's frame around a window once it is known, else room for a title bar and border.
[[nodiscard]] QMargins frameRoom(const QWidget& window);

} // namespace WindowFrame
