/*
 * Draws a chevron button that runs the given action on each click, with the same symbol name
 * choosing both the drawing and the accessible name.
 */
#include "panel/page_arrow.h"

#include "ui/colors.h"
#include "ui/symbols.h"

#include <QPainter>

PageArrow::PageArrow(const QString& system, const Palette& pal, std::function<void()> action, QWidget* parent)
    : QAbstractButton(parent)
    , system_(system)
    , pal_(pal)
{
    setFixedSize(side, side);
    setCursor(Qt::ArrowCursor);
    setAttribute(Qt::WA_TranslucentBackground);
    // The button has no text, so assistive tools need this name; any symbol but the left chevron
    // counts as next.
    setAccessibleName(system == QStringLiteral("chevron.left") ? QStringLiteral("Previous day")
                                                                : QStringLiteral("Next day"));
    connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] { action(); });
}

void PageArrow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(isEnabled() ? 1 : 0.3);
    painter.fillPath(Symbols::path(system_, QRectF(rect()).center(), 10, QFont::DemiBold), qColor(pal_.quiet));
}
