/*
 * Draws test pictures and reads their pixels back: halvesPicture paints a red and blue image in an
 * opaque scale-1 context, and pixelAt reads one 32-bit word straight from the image's cairo
 * surface.
 */
#include "PickerTestSupport.h"

#include <cairo.h>

#include "uikit/graphics/CGContext.h"
#include "uikit/graphics/UIColor.h"
#include "uikit/graphics/UIGraphics.h"

std::shared_ptr<UIImage> halvesPicture(CGSize size) {
    // Opaque and scale 1, so points equal pixels: a 60x40 size gives 60x40 pixels.
    UIGraphicsBeginImageContextWithOptions(size, true, 1);
    auto context = UIGraphicsGetCurrentContext();
    context->setFillColor(UIColor::redColor());
    context->fillRect(CGRectMake(0, 0, size.width / 2, size.height));
    context->setFillColor(UIColor::blueColor());
    context->fillRect(CGRectMake(size.width / 2, 0, size.width / 2, size.height));
    auto image = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    return image;
}

std::uint32_t pixelAt(const UIImage& image, int x, int y) {
    cairo_surface_t* surface = image.surface();
    if (!surface || x < 0 || y < 0 || x >= image.pixelWidth() || y >= image.pixelHeight()) return 0;
    // Flushes pending drawing into the surface memory before it is read directly.
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    // Each pixel is one native-endian 32-bit word, so (x, y) lies at y rows of stride bytes plus
    // 4x bytes; stride can exceed width times 4.
    return *reinterpret_cast<const std::uint32_t*>(data + y * stride + x * 4);
}
