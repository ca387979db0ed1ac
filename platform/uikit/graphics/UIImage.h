#pragma once
// Images: by name from the app's resource folder, from files and bytes (SVG, PNG, JPEG),
// or drawn in an image context. Pixels are kept premultiplied ARGB, 32 bits each; an SVG
// image also keeps its picture and draws it afresh at the pixel size it is drawn at.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/Value.h"
#include "uikit/CGGeometry.h"
#include "uikit/graphics/CGContext.h"
#include "uikit/graphics/ReducedLevels.h"

typedef struct _cairo_surface cairo_surface_t;
class UIColor;
class VectorPicture;

class UIImage : public NSObject {
public:
    // "icon", "icon.svg" or "sub/icon": the best of icon.svg, icon@2x, icon@3x and icon in
    // PNG or JPEG anywhere under the app's resource folder (Sandbox::resourcePath(), asset
    // catalogue folders included). A name with no such file, or an empty name, gives
    // nullptr; a missing name is logged.
    static std::shared_ptr<UIImage> imageNamed(const std::string& name);
    // nullptr when the file is missing or not an SVG, PNG or JPEG. A file name ending "@2x"
    // or "@3x" sets the scale of a bitmap. A path without an extension that names no file
    // finds name.svg, name@2x.png, name@3x.png or name.png, in that order.
    static std::shared_ptr<UIImage> imageWithContentsOfFile(const std::string& path);
    // nullptr when the bytes are not an SVG, PNG or JPEG.
    static std::shared_ptr<UIImage> imageWithData(const Bytes& data);
    static std::shared_ptr<UIImage> imageWithDataScale(const Bytes& data, CGFloat scale);
    // The same pixels at another scale.
    static std::shared_ptr<UIImage> imageWithImageScale(const std::shared_ptr<UIImage>& image, CGFloat scale);
    // Takes a reference to an ARGB32 image surface.
    static std::shared_ptr<UIImage> imageWithSurface(cairo_surface_t* surface, CGFloat scale);
    // A tinted box with the name and a cross, for a picture that is still to come.
    static std::shared_ptr<UIImage> placeholderImage(const std::string& name, CGSize size);

    // Size in points.
    CGSize size() const { return vector_ ? vectorSize_ : CGSize{pixelWidth_ / scale_, pixelHeight_ / scale_}; }
    CGFloat scale() const { return scale_; }
    int pixelWidth() const { return pixelWidth_; }
    int pixelHeight() const { return pixelHeight_; }
    // For an SVG image, its pixels at the main screen's scale, made on first use.
    cairo_surface_t* surface() const;
    bool isPlaceholder() const { return placeholder_; }
    // The name it was asked for by (imageNamed), or empty.
    const std::string& name() const { return name_; }
    // Drawn from an SVG picture, sharp at any scale.
    bool isVector() const { return vector_ != nullptr; }

    // The image's shape in one colour. An SVG image stays a picture (drawn afresh in that
    // colour at every size); a bitmap is drawn once at its scale.
    std::shared_ptr<UIImage> imageWithTintColor(const std::shared_ptr<UIColor>& color) const;

    // Stretching: the cap insets stay, the middle stretches.
    std::shared_ptr<UIImage> resizableImageWithCapInsets(UIEdgeInsets insets) const;
    std::shared_ptr<UIImage> stretchableImageWithLeftCapWidth(int leftCapWidth, int topCapHeight) const;
    UIEdgeInsets capInsets() const { return capInsets_; }
    bool isResizable() const { return resizable_; }

    // The part of the image inside rect (points), clipped to the image; nullptr when
    // nothing is left.
    std::shared_ptr<UIImage> imageByCroppingToRect(CGRect rect) const;

    // Drawing into the current context (nothing when none is open).
    void drawInRect(CGRect rect) const;
    void drawInRect(CGRect rect, CGBlendMode mode, CGFloat alpha) const;
    void drawAtPoint(CGPoint point) const;
    // Drawing into a given context.
    void drawInContext(CGContext& context, CGRect rect, CGBlendMode mode = kCGBlendModeNormal, CGFloat alpha = 1) const;

    std::string className() const override { return "UIImage"; }
    std::string description() const override;

    UIImage(cairo_surface_t* surface, CGFloat scale);  // takes a reference

private:
    UIImage() = default;
    void drawPlaceholder(CGContext& context, CGRect rect) const;
    void drawStretched(CGContext& context, CGRect rect) const;
    bool drawVector(CGContext& context, CGRect rect, CGFloat opacity) const;
    static std::shared_ptr<UIImage> imageWithVectorPicture(std::shared_ptr<VectorPicture> picture, std::uint32_t tint);

    mutable std::shared_ptr<cairo_surface_t> surface_;
    int pixelWidth_ = 0, pixelHeight_ = 0;
    CGFloat scale_ = 1;
    bool placeholder_ = false;
    std::string name_;
    UIEdgeInsets capInsets_;
    bool resizable_ = false;
    std::shared_ptr<VectorPicture> vector_;
    CGSize vectorSize_;
    std::uint32_t tint_ = 0;  // VectorPicture::Tint
    mutable ReducedLevels reduced_;
};

// Encodings; empty bytes for a missing image. JPEG quality runs from 0 to 1.
Bytes UIImagePNGRepresentation(const std::shared_ptr<UIImage>& image);
Bytes UIImageJPEGRepresentation(const std::shared_ptr<UIImage>& image, CGFloat quality);

VELMORA_PLATFORM_EXPORT_END
