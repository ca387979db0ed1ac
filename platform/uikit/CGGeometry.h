/*
 * Plain value types for points, sizes, rectangles, insets and 2D and 3D transforms, nearly all
 * inline. The 3D functions are defined in CATransform3D.cpp. Rectangles find their edges through
 * minX/maxX/minY/maxY, which allow negative sizes, so contains, intersection and union accept
 * rects that were never standardized. Affine maps use x' = a*x + c*y + tx. Concat(t1, t2) applies
 * t1 first, and Translate/Scale/Rotate put the new step before the given transform.
 */
#pragma once
// Points, sizes, rectangles, edge insets and affine transforms, in points (CGFloat = double).

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <algorithm>
#include <cmath>

using CGFloat = double;

struct CGPoint {
    CGFloat x = 0, y = 0;
    bool operator==(const CGPoint&) const = default;
};

struct CGSize {
    CGFloat width = 0, height = 0;
    bool operator==(const CGSize&) const = default;
};

struct CGRect {
    CGPoint origin;
    CGSize size;
    bool operator==(const CGRect&) const = default;

    CGFloat x() const { return origin.x; }
    CGFloat y() const { return origin.y; }
    CGFloat width() const { return size.width; }
    CGFloat height() const { return size.height; }
    // With a negative size the origin is the far edge: origin.x 10, width -4 gives minX 6 and maxX
    // 10.
    CGFloat minX() const { return std::min(origin.x, origin.x + size.width); }
    CGFloat minY() const { return std::min(origin.y, origin.y + size.height); }
    CGFloat maxX() const { return std::max(origin.x, origin.x + size.width); }
    CGFloat maxY() const { return std::max(origin.y, origin.y + size.height); }
    CGFloat midX() const { return origin.x + size.width / 2; }
    CGFloat midY() const { return origin.y + size.height / 2; }
    // Only a zero width or height counts as empty; a negative size does not.
    bool isEmpty() const { return size.width == 0 || size.height == 0; }
    // Half-open: points on the min edges are inside, points on the max edges are not, so a
    // zero-size rect contains nothing.
    bool contains(CGPoint p) const { return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY(); }
};

inline CGPoint CGPointMake(CGFloat x, CGFloat y) { return {x, y}; }
inline CGSize CGSizeMake(CGFloat w, CGFloat h) { return {w, h}; }
inline CGRect CGRectMake(CGFloat x, CGFloat y, CGFloat w, CGFloat h) { return {{x, y}, {w, h}}; }
inline constexpr CGRect CGRectZero{};
inline constexpr CGPoint CGPointZero{};
inline constexpr CGSize CGSizeZero{};

// Example: (10, 0, -4, 5) becomes (6, 0, 4, 5), covering the same area.
inline CGRect CGRectStandardize(CGRect r) { return CGRectMake(r.minX(), r.minY(), std::fabs(r.size.width), std::fabs(r.size.height)); }
inline CGRect CGRectOffset(CGRect r, CGFloat dx, CGFloat dy) { return CGRectMake(r.origin.x + dx, r.origin.y + dy, r.size.width, r.size.height); }
// Positive insets shrink each side; the size stops at 0 while the origin still moves: width 10
// with dx 6 gives width 0 at origin +6. Negative insets grow the rect.
inline CGRect CGRectInset(CGRect r, CGFloat dx, CGFloat dy) {
    r = CGRectStandardize(r);
    return CGRectMake(r.origin.x + dx, r.origin.y + dy, std::max(0.0, r.size.width - 2 * dx), std::max(0.0, r.size.height - 2 * dy));
}
// Strict comparisons, so rects that only share an edge do not intersect.
inline bool CGRectIntersectsRect(CGRect a, CGRect b) {
    return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
}
// Non-overlapping rects give CGRectZero; any other result is standardized.
inline CGRect CGRectIntersection(CGRect a, CGRect b) {
    if (!CGRectIntersectsRect(a, b)) return CGRectZero;
    CGFloat x = std::max(a.minX(), b.minX()), y = std::max(a.minY(), b.minY());
    return CGRectMake(x, y, std::min(a.maxX(), b.maxX()) - x, std::min(a.maxY(), b.maxY()) - y);
}
// An empty input is dropped even if it lies far away, so it never stretches the result.
inline CGRect CGRectUnion(CGRect a, CGRect b) {
    if (a.isEmpty()) return b;
    if (b.isEmpty()) return a;
    CGFloat x = std::min(a.minX(), b.minX()), y = std::min(a.minY(), b.minY());
    return CGRectMake(x, y, std::max(a.maxX(), b.maxX()) - x, std::max(a.maxY(), b.maxY()) - y);
}

struct UIEdgeInsets {
    CGFloat top = 0, left = 0, bottom = 0, right = 0;
    bool operator==(const UIEdgeInsets&) const = default;
};
inline UIEdgeInsets UIEdgeInsetsMake(CGFloat t, CGFloat l, CGFloat b, CGFloat r) { return {t, l, b, r}; }
inline constexpr UIEdgeInsets UIEdgeInsetsZero{};
// No clamping: insets larger than the rect give a negative width or height.
inline CGRect UIEdgeInsetsInsetRect(CGRect r, UIEdgeInsets i) {
    return CGRectMake(r.origin.x + i.left, r.origin.y + i.top, r.size.width - i.left - i.right, r.size.height - i.top - i.bottom);
}

// x' = a*x + c*y + tx, y' = b*x + d*y + ty
struct CGAffineTransform {
    CGFloat a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    bool operator==(const CGAffineTransform&) const = default;
    bool isIdentity() const { return *this == CGAffineTransform{}; }
};
inline constexpr CGAffineTransform CGAffineTransformIdentity{};
inline CGAffineTransform CGAffineTransformMakeTranslation(CGFloat tx, CGFloat ty) { return {1, 0, 0, 1, tx, ty}; }
inline CGAffineTransform CGAffineTransformMakeScale(CGFloat sx, CGFloat sy) { return {sx, 0, 0, sy, 0, 0}; }
// A positive angle sends (1, 0) to (cos, sin).
inline CGAffineTransform CGAffineTransformMakeRotation(CGFloat angle) {
    CGFloat c = std::cos(angle), s = std::sin(angle);
    return {c, s, -s, c, 0, 0};
}
// t1 then t2
inline CGAffineTransform CGAffineTransformConcat(CGAffineTransform t1, CGAffineTransform t2) {
    // Example: Concat(translation (5, 0), scale 2) gives tx 10: the origin moves to 5, then scales
    // to 10.
    return {t1.a * t2.a + t1.b * t2.c, t1.a * t2.b + t1.b * t2.d, t1.c * t2.a + t1.d * t2.c,
            t1.c * t2.b + t1.d * t2.d, t1.tx * t2.a + t1.ty * t2.c + t2.tx, t1.tx * t2.b + t1.ty * t2.d + t2.ty};
}
// The translation happens before t: Translate(scale 2, 5, 0) moves by 5 in unscaled units, giving
// tx 10.
inline CGAffineTransform CGAffineTransformTranslate(CGAffineTransform t, CGFloat tx, CGFloat ty) {
    return CGAffineTransformConcat(CGAffineTransformMakeTranslation(tx, ty), t);
}
inline CGAffineTransform CGAffineTransformScale(CGAffineTransform t, CGFloat sx, CGFloat sy) {
    return CGAffineTransformConcat(CGAffineTransformMakeScale(sx, sy), t);
}
inline CGAffineTransform CGAffineTransformRotate(CGAffineTransform t, CGFloat angle) {
    return CGAffineTransformConcat(CGAffineTransformMakeRotation(angle), t);
}
// A singular transform (determinant 0) comes back unchanged rather than inverted.
inline CGAffineTransform CGAffineTransformInvert(CGAffineTransform t) {
    CGFloat det = t.a * t.d - t.b * t.c;
    if (det == 0) return t;
    // Example: translation (5, 3) has determinant 1 and inverts to tx -5, ty -3.
    return {t.d / det, -t.b / det, -t.c / det, t.a / det, (t.c * t.ty - t.d * t.tx) / det, (t.b * t.tx - t.a * t.ty) / det};
}
inline CGPoint CGPointApplyAffineTransform(CGPoint p, CGAffineTransform t) {
    return {t.a * p.x + t.c * p.y + t.tx, t.b * p.x + t.d * p.y + t.ty};
}
// Transforms all four corners and returns their bounding box: (0, 0, 10, 10) rotated by 90 degrees
// gives (-10, 0, 10, 10).
inline CGRect CGRectApplyAffineTransform(CGRect r, CGAffineTransform t) {
    CGPoint p[4] = {CGPointApplyAffineTransform({r.minX(), r.minY()}, t), CGPointApplyAffineTransform({r.maxX(), r.minY()}, t),
                    CGPointApplyAffineTransform({r.minX(), r.maxY()}, t), CGPointApplyAffineTransform({r.maxX(), r.maxY()}, t)};
    CGFloat x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (auto& q : p) {
        x0 = std::min(x0, q.x); x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y); y1 = std::max(y1, q.y);
    }
    return CGRectMake(x0, y0, x1 - x0, y1 - y0);
}

// A stored 3D transform (row-major 4x4, like CATransform3D); drawn as its nearest affine form.
struct CATransform3D {
    // Field mRC is row R, column C; row 4 (m41 to m43) holds the translation.
    CGFloat m11 = 1, m12 = 0, m13 = 0, m14 = 0;
    CGFloat m21 = 0, m22 = 1, m23 = 0, m24 = 0;
    CGFloat m31 = 0, m32 = 0, m33 = 1, m34 = 0;
    CGFloat m41 = 0, m42 = 0, m43 = 0, m44 = 1;
    bool operator==(const CATransform3D&) const = default;
};
inline constexpr CATransform3D CATransform3DIdentity{};
// Takes the upper-left 2x2 as a, b, c, d and m41, m42 as tx, ty; z and perspective terms are
// dropped.
inline CGAffineTransform CATransform3DGetAffineTransform(const CATransform3D& t) { return {t.m11, t.m12, t.m21, t.m22, t.m41, t.m42}; }
// Row vectors, as the platform: a point [x y z 1] times the matrix; Concat(a, b) is a then b.
CATransform3D CATransform3DConcat(const CATransform3D& a, const CATransform3D& b);
CATransform3D CATransform3DMakeTranslation(CGFloat tx, CGFloat ty, CGFloat tz);
CATransform3D CATransform3DMakeScale(CGFloat sx, CGFloat sy, CGFloat sz);
// A rotation by the angle (radians) about the axis (x, y, z); a zero axis gives the identity.
CATransform3D CATransform3DMakeRotation(CGFloat angle, CGFloat x, CGFloat y, CGFloat z);
CATransform3D CATransform3DTranslate(const CATransform3D& t, CGFloat tx, CGFloat ty, CGFloat tz);
CATransform3D CATransform3DScale(const CATransform3D& t, CGFloat sx, CGFloat sy, CGFloat sz);
CATransform3D CATransform3DRotate(const CATransform3D& t, CGFloat angle, CGFloat x, CGFloat y, CGFloat z);
inline bool CATransform3DIsIdentity(const CATransform3D& t) { return t == CATransform3DIdentity; }
// Whether the transform maps the plane z = 0 by an affine map, so it can be drawn as one.
inline bool CATransform3DIsAffine(const CATransform3D& t) {
    // The z row and column and the perspective column must match the identity; the 2x2 part and
    // m41, m42 are free.
    return t.m13 == 0 && t.m23 == 0 && t.m31 == 0 && t.m32 == 0 && t.m33 == 1 && t.m34 == 0 && t.m43 == 0 &&
           t.m14 == 0 && t.m24 == 0 && t.m44 == 1;
}

VELMORA_PLATFORM_EXPORT_END
