#include "ui/logo_mark.h"

#include "core/sky.h"
#include "ui/colors.h"
#include "ui/shapes.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>

namespace {

constexpr qreal faded = 0.32;
// Each stripe reaches a little into the next, so no hairline of background shows between them.
constexpr qreal overlap = 0.4;

} // namespace

namespace LogoMark {

void paint(QPainter& painter, const QRectF& rect, int stripe)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipPath(Shapes::continuousRect(rect, cornerRadius), Qt::IntersectClip);
    const QList<Sky::Phase>& phases = Sky::dayPhases();
    const qreal width = rect.width() / qreal(phases.size());
    for (int i = 0; i < phases.size(); ++i) {
        QColor color = qColor(phases[i]);
        color.setAlphaF(i < stripe ? float(faded) : 1.0f);
        painter.fillRect(QRectF(rect.left() + i * width, rect.top(), width + overlap, rect.height()), color);
    }
    painter.restore();
}

int stripe(const std::optional<Date>& now)
{
    return now ? Sky::stripeIndex(*now) : 0;
}

QIcon icon()
{
    // The tray's 18 by 16 point logo, scaled whole into each square, its corners with it. Every
    // window sends all the sizes to the X server when it is made, the short-lived panels and
    // alerts too, so they stop at what task bars and switchers draw; the desktop entries' icon
    // serves larger ones.
    QIcon icon;
    for (const int side : {16, 24, 32, 48, 64}) {
        QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.scale(side / 18.0, side / 18.0);
        paint(painter, QRectF(1.5, 2.5, 15, 13), 0);
        painter.end();
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

} // namespace LogoMark
