#pragma once
// Vector paths: rectangles, ovals, rounded rectangles (all or some corners), arcs, lines
// and curves, filled, stroked or used as a clip in the current context, and as masks.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <cmath>
#include <memory>
#include <vector>

#include "foundation/Value.h"
#include "uikit/CGGeometry.h"
#include "uikit/graphics/CGContext.h"

typedef struct _cairo cairo_t;

using UIRectCorner = unsigned;
inline constexpr UIRectCorner UIRectCornerTopLeft = 1 << 0;
inline constexpr UIRectCorner UIRectCornerTopRight = 1 << 1;
inline constexpr UIRectCorner UIRectCornerBottomLeft = 1 << 2;
inline constexpr UIRectCorner UIRectCornerBottomRight = 1 << 3;
inline constexpr UIRectCorner UIRectCornerAllCorners = 15;

class UIBezierPath : public NSObject {
public:
    static std::shared_ptr<UIBezierPath> bezierPath();
    static std::shared_ptr<UIBezierPath> bezierPathWithRect(CGRect rect);
    static std::shared_ptr<UIBezierPath> bezierPathWithOvalInRect(CGRect rect);
    // Radii are capped at half the shorter side.
    static std::shared_ptr<UIBezierPath> bezierPathWithRoundedRect(CGRect rect, CGFloat cornerRadius);
    static std::shared_ptr<UIBezierPath> bezierPathWithRoundedRectByRoundingCorners(CGRect rect, UIRectCorner corners,
                                                                                    CGSize cornerRadii);
    static std::shared_ptr<UIBezierPath> bezierPathWithArcCenter(CGPoint centre, CGFloat radius, CGFloat startAngle,
                                                                 CGFloat endAngle, bool clockwise);

    void moveToPoint(CGPoint point);
    // A line or curve with no current point starts from its own end, as a move.
    void addLineToPoint(CGPoint point);
    void addCurveToPoint(CGPoint end, CGPoint controlPoint1, CGPoint controlPoint2);
    void addQuadCurveToPoint(CGPoint end, CGPoint controlPoint);
    void addArcWithCenter(CGPoint centre, CGFloat radius, CGFloat startAngle, CGFloat endAngle, bool clockwise);
    void closePath();
    void appendPath(const UIBezierPath& other);
    void removeAllPoints();

    bool isEmpty() const { return elements_.empty(); }
    CGRect bounds() const;
    bool containsPoint(CGPoint point) const;

    CGFloat lineWidth() const { return lineWidth_; }
    void setLineWidth(CGFloat width) { lineWidth_ = std::isfinite(width) && width >= 0 ? width : 1; }
    CGLineCap lineCapStyle() const { return lineCap_; }
    void setLineCapStyle(CGLineCap cap) { lineCap_ = cap; }
    CGLineJoin lineJoinStyle() const { return lineJoin_; }
    void setLineJoinStyle(CGLineJoin join) { lineJoin_ = join; }
    bool usesEvenOddFillRule() const { return evenOdd_; }
    void setUsesEvenOddFillRule(bool evenOdd) { evenOdd_ = evenOdd; }

    // With the context's fill or stroke colour; nothing when no context is open.
    void fill() const;
    void stroke() const;
    void addClip() const;

    // Replaces the Cairo context's current path with this one.
    void applyTo(cairo_t* cairo) const;

    std::string className() const override { return "UIBezierPath"; }

private:
    enum class Kind { Move, Line, Curve, Close };
    struct Element {
        Kind kind;
        CGPoint p[3];
    };
    void ensureStart(CGPoint point);

    std::vector<Element> elements_;
    CGPoint current_;
    bool hasCurrent_ = false;
    CGFloat lineWidth_ = 1;
    CGLineCap lineCap_ = kCGLineCapButt;
    CGLineJoin lineJoin_ = kCGLineJoinMiter;
    bool evenOdd_ = false;
};

VELMORA_PLATFORM_EXPORT_END
