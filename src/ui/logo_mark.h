#pragma once

#include "base/date.h"

#include <QIcon>
#include <QRectF>

#include <optional>

class QPainter;

// Kelvoy's mark: the eight phases of the day's sky as vertical stripes side by side, clipped to
// a rounded rectangle; the phases already passed today are faded. The status item's logo and
// the island's card draw the same mark.
namespace LogoMark {

// Corner radius of the mark's rounded rectangle.
inline constexpr qreal cornerRadius = 3.8;

// Paints the mark into `rect`, fading the stripes before `stripe` (0 fades none, 8 all).
void paint(QPainter& painter, const QRectF& rect, int stripe);
// The stripe for a moment (`Sky::stripeIndex`), or 0 without one.
int stripe(const std::optional<Date>& now);
// The program's icon, which the desktop shows for its windows: the whole mark, nothing faded, in
// the sizes task bars and window switchers draw.
[[nodiscard]] QIcon icon();

} // namespace LogoMark
