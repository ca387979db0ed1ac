/*
 * Box-blurs an image's cairo surface. The pixels are copied into a buffer and convolved into a
 * second buffer of the same stride. They are then copied row by row into a new ARGB32 surface with
 * every alpha byte full, which becomes the returned image. Unusable input and each failure return
 * the original image.
 */
#include "QXControls/Categories/UIImage/UIImage+Blur.h"

#include <cairo.h>

#include <cstring>
#include <vector>

#include "foundation/Log.h"
#include "kits/accelerate/vImage.h"
#include "uikit/graphics/UIImage.h"

int blurKernelSize(CGFloat blur) {
    if (!(blur >= 0 && blur <= 1)) blur = 0.5;
    int k = int(40 * blur);
    // Box convolution needs an odd kernel: 0.5 gives 20, raised to 21; 0.33 gives 13 and keeps it;
    // 0 gives 1. NaN fails the range test and counts as 0.5.
    return k % 2 == 0 ? k + 1 : k;
}

std::shared_ptr<UIImage> blurredImage(const std::shared_ptr<UIImage>& image, CGFloat blur) {
    if (!image || !image->surface()) return image;
    std::uint32_t k = std::uint32_t(blurKernelSize(blur));
    cairo_surface_t* surface = image->surface();
    // Cairo wants a flush before a surface's data is read directly and mark_dirty after it is
    // written, as done below.
    cairo_surface_flush(surface);
    int width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
    int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* pixels = cairo_image_surface_get_data(surface);
    if (!pixels || width <= 0 || height <= 0) return image;
    // Four bytes per pixel are read, whatever the image holds.
    std::vector<std::uint8_t> copy(pixels, pixels + std::size_t(stride) * std::size_t(height));
    std::vector<std::uint8_t> output(copy.size());
    vImage_Buffer in{copy.data(), std::size_t(height), std::size_t(width), std::size_t(stride)};
    vImage_Buffer out{output.data(), std::size_t(height), std::size_t(width), std::size_t(stride)};
    vImage_Error error = vImageBoxConvolve_ARGB8888(&in, &out, nullptr, 0, 0, k, k, nullptr, kvImageEdgeExtend);
    if (error != kvImageNoError) {
        NSLog("%s error: %zd", "blurredImage:", error);
        return image;
    }
    // The alpha of each pixel is ignored: an opaque image.
    cairo_surface_t* result = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(result) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(result);
        return image;
    }
    cairo_surface_flush(result);
    unsigned char* target = cairo_image_surface_get_data(result);
    int targetStride = cairo_image_surface_get_stride(result);
    for (int y = 0; y < height; ++y) {
        // The new surface may have its own stride, so rows are copied one by one, each buffer at
        // its own stride.
        auto* row = reinterpret_cast<std::uint32_t*>(target + std::size_t(y) * std::size_t(targetStride));
        std::memcpy(row, output.data() + std::size_t(y) * std::size_t(stride), std::size_t(width) * 4);
        for (int x = 0; x < width; ++x) row[x] |= 0xFF000000u;
    }
    cairo_surface_mark_dirty(result);
    auto blurred = UIImage::imageWithSurface(result, 1);
    // Only this function's reference to the surface is released.
    cairo_surface_destroy(result);
    return blurred;
}
