#pragma once
// A drawing context over Cairo with the calls views and image categories draw with.
// Coordinates are points with the origin at the top left, as UIKit draws.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <memory>
#include <vector>

#include "uikit/CGGeometry.h"

typedef struct _cairo cairo_t;
class UIColor;
class UIImage;

// Numbered as the platform numbers them, so a stored integer keeps its meaning.
enum CGBlendMode : int {
    kCGBlendModeNormal = 0, kCGBlendModeMultiply, kCGBlendModeScreen, kCGBlendModeOverlay, kCGBlendModeDarken,
    kCGBlendModeLighten, kCGBlendModeColorDodge, kCGBlendModeColorBurn, kCGBlendModeSoftLight, kCGBlendModeHardLight,
    kCGBlendModeDifference, kCGBlendModeExclusion, kCGBlendModeHue, kCGBlendModeSaturation, kCGBlendModeColor,
    kCGBlendModeLuminosity, kCGBlendModeClear, kCGBlendModeCopy, kCGBlendModeSourceIn, kCGBlendModeSourceOut,
    kCGBlendModeSourceAtop, kCGBlendModeDestinationOver, kCGBlendModeDestinationIn, kCGBlendModeDestinationOut,
    kCGBlendModeDestinationAtop, kCGBlendModeXOR, kCGBlendModePlusDarker, kCGBlendModePlusLighter
};

enum CGLineCap : int { kCGLineCapButt = 0, kCGLineCapRound, kCGLineCapSquare };
enum CGLineJoin : int { kCGLineJoinMiter = 0, kCGLineJoinRound, kCGLineJoinBevel };

class CGContext {
public:
    // Draws through the Cairo context (taking a reference); scale is device pixels per point.
    CGContext(cairo_t* cairo, CGSize size, CGFloat scale);
    ~CGContext();
    CGContext(const CGContext&) = delete;
    CGContext& operator=(const CGContext&) = delete;

    cairo_t* cairo() const { return cairo_; }
    CGSize size() const { return size_; }
    CGFloat scale() const { return scale_; }

    void saveGState();
    void restoreGState();
    void translateCTM(CGFloat tx, CGFloat ty);
    void scaleCTM(CGFloat sx, CGFloat sy);
    void rotateCTM(CGFloat angle);
    void concatCTM(const CGAffineTransform& transform);

    // A missing colour fills and strokes with nothing.
    void setFillColor(const std::shared_ptr<UIColor>& color);
    void setStrokeColor(const std::shared_ptr<UIColor>& color);
    void setLineWidth(CGFloat width);
    void setLineCap(CGLineCap cap);
    void setLineJoin(CGLineJoin join);
    void setLineDash(CGFloat phase, const std::vector<CGFloat>& lengths);
    void setAlpha(CGFloat alpha);
    CGFloat alpha() const;
    void setBlendMode(CGBlendMode mode);
    void setShouldAntialias(bool antialias);

    void fillRect(CGRect rect);
    void strokeRect(CGRect rect);
    void clearRect(CGRect rect);
    void fillEllipseInRect(CGRect rect);
    void strokeEllipseInRect(CGRect rect);
    void strokeLine(CGPoint from, CGPoint to);

    // Paths.
    void beginPath();
    void moveToPoint(CGPoint p);
    void addLineToPoint(CGPoint p);
    void addCurveToPoint(CGPoint c1, CGPoint c2, CGPoint end);
    void addQuadCurveToPoint(CGPoint control, CGPoint end);
    void addArc(CGPoint centre, CGFloat radius, CGFloat startAngle, CGFloat endAngle, bool clockwise);
    void addRect(CGRect rect);
    void addEllipseInRect(CGRect rect);
    // A rectangle with all corners rounded; the radius is capped at half the shorter side.
    void addRoundedRect(CGRect rect, CGFloat radius);
    void closePath();
    void fillPath();
    // Fills with the fill rule already set on the Cairo context (paths that choose their own).
    void fillPathKeepingRule();
    void eoFillPath();
    void strokePath();
    void clip();
    void clipToRect(CGRect rect);

    // The source for fills and strokes from here on.
    void setSourceColor(const std::shared_ptr<UIColor>& color);
    // The same on a bare Cairo context (a pattern colour tiles its image).
    static void setSource(cairo_t* cairo, const std::shared_ptr<UIColor>& color, CGFloat alpha = 1);

    void drawImage(const std::shared_ptr<UIImage>& image, CGRect rect);

private:
    void applyFill();
    void applyStroke();

    cairo_t* cairo_;
    CGSize size_;
    CGFloat scale_;
    struct State {
        std::shared_ptr<UIColor> fill, stroke;
        CGFloat alpha = 1;
    };
    std::vector<State> states_;
};

VELMORA_PLATFORM_EXPORT_END
