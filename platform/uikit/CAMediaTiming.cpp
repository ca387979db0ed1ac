#include "uikit/CAMediaTiming.h"

#include <algorithm>
#include <cmath>

namespace {
// A cubic Bézier from (0,0) to (1,1) with control points (x1,y1) and (x2,y2): solve x for
// the curve parameter, then read y.
double bezier(double x1, double y1, double x2, double y2, double x) {
    auto coordinate = [](double p1, double p2, double t) {
        double u = 1 - t;
        return 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t;
    };
    auto slope = [](double p1, double p2, double t) {
        double u = 1 - t;
        return 3 * u * u * p1 + 6 * u * t * (p2 - p1) + 3 * t * t * (1 - p2);
    };
    double t = x;
    for (int i = 0; i < 8; ++i) {
        double error = coordinate(x1, x2, t) - x;
        if (std::fabs(error) < 1e-7) break;
        double d = slope(x1, x2, t);
        if (std::fabs(d) < 1e-6) break;
        t = std::clamp(t - error / d, 0.0, 1.0);
    }
    // Bisection tidies up where Newton's steps stalled on a flat part.
    double lo = 0, hi = 1;
    for (int i = 0; i < 30 && std::fabs(coordinate(x1, x2, t) - x) > 1e-7; ++i) {
        if (coordinate(x1, x2, t) < x) lo = t; else hi = t;
        t = (lo + hi) / 2;
    }
    return coordinate(y1, y2, t);
}
}  // namespace

double CAMediaTimingProgress(CAMediaTimingFunction function, double fraction) {
    double x = std::clamp(fraction, 0.0, 1.0);
    switch (function) {
        case CAMediaTimingFunction::Linear: return x;
        case CAMediaTimingFunction::EaseIn: return bezier(0.42, 0, 1, 1, x);
        case CAMediaTimingFunction::EaseOut: return bezier(0, 0, 0.58, 1, x);
        case CAMediaTimingFunction::EaseInEaseOut: return bezier(0.42, 0, 0.58, 1, x);
        case CAMediaTimingFunction::Default: return bezier(0.25, 0.1, 0.25, 1, x);
    }
    return x;
}
