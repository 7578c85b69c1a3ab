/*
 * Computes the content's offset and opacity from the progress, and the outline from a position the
 * caller passes, so that a cross-fade can ask for both ends.
 */
#include "shell/island/island_morph.h"

#include <algorithm>

qreal IslandMorph::clamped() const
{
    return std::clamp<qreal>(progress, 0, 1);
}

qreal IslandMorph::contentOffset(qreal contentHeight) const
{
    if (reduceMotion)
        return 0;
    // An 80-point card over a 34-point strip slides up 46 at progress 1.
    return -clamped() * std::max<qreal>(0, contentHeight - compactSize.height());
}

qreal IslandMorph::contentOpacity() const
{
    if (reduceMotion)
        return 1 - clamped();
    // The title fades between positions 0.35 and 0.9, on a smooth step.
    const qreal d = std::clamp<qreal>((progress - 0.35) / 0.55, 0, 1);
    // Progress 0.625 gives d = 0.5 and opacity 0.5.
    return 1 - d * d * (3 - 2 * d);
}

IslandMorph::Outline IslandMorph::outline(qreal t, QSizeF area) const
{
    const qreal w = area.width();
    const qreal h = area.height();
    // The size follows t unclamped, so a spring's overshoot shows, while the radius stays between
    // its two ends.
    const qreal width = w - 2 + t * (compactSize.width() - w);
    const qreal height = h + t * (compactSize.height() - h);
    const qreal radius = bottomRadius + std::clamp<qreal>(t, 0, 1) * (compactRadius - bottomRadius);
    const qreal frameHeight = std::max(height - 1, radius + flare);
    const QRectF frame(w / 2 - width / 2, 0, width, frameHeight);
    return { frame, NotchShape { flare, radius } };
}
