/*
 * Wraps a Cairo context behind CG-style drawing calls and keeps a stack of fill colour, stroke
 * colour and alpha beside Cairo's own saved state. saveGState and restoreGState push and pop both
 * stacks together: line width, cap, join, dash, blend mode, clip and transform come back from
 * Cairo, while colours and alpha come back from states_. Path calls build Cairo's current path.
 * Only fillPath and strokePath turn the stored colour, scaled by the stored alpha, into Cairo's
 * source, so setting a fill and a stroke colour in either order never overwrites the other. Fill,
 * stroke, clear, clip and path calls that take a rect ignore a rect with a non-finite coordinate.
 */
#include "uikit/graphics/CGContext.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "uikit/graphics/UIColor.h"
#include "uikit/graphics/UIImage.h"

namespace {

// Maps each blend mode to a Cairo operator. kCGBlendModeNormal and any value not listed fall to
// the default, OVER, which draws the source over what is already there.
cairo_operator_t operatorFor(CGBlendMode mode) {
    switch (mode) {
        case kCGBlendModeMultiply: return CAIRO_OPERATOR_MULTIPLY;
        case kCGBlendModeScreen: return CAIRO_OPERATOR_SCREEN;
        case kCGBlendModeOverlay: return CAIRO_OPERATOR_OVERLAY;
        case kCGBlendModeDarken: return CAIRO_OPERATOR_DARKEN;
        case kCGBlendModeLighten: return CAIRO_OPERATOR_LIGHTEN;
        case kCGBlendModeColorDodge: return CAIRO_OPERATOR_COLOR_DODGE;
        case kCGBlendModeColorBurn: return CAIRO_OPERATOR_COLOR_BURN;
        case kCGBlendModeSoftLight: return CAIRO_OPERATOR_SOFT_LIGHT;
        case kCGBlendModeHardLight: return CAIRO_OPERATOR_HARD_LIGHT;
        case kCGBlendModeDifference: return CAIRO_OPERATOR_DIFFERENCE;
        case kCGBlendModeExclusion: return CAIRO_OPERATOR_EXCLUSION;
        case kCGBlendModeHue: return CAIRO_OPERATOR_HSL_HUE;
        case kCGBlendModeSaturation: return CAIRO_OPERATOR_HSL_SATURATION;
        case kCGBlendModeColor: return CAIRO_OPERATOR_HSL_COLOR;
        case kCGBlendModeLuminosity: return CAIRO_OPERATOR_HSL_LUMINOSITY;
        case kCGBlendModeClear: return CAIRO_OPERATOR_CLEAR;
        case kCGBlendModeCopy: return CAIRO_OPERATOR_SOURCE;
        case kCGBlendModeSourceIn: return CAIRO_OPERATOR_IN;
        case kCGBlendModeSourceOut: return CAIRO_OPERATOR_OUT;
        case kCGBlendModeSourceAtop: return CAIRO_OPERATOR_ATOP;
        case kCGBlendModeDestinationOver: return CAIRO_OPERATOR_DEST_OVER;
        case kCGBlendModeDestinationIn: return CAIRO_OPERATOR_DEST_IN;
        case kCGBlendModeDestinationOut: return CAIRO_OPERATOR_DEST_OUT;
        case kCGBlendModeDestinationAtop: return CAIRO_OPERATOR_DEST_ATOP;
        case kCGBlendModeXOR: return CAIRO_OPERATOR_XOR;
        case kCGBlendModePlusDarker: return CAIRO_OPERATOR_MULTIPLY;
        case kCGBlendModePlusLighter: return CAIRO_OPERATOR_ADD;
        default: return CAIRO_OPERATOR_OVER;
    }
}

// True only when all four numbers are finite; the rect calls below use it to drop NaN or infinite
// rects before they reach Cairo.
bool finiteRect(CGRect r) {
    return std::isfinite(r.origin.x) && std::isfinite(r.origin.y) && std::isfinite(r.size.width) &&
           std::isfinite(r.size.height);
}

}  // namespace

// Takes its own Cairo reference and releases it in the destructor, so the caller may drop its
// reference after construction. The base state fills and strokes black at full alpha, and
// restoreGState never pops it.
CGContext::CGContext(cairo_t* cairo, CGSize size, CGFloat scale) : cairo_(cairo_reference(cairo)), size_(size), scale_(scale) {
    states_.push_back({UIColor::blackColor(), UIColor::blackColor(), 1});
}

CGContext::~CGContext() { cairo_destroy(cairo_); }

// Pushes a copy of the current colours and alpha alongside cairo_save, so each restore finds a
// matching entry on both stacks.
void CGContext::saveGState() {
    cairo_save(cairo_);
    states_.push_back(states_.back());
}

// Pops Cairo and states_ together. Once only the base entry is left nothing is popped, so an extra
// restore neither empties states_ nor lets the two stacks drift apart.
void CGContext::restoreGState() {
    if (states_.size() <= 1) return;  // unbalanced restore: nothing to undo
    cairo_restore(cairo_);
    states_.pop_back();
}

void CGContext::translateCTM(CGFloat tx, CGFloat ty) { cairo_translate(cairo_, tx, ty); }
// A zero or non-finite factor would make the matrix singular or invalid, so such a call is ignored
// and the transform stays as it was.
void CGContext::scaleCTM(CGFloat sx, CGFloat sy) {
    if (sx != 0 && sy != 0 && std::isfinite(sx) && std::isfinite(sy)) cairo_scale(cairo_, sx, sy);
}
void CGContext::rotateCTM(CGFloat angle) { cairo_rotate(cairo_, angle); }
// The determinant a*d - b*c is zero for any transform that collapses the plane. For example, a=2,
// b=1, c=4, d=2 gives 4 - 4 = 0, so that transform is skipped.
void CGContext::concatCTM(const CGAffineTransform& t) {
    if (t.a * t.d - t.b * t.c == 0) return;  // a singular matrix would break the context
    cairo_matrix_t m;
    cairo_matrix_init(&m, t.a, t.b, t.c, t.d, t.tx, t.ty);
    cairo_transform(cairo_, &m);
}

// Colours are only stored here. They reach Cairo when fillPath or strokePath calls applyFill or
// applyStroke.
void CGContext::setFillColor(const std::shared_ptr<UIColor>& color) { states_.back().fill = color; }
void CGContext::setStrokeColor(const std::shared_ptr<UIColor>& color) { states_.back().stroke = color; }
// Negative widths become 0, and so does NaN, because std::max returns its first argument when the
// comparison fails.
void CGContext::setLineWidth(CGFloat width) { cairo_set_line_width(cairo_, std::max(0.0, width)); }
void CGContext::setLineCap(CGLineCap cap) {
    cairo_set_line_cap(cairo_, cap == kCGLineCapRound    ? CAIRO_LINE_CAP_ROUND
                               : cap == kCGLineCapSquare ? CAIRO_LINE_CAP_SQUARE
                                                         : CAIRO_LINE_CAP_BUTT);
}
void CGContext::setLineJoin(CGLineJoin join) {
    cairo_set_line_join(cairo_, join == kCGLineJoinRound    ? CAIRO_LINE_JOIN_ROUND
                                : join == kCGLineJoinBevel ? CAIRO_LINE_JOIN_BEVEL
                                                           : CAIRO_LINE_JOIN_MITER);
}
void CGContext::setLineDash(CGFloat phase, const std::vector<CGFloat>& lengths) {
    // The lengths go to Cairo as given; an empty vector turns dashing off.
    cairo_set_dash(cairo_, lengths.data(), int(lengths.size()), phase);
}
// NaN becomes fully opaque, and other values are clamped to 0..1. At fill or stroke time the alpha
// multiplies a plain colour's own alpha: a colour of alpha 0.5 under an alpha of 0.4 draws at 0.2.
void CGContext::setAlpha(CGFloat alpha) { states_.back().alpha = std::isnan(alpha) ? 1 : std::clamp(alpha, 0.0, 1.0); }
CGFloat CGContext::alpha() const { return states_.back().alpha; }
void CGContext::setBlendMode(CGBlendMode mode) { cairo_set_operator(cairo_, operatorFor(mode)); }
void CGContext::setShouldAntialias(bool antialias) {
    cairo_set_antialias(cairo_, antialias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
}

void CGContext::setSourceColor(const std::shared_ptr<UIColor>& color) { setSource(cairo_, color, states_.back().alpha); }

// A null colour gives a fully transparent source. A pattern colour whose image has a surface tiles
// that surface, with the pattern matrix scaled by the image's scale so that one image pixel covers
// 1/scale points. Any other colour uses its RGB, with its alpha multiplied by the given alpha.
void CGContext::setSource(cairo_t* cairo, const std::shared_ptr<UIColor>& color, CGFloat alpha) {
    if (!color) {
        cairo_set_source_rgba(cairo, 0, 0, 0, 0);
    } else if (auto& image = color->patternImage(); image && image->surface()) {
        cairo_pattern_t* pattern = cairo_pattern_create_for_surface(image->surface());
        cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
        cairo_matrix_t m;
        cairo_matrix_init_scale(&m, image->scale(), image->scale());
        cairo_pattern_set_matrix(pattern, &m);
        cairo_set_source(cairo, pattern);
        // cairo_set_source holds its own reference, so the local one is released here.
        cairo_pattern_destroy(pattern);
    } else {
        cairo_set_source_rgba(cairo, color->red(), color->green(), color->blue(), color->alpha() * alpha);
    }
}

void CGContext::applyFill() { setSourceColor(states_.back().fill); }
void CGContext::applyStroke() { setSourceColor(states_.back().stroke); }

// Replaces the current path with the rect, then fills it with the fill colour and the winding
// rule.
void CGContext::fillRect(CGRect rect) {
    if (!finiteRect(rect)) return;
    cairo_new_path(cairo_);
    cairo_rectangle(cairo_, rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
    fillPath();
}

void CGContext::strokeRect(CGRect rect) {
    if (!finiteRect(rect)) return;
    cairo_new_path(cairo_);
    cairo_rectangle(cairo_, rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
    strokePath();
}

// Save and restore confine the CLEAR operator to this one fill, so the blend mode set earlier
// stays in force. The cleared area becomes fully transparent whatever the colours are.
void CGContext::clearRect(CGRect rect) {
    if (!finiteRect(rect)) return;
    cairo_save(cairo_);
    cairo_set_operator(cairo_, CAIRO_OPERATOR_CLEAR);
    cairo_new_path(cairo_);
    cairo_rectangle(cairo_, rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
    cairo_fill(cairo_);
    cairo_restore(cairo_);
}

// Starts a new path, so any path built before is discarded; the stroke variants below do the same.
void CGContext::fillEllipseInRect(CGRect rect) {
    beginPath();
    addEllipseInRect(rect);
    fillPath();
}

void CGContext::strokeEllipseInRect(CGRect rect) {
    beginPath();
    addEllipseInRect(rect);
    strokePath();
}

void CGContext::strokeLine(CGPoint from, CGPoint to) {
    beginPath();
    moveToPoint(from);
    addLineToPoint(to);
    strokePath();
}

void CGContext::beginPath() { cairo_new_path(cairo_); }
void CGContext::moveToPoint(CGPoint p) { cairo_move_to(cairo_, p.x, p.y); }
void CGContext::addLineToPoint(CGPoint p) { cairo_line_to(cairo_, p.x, p.y); }
void CGContext::addCurveToPoint(CGPoint c1, CGPoint c2, CGPoint end) {
    cairo_curve_to(cairo_, c1.x, c1.y, c2.x, c2.y, end.x, end.y);
}
// Converts the quadratic to a cubic whose control points lie two thirds of the way from each end
// to the quadratic control. Starting at (0,0) with control (3,3) and end (6,0) gives (2,2) and
// (4,2). With no current point the curve starts at the control point itself.
void CGContext::addQuadCurveToPoint(CGPoint control, CGPoint end) {
    double x0 = control.x, y0 = control.y;
    if (cairo_has_current_point(cairo_)) cairo_get_current_point(cairo_, &x0, &y0);
    cairo_curve_to(cairo_, x0 + 2.0 / 3 * (control.x - x0), y0 + 2.0 / 3 * (control.y - y0),
                   end.x + 2.0 / 3 * (control.x - end.x), end.y + 2.0 / 3 * (control.y - end.y), end.x, end.y);
}
void CGContext::addArc(CGPoint centre, CGFloat radius, CGFloat startAngle, CGFloat endAngle, bool clockwise) {
    // The negated test also rejects NaN, so only a radius of 0 or more reaches Cairo.
    if (!(radius >= 0)) return;
    // UIKit's y axis points down, so its clockwise is Cairo's increasing angle.
    if (clockwise)
        cairo_arc(cairo_, centre.x, centre.y, radius, startAngle, endAngle);
    else
        cairo_arc_negative(cairo_, centre.x, centre.y, radius, startAngle, endAngle);
}
void CGContext::addRect(CGRect rect) {
    if (finiteRect(rect)) cairo_rectangle(cairo_, rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
}
// Draws a unit circle under a temporary translate and scale, which gives an ellipse with the
// rect's half-width and half-height. Cairo stores path points in device space, so cairo_restore
// undoes the transform but keeps the ellipse. A zero side is skipped because scaling by 0 would
// make the matrix singular.
void CGContext::addEllipseInRect(CGRect rect) {
    rect = CGRectStandardize(rect);
    if (!finiteRect(rect) || rect.size.width == 0 || rect.size.height == 0) return;
    cairo_save(cairo_);
    cairo_translate(cairo_, rect.midX(), rect.midY());
    cairo_scale(cairo_, rect.size.width / 2, rect.size.height / 2);
    // A new sub-path stops the ellipse from joining the previous point with a line.
    cairo_new_sub_path(cairo_);
    cairo_arc(cairo_, 0, 0, 1, 0, 2 * M_PI);
    cairo_close_path(cairo_);
    cairo_restore(cairo_);
}
void CGContext::addRoundedRect(CGRect rect, CGFloat radius) {
    rect = CGRectStandardize(rect);
    if (!finiteRect(rect)) return;
    // NaN counts as 0. A 100 x 40 rect with radius 30 gets 20, so its two short sides become
    // semicircles.
    CGFloat r = std::clamp(std::isnan(radius) ? 0.0 : radius, 0.0, std::min(rect.size.width, rect.size.height) / 2);
    if (r <= 0) {
        addRect(rect);
        return;
    }
    CGFloat x0 = rect.minX(), y0 = rect.minY(), x1 = rect.maxX(), y1 = rect.maxY();
    // Four quarter arcs in increasing angle, which is clockwise on screen, run from the top-right
    // corner round to the top-left. Each arc adds a straight line from the previous arc's end,
    // forming three sides, and the close adds the top side.
    cairo_new_sub_path(cairo_);
    cairo_arc(cairo_, x1 - r, y0 + r, r, -M_PI / 2, 0);
    cairo_arc(cairo_, x1 - r, y1 - r, r, 0, M_PI / 2);
    cairo_arc(cairo_, x0 + r, y1 - r, r, M_PI / 2, M_PI);
    cairo_arc(cairo_, x0 + r, y0 + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cairo_);
}
// Closing is skipped when there is no current point.
void CGContext::closePath() {
    if (cairo_has_current_point(cairo_)) cairo_close_path(cairo_);
}
// Resets the rule to winding before each fill, so a rule left on the Cairo context by other code
// does not carry over.
void CGContext::fillPath() {
    applyFill();
    cairo_set_fill_rule(cairo_, CAIRO_FILL_RULE_WINDING);
    cairo_fill(cairo_);
}
// Fills with whatever rule is set, then puts winding back for the next caller.
void CGContext::fillPathKeepingRule() {
    applyFill();
    cairo_fill(cairo_);
    cairo_set_fill_rule(cairo_, CAIRO_FILL_RULE_WINDING);
}
// Even-odd applies to this fill only; winding is restored afterwards.
void CGContext::eoFillPath() {
    applyFill();
    cairo_set_fill_rule(cairo_, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_fill(cairo_);
    cairo_set_fill_rule(cairo_, CAIRO_FILL_RULE_WINDING);
}
void CGContext::strokePath() {
    applyStroke();
    cairo_stroke(cairo_);
}
// Intersects the clip with the current path and clears the path. Only restoreGState can widen the
// clip again.
void CGContext::clip() { cairo_clip(cairo_); }
void CGContext::clipToRect(CGRect rect) {
    if (!finiteRect(rect)) return;
    cairo_new_path(cairo_);
    cairo_rectangle(cairo_, rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
    cairo_clip(cairo_);
}

// A null image draws nothing. Otherwise the image draws itself with the normal blend mode at full
// opacity.
void CGContext::drawImage(const std::shared_ptr<UIImage>& image, CGRect rect) {
    if (image) image->drawInContext(*this, rect, kCGBlendModeNormal, 1);
}
