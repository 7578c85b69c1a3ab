#include "ui/logo_mark.h"

#include "core/sky.h"
#include "ui/colors.h"
#include "ui/shapes.h"

#include <QPainter>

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

} // namespace LogoMark
