/*
 * Derives the card's and the strip's measures from the camera housing's height and width.
 */
#include "shell/island/island_measures.h"

IslandMeasures IslandMeasures::of(qreal notchInset, qreal notchWidth)
{
    IslandMeasures m;
    const bool housing = notchInset > 0;
    m.band = housing ? notchInset : plainBand;
    m.flare = housing ? 10 : 0;
    m.sidePadding = m.flare + 1;
    m.gap = notchWidth > 0 ? notchWidth + 4 : 0;
    m.stripInnerWidth = wing + m.gap + wing;
    // An inset of 32 and a width of 200 give 2 * 11 + 396 = 418 by 34.
    m.compactSize = QSizeF(2 * (m.flare + 1) + m.stripInnerWidth, m.band + 2);
    return m;
}
