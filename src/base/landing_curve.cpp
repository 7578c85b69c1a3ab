/*
 * Builds the curve once, on first use, and gives every caller the same shared instance.
 */
#include "base/landing_curve.h"

#include <QPointF>

const QEasingCurve& landingCurve()
{
    static const QEasingCurve curve = [] {
        QEasingCurve bezier(QEasingCurve::BezierSpline);
        bezier.addCubicBezierSegment(QPointF(0.2, 0.9), QPointF(0.25, 1.0), QPointF(1, 1));
        return bezier;
    }();
    return curve;
}
