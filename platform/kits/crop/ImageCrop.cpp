#include "kits/crop/ImageCrop.h"

#include <cairo.h>
#include <cmath>

#include "uikit/graphics/UIImage.h"

namespace {

bool finite(CGRect r) {
    return std::isfinite(r.origin.x) && std::isfinite(r.origin.y) && std::isfinite(r.size.width) &&
           std::isfinite(r.size.height);
}

}  // namespace

CGRect ImageCrop::pixelRect(const UIImage& image, CGRect rect) {
    if (!finite(rect)) return CGRectZero;
    rect = CGRectStandardize(rect);
    CGFloat scale = image.scale() > 0 ? image.scale() : 1;
    // Partly covered pixels are kept, as the platform's crop makes the rectangle integral.
    CGFloat x0 = std::max(0.0, std::floor(rect.minX() * scale));
    CGFloat y0 = std::max(0.0, std::floor(rect.minY() * scale));
    CGFloat x1 = std::min(CGFloat(image.pixelWidth()), std::ceil(rect.maxX() * scale));
    CGFloat y1 = std::min(CGFloat(image.pixelHeight()), std::ceil(rect.maxY() * scale));
    if (x1 <= x0 || y1 <= y0) return CGRectZero;
    return CGRectMake(x0, y0, x1 - x0, y1 - y0);
}

std::shared_ptr<UIImage> ImageCrop::cropImage(const std::shared_ptr<UIImage>& image, CGRect rect) {
    if (!image || !image->surface()) return nullptr;
    CGRect pixels = pixelRect(*image, rect);
    if (pixels.isEmpty()) return nullptr;
    int width = static_cast<int>(pixels.size.width), height = static_cast<int>(pixels.size.height);
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(out) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(out);
        return nullptr;
    }
    cairo_t* cr = cairo_create(out);
    cairo_set_source_surface(cr, image->surface(), -pixels.origin.x, -pixels.origin.y);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);  // pixels copied as they are, alpha included
    cairo_paint(cr);
    cairo_destroy(cr);
    auto cropped = std::make_shared<UIImage>(out, image->scale());
    cairo_surface_destroy(out);
    return cropped;
}
