/*
 * Builds vector paths as a list of move, line, cubic-curve and close elements in UIKit's point
 * space, and replays that list into Cairo whenever the path is drawn, clipped or measured. Every
 * shape constructor is built from the same few primitives, and arcs and quadratic curves are
 * turned into cubic curves as they are added, so applyTo needs only four kinds of Cairo call.
 * current_ and hasCurrent_ track where the next segment starts; non-finite input is dropped
 * without changing them. Geometry questions replay the path into one shared 1×1 scratch context
 * and clear it afterwards, while drawing goes to the current UIGraphics context.
 */
#include "uikit/graphics/UIBezierPath.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "uikit/graphics/UIGraphics.h"

namespace {

bool finitePoint(CGPoint p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Arcs become cubic curves of at most a quarter turn each.
template <class Emit>
void arcToCurves(CGPoint c, CGFloat r, CGFloat a0, CGFloat a1, bool clockwise, Emit emit) {
    // UIKit's y axis points down: clockwise on screen is increasing angle.
    CGFloat sweep = a1 - a0;
    // The sweep's sign is made to match the direction: clockwise needs a positive sweep and
    // anticlockwise a negative one. For example, 0 to π/2 anticlockwise becomes π/2 − 2π = −3π/2,
    // three quarters of a turn the long way round.
    if (clockwise) {
        while (sweep < 0) sweep += 2 * M_PI;
    } else {
        while (sweep > 0) sweep -= 2 * M_PI;
    }
    // A sweep already past a full turn is cut to one circle. For example, a clockwise sweep of 5π
    // is left alone by the loop above and becomes 2π here.
    if (std::fabs(sweep) > 2 * M_PI) sweep = std::copysign(2 * M_PI, sweep);
    // The arc is split into quarter-turn pieces. The 1e-9 stops rounding error from adding a
    // piece, so a full 2π circle gives exactly 4. A zero sweep still gives 1 piece, a degenerate
    // curve.
    int pieces = std::max(1, int(std::ceil(std::fabs(sweep) / (M_PI / 2) - 1e-9)));
    CGFloat step = sweep / pieces;
    // This is the handle length for a cubic that follows an arc of angle step; a quarter turn
    // gives k ≈ 0.5523. A negative step makes k negative, which flips the handles for
    // anticlockwise arcs.
    CGFloat k = 4.0 / 3 * std::tan(step / 4);
    CGFloat a = a0;
    for (int i = 0; i < pieces; ++i, a += step) {
        CGFloat b = a + step;
        CGPoint p0{c.x + r * std::cos(a), c.y + r * std::sin(a)};
        CGPoint p3{c.x + r * std::cos(b), c.y + r * std::sin(b)};
        // Each handle lies along the circle's tangent at its end, the derivative of (cos, sin),
        // and sits k·r away from that end point.
        CGPoint c1{p0.x - k * r * std::sin(a), p0.y + k * r * std::cos(a)};
        CGPoint c2{p3.x + k * r * std::sin(b), p3.y - k * r * std::cos(b)};
        emit(p3, c1, c2);
    }
}

}  // namespace

std::shared_ptr<UIBezierPath> UIBezierPath::bezierPath() { return std::make_shared<UIBezierPath>(); }

std::shared_ptr<UIBezierPath> UIBezierPath::bezierPathWithRect(CGRect rect) {
    auto path = bezierPath();
    // Standardizing means a negative width or height still gives minX ≤ maxX. The corners are then
    // visited in the order top left, top right, bottom right, bottom left.
    rect = CGRectStandardize(rect);
    path->moveToPoint({rect.minX(), rect.minY()});
    path->addLineToPoint({rect.maxX(), rect.minY()});
    path->addLineToPoint({rect.maxX(), rect.maxY()});
    path->addLineToPoint({rect.minX(), rect.maxY()});
    path->closePath();
    return path;
}

std::shared_ptr<UIBezierPath> UIBezierPath::bezierPathWithOvalInRect(CGRect rect) {
    auto path = bezierPath();
    rect = CGRectStandardize(rect);
    CGFloat rx = rect.size.width / 2, ry = rect.size.height / 2;
    // A zero or NaN width or height gives an empty path.
    if (!(rx > 0) || !(ry > 0)) return path;
    // A unit circle's curves, stretched to the rectangle.
    auto unit = bezierPath();
    // A full clockwise unit circle gives one move and four quarter-turn curves. Scaling every
    // point by rx and ry about the rectangle's centre stretches them into the ellipse, because
    // scaling a Bézier curve's points scales the curve itself.
    unit->addArcWithCenter({0, 0}, 1, 0, 2 * M_PI, true);
    for (Element e : unit->elements_) {
        for (CGPoint& p : e.p) p = {rect.midX() + p.x * rx, rect.midY() + p.y * ry};
        path->elements_.push_back(e);
    }
    path->closePath();
    return path;
}

std::shared_ptr<UIBezierPath> UIBezierPath::bezierPathWithRoundedRect(CGRect rect, CGFloat cornerRadius) {
    return bezierPathWithRoundedRectByRoundingCorners(rect, UIRectCornerAllCorners, {cornerRadius, cornerRadius});
}

std::shared_ptr<UIBezierPath> UIBezierPath::bezierPathWithRoundedRectByRoundingCorners(CGRect rect, UIRectCorner corners,
                                                                                       CGSize radii) {
    rect = CGRectStandardize(rect);
    // Example: a 100×40 rectangle asked for radius 30 is capped at 20.
    CGFloat limit = std::min(rect.size.width, rect.size.height) / 2;
    // All rounded corners share one radius, the larger of the two sizes. A non-finite width gives
    // square corners.
    CGFloat r = std::clamp(std::isfinite(radii.width) ? std::max(radii.width, radii.height) : 0.0, 0.0, limit);
    auto path = bezierPath();
    // Corners left out of the mask get radius 0, so their arc is skipped and the two edges meet at
    // a sharp corner.
    auto radius = [&](UIRectCorner corner) { return (corners & corner) ? r : 0.0; };
    CGFloat tl = radius(UIRectCornerTopLeft), tr = radius(UIRectCornerTopRight);
    CGFloat br = radius(UIRectCornerBottomRight), bl = radius(UIRectCornerBottomLeft);
    CGFloat x0 = rect.minX(), y0 = rect.minY(), x1 = rect.maxX(), y1 = rect.maxY();
    // The outline runs clockwise on screen, starting where the top-left curve ends. Each arc
    // sweeps a quarter turn by increasing angle; the top-right one, for instance, goes from −π/2
    // (straight up) to 0.
    path->moveToPoint({x0 + tl, y0});
    path->addLineToPoint({x1 - tr, y0});
    if (tr > 0) path->addArcWithCenter({x1 - tr, y0 + tr}, tr, -M_PI / 2, 0, true);
    path->addLineToPoint({x1, y1 - br});
    if (br > 0) path->addArcWithCenter({x1 - br, y1 - br}, br, 0, M_PI / 2, true);
    path->addLineToPoint({x0 + bl, y1});
    if (bl > 0) path->addArcWithCenter({x0 + bl, y1 - bl}, bl, M_PI / 2, M_PI, true);
    path->addLineToPoint({x0, y0 + tl});
    if (tl > 0) path->addArcWithCenter({x0 + tl, y0 + tl}, tl, M_PI, 3 * M_PI / 2, true);
    path->closePath();
    return path;
}

std::shared_ptr<UIBezierPath> UIBezierPath::bezierPathWithArcCenter(CGPoint centre, CGFloat radius, CGFloat startAngle,
                                                                    CGFloat endAngle, bool clockwise) {
    auto path = bezierPath();
    path->addArcWithCenter(centre, radius, startAngle, endAngle, clockwise);
    return path;
}

void UIBezierPath::moveToPoint(CGPoint point) {
    // A non-finite point is ignored entirely, and the current point stays as it was.
    if (!finitePoint(point)) return;
    elements_.push_back({Kind::Move, {point, {}, {}}});
    current_ = point;
    hasCurrent_ = true;
}

void UIBezierPath::ensureStart(CGPoint point) {
    if (!hasCurrent_) moveToPoint(point);
}

void UIBezierPath::addLineToPoint(CGPoint point) {
    if (!finitePoint(point)) return;
    // With no current point, ensureStart first inserts a move to this same point, so the line has
    // zero length.
    ensureStart(point);
    elements_.push_back({Kind::Line, {point, {}, {}}});
    current_ = point;
}

void UIBezierPath::addCurveToPoint(CGPoint end, CGPoint controlPoint1, CGPoint controlPoint2) {
    if (!finitePoint(end) || !finitePoint(controlPoint1) || !finitePoint(controlPoint2)) return;
    ensureStart(end);
    elements_.push_back({Kind::Curve, {controlPoint1, controlPoint2, end}});
    current_ = end;
}

void UIBezierPath::addQuadCurveToPoint(CGPoint end, CGPoint control) {
    if (!finitePoint(end) || !finitePoint(control)) return;
    ensureStart(end);
    // The current point is read after ensureStart, so on an empty path s equals end. The two cubic
    // handles lie two thirds of the way from each end point toward the quadratic control, which
    // traces exactly the same curve.
    CGPoint s = current_;
    addCurveToPoint(end, {s.x + 2.0 / 3 * (control.x - s.x), s.y + 2.0 / 3 * (control.y - s.y)},
                    {end.x + 2.0 / 3 * (control.x - end.x), end.y + 2.0 / 3 * (control.y - end.y)});
}

void UIBezierPath::addArcWithCenter(CGPoint centre, CGFloat radius, CGFloat startAngle, CGFloat endAngle, bool clockwise) {
    // The test !(radius >= 0) also rejects a NaN radius.
    if (!finitePoint(centre) || !(radius >= 0) || !std::isfinite(radius) || !std::isfinite(startAngle) || !std::isfinite(endAngle))
        return;
    CGPoint start{centre.x + radius * std::cos(startAngle), centre.y + radius * std::sin(startAngle)};
    // An open subpath is joined to the arc's start with a straight line; otherwise the arc begins
    // a new subpath.
    if (hasCurrent_)
        addLineToPoint(start);
    else
        moveToPoint(start);
    arcToCurves(centre, radius, startAngle, endAngle, clockwise,
                [this](CGPoint end, CGPoint c1, CGPoint c2) { addCurveToPoint(end, c1, c2); });
}

void UIBezierPath::closePath() {
    // Closing an empty path adds nothing, and hasCurrent_ keeps its value.
    if (elements_.empty()) return;
    elements_.push_back({Kind::Close, {}});
    // After a close the next segment starts where the subpath did.
    for (auto it = elements_.rbegin(); it != elements_.rend(); ++it)
        if (it->kind == Kind::Move) {
            current_ = it->p[0];
            break;
        }
}

void UIBezierPath::appendPath(const UIBezierPath& other) {
    if (&other == this) {
        // Appending a path to itself copies it first. Inserting a vector's own range into it can
        // invalidate the source iterators when the vector reallocates.
        auto copy = other.elements_;
        elements_.insert(elements_.end(), copy.begin(), copy.end());
    } else {
        elements_.insert(elements_.end(), other.elements_.begin(), other.elements_.end());
    }
    // The current point follows the appended path only when that path has one.
    if (other.hasCurrent_) {
        current_ = other.current_;
        hasCurrent_ = true;
    }
}

void UIBezierPath::removeAllPoints() {
    // current_ keeps its old value, but with hasCurrent_ cleared the next line or curve starts
    // with a move.
    elements_.clear();
    hasCurrent_ = false;
}

void UIBezierPath::applyTo(cairo_t* cr) const {
    // Clearing the context's path first means these elements replace what it held rather than
    // extend it.
    cairo_new_path(cr);
    for (const Element& e : elements_) {
        switch (e.kind) {
            case Kind::Move: cairo_move_to(cr, e.p[0].x, e.p[0].y); break;
            case Kind::Line: cairo_line_to(cr, e.p[0].x, e.p[0].y); break;
            case Kind::Curve: cairo_curve_to(cr, e.p[0].x, e.p[0].y, e.p[1].x, e.p[1].y, e.p[2].x, e.p[2].y); break;
            case Kind::Close: cairo_close_path(cr); break;
        }
    }
    // The fill rule stays set on the context, so a fill, clip or hit test made right after this
    // uses even-odd exactly when evenOdd_ is set.
    cairo_set_fill_rule(cr, evenOdd_ ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
}

namespace {
// A scratch context for geometry questions.
cairo_t* scratch() {
    // The surface and context are created once and reused for every query. Path extents and
    // in-fill tests draw nothing, so the 1×1 surface does not bound them.
    static cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    static cairo_t* cr = cairo_create(surface);
    return cr;
}
}  // namespace

CGRect UIBezierPath::bounds() const {
    if (elements_.empty()) return CGRectZero;
    cairo_t* cr = scratch();
    applyTo(cr);
    double x0, y0, x1, y1;
    // These are the extents of the path itself; lineWidth_ plays no part in them.
    cairo_path_extents(cr, &x0, &y0, &x1, &y1);
    // The shared context is left empty for the next query.
    cairo_new_path(cr);
    return {{x0, y0}, {x1 - x0, y1 - y0}};
}

bool UIBezierPath::containsPoint(CGPoint point) const {
    if (elements_.empty() || !finitePoint(point)) return false;
    cairo_t* cr = scratch();
    applyTo(cr);
    bool inside = cairo_in_fill(cr, point.x, point.y);
    cairo_new_path(cr);
    return inside;
}

void UIBezierPath::fill() const {
    auto context = UIGraphicsGetCurrentContext();
    if (!context) return;
    applyTo(context->cairo());
    context->fillPathKeepingRule();
}

void UIBezierPath::stroke() const {
    auto context = UIGraphicsGetCurrentContext();
    if (!context) return;
    // The line settings are applied between a save and a restore, so they do not leak into the
    // caller's context.
    context->saveGState();
    context->setLineWidth(lineWidth_);
    context->setLineCap(lineCap_);
    context->setLineJoin(lineJoin_);
    applyTo(context->cairo());
    context->strokePath();
    context->restoreGState();
}

void UIBezierPath::addClip() const {
    auto context = UIGraphicsGetCurrentContext();
    if (!context) return;
    applyTo(context->cairo());
    context->clip();
}
