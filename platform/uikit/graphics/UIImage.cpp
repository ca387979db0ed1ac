/*
 * Loads, derives and draws images backed by cairo pixels or by a VectorPicture whose pixels
 * surface() rasterises only when first read. Files and data are checked for SVG first; other
 * formats go to ImageCodec, and a file's scale comes from an @2x or @3x stem. drawInContext picks
 * one of four paths: the placeholder box, nine-piece stretching for cap insets, a vector raster at
 * the exact pixel size covered, or the bitmap scaled through a reduced level. Tinting a bitmap and
 * making a placeholder both draw through the UIGraphics image-context stack, so they rely on its
 * Begin/Get/End order.
 */
#include "uikit/graphics/UIImage.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <set>

#include "foundation/Log.h"
#include "uikit/graphics/ImageCodec.h"
#include "uikit/graphics/ResourceImages.h"
#include "uikit/graphics/TextLayout.h"
#include "uikit/graphics/UIColor.h"
#include "uikit/graphics/UIFont.h"
#include "uikit/graphics/UIGraphics.h"
#include "uikit/graphics/VectorPicture.h"

namespace {

// Picture pixels per device pixel along the axis that shrinks least (1 when drawn at size).
double shrinkOnScreen(cairo_t* cr) {
    // Sends the unit vectors (1,0) and (0,1) through the current matrix to get device pixels per
    // user unit along each axis.
    double xx = 1, xy = 0, yx = 0, yy = 1;
    cairo_user_to_device_distance(cr, &xx, &xy);
    cairo_user_to_device_distance(cr, &yx, &yy);
    double sx = 1, sy = 1;
    cairo_surface_get_device_scale(cairo_get_target(cr), &sx, &sy);
    // For example, a 100-pixel image drawn 25 points wide at device scale 2 covers 0.5 device
    // pixels per image pixel, so the result is 2; a degenerate matrix gives 1.
    double grown = std::max(std::hypot(xx, xy) * sx, std::hypot(yx, yy) * sy);
    return grown > 0 ? 1 / grown : 1;
}

// Rejects any NaN or infinite coordinate or side.
bool finiteImageRect(CGRect r) {
    return std::isfinite(r.origin.x) && std::isfinite(r.origin.y) && std::isfinite(r.size.width) &&
           std::isfinite(r.size.height);
}

CGFloat scaleInFileName(const std::string& path) {
    std::string stem = std::filesystem::path(path).stem().string();
    if (stem.size() > 3 && stem.compare(stem.size() - 3, 3, "@3x") == 0) return 3;
    if (stem.size() > 3 && stem.compare(stem.size() - 3, 3, "@2x") == 0) return 2;
    return 1;
}

std::optional<Bytes> readImageFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    // Reads the whole file into memory; an empty file gives empty bytes, not nullopt.
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A path without an extension names an SVG picture, or a PNG of the screen's scale or any
// other ("icon" finds icon@2x.png), as resource bundles are read on the platform.
std::string resolvedImagePath(const std::string& path) {
    // The error_code overloads answer false on filesystem errors instead of throwing.
    std::error_code ec;
    if (path.empty() || std::filesystem::is_regular_file(path, ec)) return path;
    if (std::filesystem::path(path).has_extension()) return path;
    // Tried in this order, so an SVG wins over PNGs and @2x over @3x; when nothing matches, the
    // path comes back unchanged and the later read fails.
    for (const char* suffix : {".svg", "@2x.png", "@3x.png", ".png"})
        if (std::filesystem::is_regular_file(path + suffix, ec)) return path + suffix;
    return path;
}

}  // namespace

// Takes its own reference on the surface, so the caller still owns and must release its own.
UIImage::UIImage(cairo_surface_t* surface, CGFloat scale)
    : surface_(cairo_surface_reference(surface), cairo_surface_destroy),
      pixelWidth_(cairo_image_surface_get_width(surface)),
      pixelHeight_(cairo_image_surface_get_height(surface)),
      scale_((std::isfinite(scale) && scale > 0) ? scale : 1) {}

std::shared_ptr<UIImage> UIImage::imageNamed(const std::string& name) {
    // An empty name returns nullptr without asking the resource cache.
    if (name.empty()) return nullptr;
    auto image = ResourceImages::shared().imageNamed(name);
    // Cached per name, so the image keeps the one name it is found by.
    if (image && image->name_.empty()) image->name_ = name;
    return image;
}

namespace {
// A list shows the same file again on every scroll: its refusal is logged the first time.
void logRefusedFileOnce(const std::string& path, const std::string& why) {
    static std::mutex guard;
    static std::set<std::string> logged;
    std::lock_guard lock(guard);
    // Records at most 1000 distinct paths; a path already recorded, or any path once the set is
    // full, is not logged.
    if (logged.size() >= 1000 || !logged.insert(path).second) return;
    NSLog("UIImage: %s not shown: %s", path.c_str(), why.c_str());
}
}  // namespace

std::shared_ptr<UIImage> UIImage::imageWithContentsOfFile(const std::string& requested) {
    std::string path = resolvedImagePath(requested);
    auto bytes = readImageFile(path);
    // A missing or unreadable file returns nullptr without logging; only decode failures are
    // logged.
    if (!bytes) return nullptr;
    // From the bytes already read: no second read through GIO's file layer.
    if (VectorPicture::looksLikeSVG(*bytes)) return imageWithVectorPicture(VectorPicture::fromData(*bytes, path), 0);
    std::string why;
    cairo_surface_t* surface = ImageCodec::decode(*bytes, &why);
    if (!surface) {
        logRefusedFileOnce(path, why);
        return nullptr;
    }
    // The constructor added its own reference, so destroying here drops only the decoder's.
    auto image = std::make_shared<UIImage>(surface, scaleInFileName(path));
    cairo_surface_destroy(surface);
    return image;
}

std::shared_ptr<UIImage> UIImage::imageWithData(const Bytes& data) { return imageWithDataScale(data, 1); }

std::shared_ptr<UIImage> UIImage::imageWithDataScale(const Bytes& data, CGFloat scale) {
    // SVG data ignores the scale argument, since its pixel size comes from the picture.
    if (VectorPicture::looksLikeSVG(data)) return imageWithVectorPicture(VectorPicture::fromData(data, "SVG data"), 0);
    cairo_surface_t* surface = ImageCodec::decode(data);
    if (!surface) return nullptr;
    auto image = std::make_shared<UIImage>(surface, scale);
    cairo_surface_destroy(surface);
    return image;
}

std::shared_ptr<UIImage> UIImage::imageWithImageScale(const std::shared_ptr<UIImage>& image, CGFloat scale) {
    if (!image) return nullptr;
    auto copy = std::make_shared<UIImage>(*image);
    // Copies every field, then replaces the scale; an unusable scale becomes 1.
    copy->scale_ = (std::isfinite(scale) && scale > 0) ? scale : 1;
    // Keeps the vector point size matched to the new scale: 24 points at scale 2 is 48 pixels,
    // which at scale 3 is 16 points.
    copy->vectorSize_ = {image->vectorSize_.width * image->scale_ / copy->scale_,
                         image->vectorSize_.height * image->scale_ / copy->scale_};
    return copy;
}

// The picture's own size in points, with pixels at the main screen's scale for readers of
// the pixels; drawing makes fresh pixels at the size drawn.
std::shared_ptr<UIImage> UIImage::imageWithVectorPicture(std::shared_ptr<VectorPicture> picture, std::uint32_t tint) {
    if (!picture) return nullptr;
    CGSize size = picture->size();
    // A 24×24 picture gets 48×48 pixels at the screen scale of 2.
    int width = int(std::ceil(size.width * kUIMainScreenScale)), height = int(std::ceil(size.height * kUIMainScreenScale));
    if (width <= 0 || height <= 0) {
        std::fprintf(stderr, "UIImage: an SVG picture has no usable size (%gx%g)\n", size.width, size.height);
        return nullptr;
    }
    // The pixels wait until something reads them.
    std::shared_ptr<UIImage> image(new UIImage());
    image->pixelWidth_ = width;
    image->pixelHeight_ = height;
    image->scale_ = kUIMainScreenScale;
    image->vector_ = std::move(picture);
    image->vectorSize_ = size;
    image->tint_ = tint;
    return image;
}

cairo_surface_t* UIImage::surface() const {
    // Rasterises once at the stored pixel size; if the raster fails, nullptr is returned and the
    // next call tries again.
    if (!surface_ && vector_) {
        if (cairo_surface_t* pixels = vector_->raster(pixelWidth_, pixelHeight_, tint_))
            surface_.reset(cairo_surface_reference(pixels), cairo_surface_destroy);
    }
    return surface_.get();
}

std::shared_ptr<UIImage> UIImage::imageWithTintColor(const std::shared_ptr<UIColor>& color) const {
    CGFloat r = 0, g = 0, b = 0, a = 0;
    // A null colour, or one that cannot give RGBA, yields an untinted copy.
    if (!color || !color->getRed(&r, &g, &b, &a)) return std::make_shared<UIImage>(*this);
    // A vector picture is tinted by re-rasterising it, so edges stay sharp; the name, point size
    // and caps are carried over because the new image starts from the picture's own size.
    if (vector_ && !placeholder_) {
        auto tinted = imageWithVectorPicture(vector_, VectorPicture::tintOf(r, g, b, a));
        if (!tinted) return nullptr;
        tinted->name_ = name_;
        tinted->vectorSize_ = vectorSize_;
        tinted->capInsets_ = capInsets_;
        tinted->resizable_ = resizable_;
        return tinted;
    }
    // For bitmaps, the colour fills the whole bounds and the image is then drawn with
    // DestinationIn, which keeps the fill only where the image has alpha, giving its silhouette in
    // the colour.
    CGRect bounds{{0, 0}, size()};
    // Uses the image's own scale so the result has the same pixel count.
    UIGraphicsBeginImageContextWithOptions(bounds.size, false, scale_);
    auto context = UIGraphicsGetCurrentContext();
    if (!context) return nullptr;
    context->setFillColor(color);
    context->fillRect(bounds);
    drawInRect(bounds, kCGBlendModeDestinationIn, 1);
    auto tinted = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    return tinted;
}

std::shared_ptr<UIImage> UIImage::imageWithSurface(cairo_surface_t* surface, CGFloat scale) {
    if (!surface || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE) return nullptr;
    return std::make_shared<UIImage>(surface, scale);
}

std::shared_ptr<UIImage> UIImage::placeholderImage(const std::string& name, CGSize size) {
    // Each side that is non-positive, NaN or infinite becomes 40 points.
    CGSize sane{(std::isfinite(size.width) && size.width > 0) ? size.width : 40,
                (std::isfinite(size.height) && size.height > 0) ? size.height : 40};
    UIGraphicsBeginImageContextWithOptions(sane, false, kUIMainScreenScale);
    auto image = std::make_shared<UIImage>(*UIGraphicsGetImageFromCurrentImageContext());
    UIGraphicsEndImageContext();
    // The flag makes drawInContext redraw the box at whatever size is drawn instead of scaling
    // these pixels.
    image->placeholder_ = true;
    image->name_ = name;
    // The pixels show the box too, for code that reads them rather than drawing.
    cairo_t* cr = cairo_create(image->surface());
    // Scales the drawing to points so the box matches the one drawn on screen.
    cairo_scale(cr, image->scale_, image->scale_);
    CGContext context(cr, sane, image->scale_);
    cairo_destroy(cr);
    image->drawPlaceholder(context, {{0, 0}, sane});
    cairo_surface_flush(image->surface());
    return image;
}

std::shared_ptr<UIImage> UIImage::resizableImageWithCapInsets(UIEdgeInsets insets) const {
    auto copy = std::make_shared<UIImage>(*this);
    CGSize s = size();
    // Each inset is clamped to between 0 and the image's size on that axis, and NaN or infinity
    // becomes 0; a 50-point left cap on a 30-point-wide image becomes 30.
    auto sane = [](CGFloat v, CGFloat limit) { return std::isfinite(v) ? std::clamp(v, 0.0, limit) : 0.0; };
    copy->capInsets_ = {sane(insets.top, s.height), sane(insets.left, s.width), sane(insets.bottom, s.height),
                        sane(insets.right, s.width)};
    copy->resizable_ = true;
    return copy;
}

std::shared_ptr<UIImage> UIImage::stretchableImageWithLeftCapWidth(int leftCapWidth, int topCapHeight) const {
    CGSize s = size();
    // The platform's rule: the right and bottom caps leave one point in the middle.
    CGFloat right = leftCapWidth > 0 ? std::max(0.0, s.width - leftCapWidth - 1) : 0;
    CGFloat bottom = topCapHeight > 0 ? std::max(0.0, s.height - topCapHeight - 1) : 0;
    return resizableImageWithCapInsets({CGFloat(topCapHeight), CGFloat(leftCapWidth), bottom, right});
}

std::shared_ptr<UIImage> UIImage::imageByCroppingToRect(CGRect rect) const {
    // surface() rasterises a vector image first, so a crop is always a bitmap at this scale.
    if (!surface() || !finiteImageRect(rect)) return nullptr;
    rect = CGRectStandardize(rect);
    // Partly covered pixels are kept: the rectangle is widened to whole pixels.
    int x0 = std::max(0, int(std::floor(rect.minX() * scale_))), y0 = std::max(0, int(std::floor(rect.minY() * scale_)));
    int x1 = std::min(pixelWidth_, int(std::ceil(rect.maxX() * scale_)));
    int y1 = std::min(pixelHeight_, int(std::ceil(rect.maxY() * scale_)));
    // A rectangle that is empty or lies wholly outside the image gives nullptr.
    if (x1 <= x0 || y1 <= y0) return nullptr;
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, x1 - x0, y1 - y0);
    if (cairo_surface_status(out) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(out);
        return nullptr;
    }
    cairo_t* cr = cairo_create(out);
    // The source is offset so pixel (x0, y0) lands at the copy's origin.
    cairo_set_source_surface(cr, surface(), -x0, -y0);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    auto image = std::make_shared<UIImage>(out, scale_);
    cairo_surface_destroy(out);
    return image;
}

void UIImage::drawInRect(CGRect rect) const { drawInRect(rect, kCGBlendModeNormal, 1); }

void UIImage::drawInRect(CGRect rect, CGBlendMode mode, CGFloat alpha) const {
    // With no current context nothing is drawn.
    if (auto context = UIGraphicsGetCurrentContext()) drawInContext(*context, rect, mode, alpha);
}

void UIImage::drawAtPoint(CGPoint point) const { drawInRect({point, size()}); }

void UIImage::drawInContext(CGContext& context, CGRect rect, CGBlendMode mode, CGFloat alpha) const {
    rect = CGRectStandardize(rect);
    // Nothing is drawn for an empty or non-finite rectangle, or for an image with no pixels.
    if (!finiteImageRect(rect) || rect.size.width <= 0 || rect.size.height <= 0 || pixelWidth_ <= 0 || pixelHeight_ <= 0) return;
    cairo_t* cr = context.cairo();
    // The save and the restore at the end undo the blend mode, matrix and clip set by each path
    // below, including drawVector's.
    cairo_save(cr);
    context.setBlendMode(mode);
    // NaN alpha counts as 1; the result multiplies the context's alpha, so 0.5 under a context
    // alpha of 0.8 gives 0.4.
    CGFloat opacity = (std::isnan(alpha) ? 1 : std::clamp(alpha, 0.0, 1.0)) * context.alpha();
    if (placeholder_) {
        // Drawn as one group and faded once, so overlapping strokes do not show through each
        // other.
        cairo_push_group(cr);
        drawPlaceholder(context, rect);
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, opacity);
    } else if (resizable_ && capInsets_ != UIEdgeInsetsZero) {
        cairo_push_group(cr);
        drawStretched(context, rect);
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, opacity);
    } else if (vector_ && drawVector(context, rect, opacity)) {
    } else {
        cairo_translate(cr, rect.origin.x, rect.origin.y);
        // After this, one user unit is one image pixel across the rectangle.
        cairo_scale(cr, rect.size.width / pixelWidth_, rect.size.height / pixelHeight_);
        if (!surface()) {
            cairo_restore(cr);
            return;
        }
        // The clip keeps PAD's extended edge pixels from spilling past the image, while PAD lets
        // the filter blend edges with real colour instead of transparency.
        cairo_rectangle(cr, 0, 0, pixelWidth_, pixelHeight_);
        cairo_clip(cr);
        int factor = 1;
        cairo_surface_t* pixels = reduced_.levelFor(surface(), shrinkOnScreen(cr), factor);
        // Scaling by factor afterwards lets a level with fewer pixels per side cover the same
        // rectangle.
        cairo_scale(cr, factor, factor);
        cairo_set_source_surface(cr, pixels, 0, 0);
        cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_paint_with_alpha(cr, opacity);
    }
    cairo_restore(cr);
}

// Where the context maps points straight onto pixels (scaled, not turned), the picture is
// rasterised at exactly the pixel size it covers and laid on whole pixels: sharp at any
// density. Answers false to leave other cases to the bitmap.
bool UIImage::drawVector(CGContext& context, CGRect rect, CGFloat opacity) const {
    cairo_t* cr = context.cairo();
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    double sx = 1, sy = 1;
    cairo_surface_get_device_scale(cairo_get_target(cr), &sx, &sy);
    // Rotation, skew or a flip leaves the drawing to the bitmap path.
    if (m.xy != 0 || m.yx != 0 || m.xx <= 0 || m.yy <= 0) return false;
    // Converts the rectangle to device pixels.
    double x0 = (m.xx * rect.minX() + m.x0) * sx, y0 = (m.yy * rect.minY() + m.y0) * sy;
    double x1 = (m.xx * rect.maxX() + m.x0) * sx, y1 = (m.yy * rect.maxY() + m.y0) * sy;
    double px = std::round(x0), py = std::round(y0);
    // For example, x from 10.3 to 34.3 points at device scale 2 is 20.6 to 68.6, rounded to 21 and
    // 69, giving a 48-pixel-wide raster.
    int width = int(std::round(x1) - px), height = int(std::round(y1) - py);
    // Answers true so the bitmap path does not draw a sliver either.
    if (width <= 0 || height <= 0) return true;  // covers no whole pixel
    cairo_surface_t* pixels = vector_->raster(width, height, tint_);
    if (!pixels) return false;
    cairo_identity_matrix(cr);
    // Draws in device pixels from here; drawInContext's cairo_restore puts the caller's matrix and
    // clip back.
    cairo_scale(cr, 1 / sx, 1 / sy);
    cairo_set_source_surface(cr, pixels, px, py);
    cairo_rectangle(cr, px, py, width, height);
    cairo_clip(cr);
    cairo_paint_with_alpha(cr, opacity);
    return true;
}

// Nine pieces: corners keep their size, edges stretch one way, the middle both ways.
void UIImage::drawStretched(CGContext& context, CGRect rect) const {
    cairo_t* cr = context.cairo();
    CGSize s = size();
    UIEdgeInsets c = capInsets_;
    // Cut lines in points. A 30×30 image with 10-point caps drawn 100 wide maps the middle column
    // from 10–20 to 10–90, stretching it eightfold.
    CGFloat sx[4] = {0, c.left, s.width - c.right, s.width};
    CGFloat sy[4] = {0, c.top, s.height - c.bottom, s.height};
    CGFloat dx[4] = {rect.minX(), rect.minX() + c.left, rect.maxX() - c.right, rect.maxX()};
    CGFloat dy[4] = {rect.minY(), rect.minY() + c.top, rect.maxY() - c.bottom, rect.maxY()};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            CGFloat sw = sx[col + 1] - sx[col], sh = sy[row + 1] - sy[row];
            CGFloat dw = dx[col + 1] - dx[col], dh = dy[row + 1] - dy[row];
            // Pieces with no width or height are skipped, for example when the caps together
            // exceed the rectangle.
            if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) continue;
            cairo_save(cr);
            cairo_rectangle(cr, dx[col], dy[row], dw, dh);
            cairo_clip(cr);
            cairo_translate(cr, dx[col], dy[row]);
            // Divides by the scale because the source surface is measured in pixels, not points.
            cairo_scale(cr, dw / sw / scale_, dh / sh / scale_);
            cairo_set_source_surface(cr, surface(), -sx[col] * scale_, -sy[row] * scale_);
            // PAD stops each piece's edges from fading against transparency outside the surface.
            cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
            cairo_paint(cr);
            cairo_restore(cr);
        }
    }
}

// A tinted box with a cross and the asset's name, so a missing picture is plain to see.
void UIImage::drawPlaceholder(CGContext& context, CGRect rect) const {
    context.saveGState();
    // Opacity is applied afterwards by the caller's paint over the group, so the box itself is
    // drawn opaque.
    context.setAlpha(1);
    context.setFillColor(UIColor::colorWithRed(0.80, 0.86, 0.95, 1));
    context.fillRect(rect);
    context.setStrokeColor(UIColor::colorWithRed(0.45, 0.55, 0.75, 1));
    context.setLineWidth(1);
    context.strokeRect(CGRectInset(rect, 0.5, 0.5));
    context.strokeLine({rect.minX(), rect.minY()}, {rect.maxX(), rect.maxY()});
    context.strokeLine({rect.maxX(), rect.minY()}, {rect.minX(), rect.maxY()});
    // No label on a box of 8 points or less on either side.
    if (!name_.empty() && rect.size.width > 8 && rect.size.height > 8) {
        // A quarter of the shorter side, clamped to 6–14: a 40×40 box gets 10-point text.
        CGFloat fontSize = std::clamp(std::min(rect.size.width, rect.size.height) / 4, 6.0, 14.0);
        auto layout = TextLayout::make(name_, UIFont::systemFontOfSize(fontSize),
                                       {rect.size.width - 4, NSLineBreakByCharWrapping, 2, NSTextAlignmentCenter});
        CGSize text = layout->size();
        context.setFillColor(UIColor::colorWithWhite(1, 0.8));
        // A translucent white band behind the name keeps it readable over the cross.
        context.fillRect({{rect.minX() + 2, rect.midY() - text.height / 2}, {rect.size.width - 4, text.height}});
        layout->draw(context, {rect.minX() + 2, rect.midY() - text.height / 2}, UIColor::colorWithRed(0.2, 0.25, 0.4, 1));
    }
    context.restoreGState();
}

std::string UIImage::description() const {
    char text[128];
    // The text is cut at 127 characters when the name is long.
    std::snprintf(text, sizeof text, "<UIImage %s %gx%g @%gx>", name_.c_str(), size().width, size().height, scale_);
    return text;
}

Bytes UIImagePNGRepresentation(const std::shared_ptr<UIImage>& image) {
    // A null image gives empty bytes.
    return image ? ImageCodec::encodePNG(image->surface()) : Bytes{};
}

Bytes UIImageJPEGRepresentation(const std::shared_ptr<UIImage>& image, CGFloat quality) {
    if (!image) return {};
    CGFloat q = std::isnan(quality) ? 1 : std::clamp(quality, 0.0, 1.0);
    // Maps quality 0–1 onto 1–100: 0 gives 1, 0.5 gives lround(50.5) = 51, and 1 or NaN gives 100.
    return ImageCodec::encodeJPEG(image->surface(), int(std::lround(1 + q * 99)));
}
