/*
 * Shows an image, or the highlighted image while highlighted, placed in its bounds by the content
 * mode. Drawing first tries a pixel-exact copy: it finds the whole-pixel box the image covers,
 * fetches a copy of that size from ScaledPictures, and blits or paints it in device pixels. When
 * that is not possible it falls back to the image's own drawInContext. The copy is cached against
 * the image pointer and pixel size, so a change of any of them fetches a new one.
 */
#include "uikit/UIImageView.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "uikit/graphics/OpaqueBlit.h"
#include "uikit/graphics/ScaledPictures.h"
#include "uikit/graphics/UIGraphics.h"
#include "uikit/graphics/UIImage.h"

UIImageView::UIImageView(CGRect frame) : UIView(frame) {
    // Image views ignore touches and draw with transparency by default.
    setUserInteractionEnabled(false);
    setOpaque(false);
}

UIImageView::UIImageView(std::shared_ptr<UIImage> image) : UIImageView(CGRectZero) {
    image_ = std::move(image);
    // The frame takes the image's size at the origin, so a null image leaves a zero frame.
    if (image_) setFrame(CGRectMake(0, 0, image_->size().width, image_->size().height));
}

void UIImageView::setImage(std::shared_ptr<UIImage> image) {
    if (image_ == image) return;
    image_ = std::move(image);
    // The cached copy belongs to the old image and is dropped with it.
    scaled_.reset();
    scaledImage_ = nullptr;
    setNeedsDisplay();
}

void UIImageView::setHighlightedImage(std::shared_ptr<UIImage> image) {
    highlightedImage_ = std::move(image);
    // Only a redraw is asked for; the cached copy is keyed by image pointer, so the next draw
    // fetches one for the new image.
    if (highlighted_) setNeedsDisplay();
}

void UIImageView::setHighlighted(bool highlighted) {
    if (highlighted_ == highlighted) return;
    highlighted_ = highlighted;
    // Without a highlighted image the shown image does not change, so no redraw is needed.
    if (highlightedImage_) setNeedsDisplay();
}

std::shared_ptr<UIImage> UIImageView::displayedImage() const {
    return highlighted_ && highlightedImage_ ? highlightedImage_ : image_;
}

CGSize UIImageView::sizeThatFits(CGSize) const {
    auto shown = displayedImage();
    return shown ? shown->size() : CGSizeZero;
}

CGSize UIImageView::intrinsicContentSize() const {
    auto shown = displayedImage();
    // Each of the two -1 values means no intrinsic size when there is no image.
    return shown ? shown->size() : CGSize{-1, -1};
}

CGRect UIImageView::imageRectForContentMode(UIViewContentMode mode, CGSize size, CGRect b) {
    // An empty or negative image size fills the bounds.
    if (size.width <= 0 || size.height <= 0) return b;
    CGFloat w = size.width, h = size.height;
    switch (mode) {
        case UIViewContentMode::ScaleToFill:
        case UIViewContentMode::Redraw: return b;
        case UIViewContentMode::ScaleAspectFit:
        case UIViewContentMode::ScaleAspectFill: {
            CGFloat sx = b.size.width / w, sy = b.size.height / h;
            // For example, a 200x100 image in 100x100 bounds: Fit uses s=0.5 and gives 100x50 at
            // (0,25), while Fill uses s=1 and gives 200x100 at (-50,0).
            CGFloat s = mode == UIViewContentMode::ScaleAspectFit ? std::min(sx, sy) : std::max(sx, sy);
            w *= s;
            h *= s;
            return CGRectMake(b.midX() - w / 2, b.midY() - h / 2, w, h);
        }
        case UIViewContentMode::Center: return CGRectMake(b.midX() - w / 2, b.midY() - h / 2, w, h);
        case UIViewContentMode::Top: return CGRectMake(b.midX() - w / 2, b.minY(), w, h);
        case UIViewContentMode::Bottom: return CGRectMake(b.midX() - w / 2, b.maxY() - h, w, h);
        case UIViewContentMode::Left: return CGRectMake(b.minX(), b.midY() - h / 2, w, h);
        case UIViewContentMode::Right: return CGRectMake(b.maxX() - w, b.midY() - h / 2, w, h);
        case UIViewContentMode::TopLeft: return CGRectMake(b.minX(), b.minY(), w, h);
        case UIViewContentMode::TopRight: return CGRectMake(b.maxX() - w, b.minY(), w, h);
        case UIViewContentMode::BottomLeft: return CGRectMake(b.minX(), b.maxY() - h, w, h);
        case UIViewContentMode::BottomRight: return CGRectMake(b.maxX() - w, b.maxY() - h, w, h);
    }
    // Reached only by a mode value outside the listed cases.
    return b;
}

void UIImageView::drawRect(CGRect) {
    auto shown = displayedImage();
    auto context = UIGraphicsGetCurrentContext();
    if (!shown || !context) return;
    CGRect target = imageRectForContentMode(contentMode(), shown->size(), bounds());
    // The fallback draws the full image scaled into the target rectangle.
    if (!drawScaledCopy(shown, target)) shown->drawInContext(*context, target);
}

namespace {

// Whole pixels for a length, with room for the error of the scale's product.
int wholePixels(double length) { return int(std::floor(length + 0.5 + 1e-6)); }

}  // namespace

std::pair<int, int> UIImageView::scaledCopySize(UIViewContentMode mode, CGSize imageSize, CGSize boundsSize,
                                                double pixelScale) {
    // For example, a 200x100 image fit into 100x100 at pixel scale 2 gives a 100x50 target and a
    // 200x100 copy; under half a pixel or over 16384 gives {0,0}.
    CGRect target = imageRectForContentMode(mode, imageSize, {{0, 0}, boundsSize});
    double width = target.size.width * pixelScale, height = target.size.height * pixelScale;
    if (!(width >= 0.5 && height >= 0.5 && width <= 1 << 14 && height <= 1 << 14)) return {0, 0};
    return {wholePixels(width), wholePixels(height)};
}

bool UIImageView::drawsStraightIntoFrame() const {
    auto shown = displayedImage();
    // Only a bitmap that is neither vector nor resizable qualifies.
    return shown && !shown->isVector() && !shown->isResizable();
}

// Where the context maps points onto pixels by a plain scale, the picture covers a box of
// whole pixels (its corner rounded, its size rounded alone, so that it is the same size
// wherever the view lies and a copy made before the view was placed fits it): drawn there
// from a copy of exactly that size, it is a copy of pixels, not a filtered read of the
// full bitmap.
bool UIImageView::drawScaledCopy(const std::shared_ptr<UIImage>& image, CGRect target) {
    // Called only from drawRect after the context was checked, so the context is present here.
    auto context = UIGraphicsGetCurrentContext();
    cairo_t* cr = context->cairo();
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    double sx = 1, sy = 1;
    cairo_surface_get_device_scale(cairo_get_target(cr), &sx, &sy);
    // Rotation, skew or a flip falls back to the ordinary drawing path.
    if (m.xy != 0 || m.yx != 0 || m.xx <= 0 || m.yy <= 0) return false;
    // The corner is mapped through the matrix and device scale and rounded on its own, so the box
    // size does not depend on where the view lies.
    double px = std::round((m.xx * target.minX() + m.x0) * sx), py = std::round((m.yy * target.minY() + m.y0) * sy);
    // For example, 50 points at matrix scale 1 and device scale 2 give 100 pixels.
    double width = target.size.width * (m.xx * sx), height = target.size.height * (m.yy * sy);
    if (!(width >= 0.5 && height >= 0.5 && width <= 1 << 14 && height <= 1 << 14)) return false;
    int w = wholePixels(width), h = wholePixels(height);
    // A new copy is fetched only when the image, width or height has changed since the last draw.
    if (!scaled_ || scaledImage_ != image.get() || scaledWidth_ != w || scaledHeight_ != h) {
        scaled_ = ScaledPictures::shared().picture(image, w, h);
        scaledImage_ = image.get();
        scaledWidth_ = w;
        scaledHeight_ = h;
    }
    // With no copy available, the caller draws the image the ordinary way.
    if (!scaled_) return false;
    cairo_save(cr);
    context->setBlendMode(kCGBlendModeNormal);
    cairo_identity_matrix(cr);
    // After this, one unit is one device pixel, so the rounded corner falls on whole pixels.
    cairo_scale(cr, 1 / sx, 1 / sy);
    // A photo's copy, fully shown: its rows copied into the frame.
    if (context->alpha() >= 1 && blitOpaqueBitmap(cr, scaled_.get(), int(px), int(py))) {
        cairo_restore(cr);
        return true;
    }
    cairo_set_source_surface(cr, scaled_.get(), px, py);
    cairo_rectangle(cr, px, py, w, h);
    // The clip limits the paint to exactly the w by h box of the copy.
    cairo_clip(cr);
    cairo_paint_with_alpha(cr, context->alpha());
    // Restoring undoes the matrix, clip and blend-mode changes for later drawing.
    cairo_restore(cr);
    return true;
}
