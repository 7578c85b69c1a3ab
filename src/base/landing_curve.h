#pragma once

#include <QEasingCurve>

// The curve every sliding move lands on: quick at first, settling gently (a cubic Bézier with
// control points (0.2, 0.9) and (0.25, 1.0)). Page turns and the week's day slide share it.
const QEasingCurve& landingCurve();
