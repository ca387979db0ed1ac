/*
 * Draws an opaque RGB24 image surface by copying its pixels straight into the context's image
 * target, when that gives what painting would. That needs operator OVER or SOURCE, a whole-pixel
 * translation once device scale and offset are counted, and a clip made of whole-pixel rectangles.
 * If any check fails it returns false and touches nothing, so the caller can paint normally. true
 * means handled, even when no pixel fell inside the clip.
 */
#include "uikit/graphics/OpaqueBlit.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// Whole and below 2^24 in size, so the int conversions below are exact.
bool whole(double v) { return std::floor(v) == v && std::abs(v) < (1 << 24); }

}  // namespace

bool blitOpaqueBitmap(cairo_t* cr, cairo_surface_t* opaque, int x, int y) {
    if (!opaque || cairo_surface_get_type(opaque) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_image_surface_get_format(opaque) != CAIRO_FORMAT_RGB24)
        return false;
    cairo_operator_t op = cairo_get_operator(cr);
    // With a fully opaque source, OVER and SOURCE both just replace pixels, which is what the copy
    // does.
    if (op != CAIRO_OPERATOR_OVER && op != CAIRO_OPERATOR_SOURCE) return false;
    cairo_surface_t* target = cairo_get_group_target(cr);
    if (!target || cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE) return false;
    cairo_format_t format = cairo_image_surface_get_format(target);
    if (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24) return false;

    // User space onto the target's pixels: the context's matrix, then the surface's own
    // scale and offset; only a whole-pixel translation will do.
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    double scaleX = 1, scaleY = 1, offsetX = 0, offsetY = 0;
    cairo_surface_get_device_scale(target, &scaleX, &scaleY);
    cairo_surface_get_device_offset(target, &offsetX, &offsetY);
    // xx times the device scale must be 1, for example 0.5 on a scale-2 surface, so that one user
    // unit is one target pixel.
    if (m.xy != 0 || m.yx != 0 || m.xx * scaleX != 1 || m.yy * scaleY != 1) return false;
    // A target pixel is the user coordinate plus the shift: x0 3 at scale 1 with device offset -10
    // gives -7.
    double shiftX = m.x0 * scaleX + offsetX, shiftY = m.y0 * scaleY + offsetY;
    if (!whole(shiftX) || !whole(shiftY)) return false;

    cairo_rectangle_list_t* clip = cairo_copy_clip_rectangle_list(cr);
    if (!clip) return false;
    // A clip that is not a list of rectangles comes back with a failing status and is refused.
    bool representable = clip->status == CAIRO_STATUS_SUCCESS;
    for (int i = 0; representable && i < clip->num_rectangles; ++i) {
        const cairo_rectangle_t& r = clip->rectangles[i];
        representable = whole(r.x) && whole(r.y) && whole(r.width) && whole(r.height);
    }
    if (!representable) {
        cairo_rectangle_list_destroy(clip);
        return false;
    }

    int width = cairo_image_surface_get_width(opaque), height = cairo_image_surface_get_height(opaque);
    int targetWidth = cairo_image_surface_get_width(target), targetHeight = cairo_image_surface_get_height(target);
    // cairo requires a flush before reading or writing the data directly and mark_dirty
    // afterwards.
    cairo_surface_flush(opaque);
    cairo_surface_flush(target);
    const unsigned char* from = cairo_image_surface_get_data(opaque);
    unsigned char* to = cairo_image_surface_get_data(target);
    int fromStride = cairo_image_surface_get_stride(opaque), toStride = cairo_image_surface_get_stride(target);
    bool wrote = false;
    for (int i = 0; i < clip->num_rectangles; ++i) {
        const cairo_rectangle_t& r = clip->rectangles[i];
        // The bitmap's part in this rectangle, in user space, then in the target's pixels.
        int left = std::max(x, int(r.x)), top = std::max(y, int(r.y));
        int right = std::min(x + width, int(r.x + r.width)), bottom = std::min(y + height, int(r.y + r.height));
        int dx = int(shiftX), dy = int(shiftY);
        // Kept inside the target: user u lands on pixel u + dx. For example, x 5, width 10, clip 0
        // to 12, dx -3 and target width 8 give user 5 to 11, pixels 2 to 8.
        left = std::max(left, -dx), top = std::max(top, -dy);
        right = std::min(right, targetWidth - dx), bottom = std::min(bottom, targetHeight - dy);
        if (left >= right || top >= bottom) continue;
        for (int row = top; row < bottom; ++row) {
            auto* source = reinterpret_cast<const std::uint32_t*>(from + std::size_t(row - y) * std::size_t(fromStride)) +
                           (left - x);
            auto* dest = reinterpret_cast<std::uint32_t*>(to + std::size_t(row + dy) * std::size_t(toStride)) + (left + dx);
            // Both formats use 32 bits per pixel; setting the top byte makes each copied pixel
            // fully opaque in ARGB32.
            for (int column = 0; column < right - left; ++column) dest[column] = source[column] | 0xff000000u;
        }
        wrote = true;
    }
    cairo_rectangle_list_destroy(clip);
    if (wrote) cairo_surface_mark_dirty(target);
    return true;
}
