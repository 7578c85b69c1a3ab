#pragma once

#include "almanac/page_plan.h"

#include <QImage>
#include <QPointF>

class QPainter;

// Texts blended once on a plain ground and kept as opaque pixels, so a page's first paint copies
// the day numbers, times and titles it shares with the pages painted before it instead of
// blending their glyphs again: blending unhinted glyphs is most of a page's first paint.
//
// A stamp is the text's inked pixels at one fraction of a device pixel, in one pen, on one
// ground. It stands in for drawing only where every pixel it covers is still its ground, so a
// picture painted with stamps has the pixels of one drawn glyph by glyph, overlaps included.
// Each thread that paints keeps its own stamps.
class TextStamps final {
public:
    // Draws the text in `picture` (opaque RGB32 at its device pixel ratio, which `painter` is
    // open on and has drawn everything under the text into), with its line box's top-left at
    // `topLeft` in points, from a stamp where one can stand in, else with the painter.
    static void draw(QImage& picture, QPainter& painter, const PagePlan::Text& text, QPointF topLeft);
    // Lets every stamp go; the next paint blends its texts afresh.
    static void forget();
};
