#pragma once

#include "core/calendar_shape.h"
#include "core/rgb.h"
#include "core/sky.h"

#include <QColor>
#include <QImage>

// The bridge from the logic layer's colour values to painting.
QColor qColor(Rgb rgb);
// The platform colour of a calendar's marker in the day or night look.
QColor qColor(CalendarShape shape, bool night);
// A sky phase's colour, fully opaque.
QColor qColor(const Sky::Phase& phase);
// The text colour on a phase's colour: the dark ink where the phase wants it, else white.
QColor inkOn(const Sky::Phase& phase);
// White at an opacity.
QColor white(qreal opacity);
// A 12 by 12 point picture of the shape's colour (by day unless told) for menus: a rounded square
// inset one point, corner radius 3 points, drawn at the given scale.
QImage swatch(CalendarShape shape, bool night = false, qreal scale = 2);
