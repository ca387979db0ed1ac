/*
 * Computes a separable box blur over four-byte pixels. Each row the vertical box reaches is first
 * summed horizontally with a sliding window into a scratch table, then each column of that table
 * is summed vertically with a second sliding window and divided once, with rounding. Edge pixels
 * are either clamped to the source or replaced by one background colour. The output goes to a
 * private buffer and is copied to the destination only at the end.
 */
#include "kits/accelerate/vImage.h"

#include <algorithm>
#include <vector>

namespace {

// Reads the source with the edge rule: nearest pixel, or the background colour.
struct Source {
    // Held by reference, so the source buffer must outlive this reader.
    const vImage_Buffer& buffer;
    const std::uint8_t* background;
    bool extend;
    // Returns a pointer to four bytes. Outside the source it returns the background pointer, or,
    // when extending, the clamped edge pixel: for a width of 10, x = -2 reads x = 0 and x = 12
    // reads x = 9.
    const std::uint8_t* pixel(long x, long y) const {
        long w = long(buffer.width), h = long(buffer.height);
        if (x < 0 || y < 0 || x >= w || y >= h) {
            if (!extend) return background;
            x = std::clamp(x, 0L, w - 1);
            y = std::clamp(y, 0L, h - 1);
        }
        return static_cast<const std::uint8_t*>(buffer.data) + std::size_t(y) * buffer.rowBytes + std::size_t(x) * 4;
    }
};

}  // namespace

vImage_Error vImageBoxConvolve_ARGB8888(const vImage_Buffer* src, const vImage_Buffer* dest, void*,
                                        std::size_t offsetX, std::size_t offsetY, std::uint32_t kernelHeight,
                                        std::uint32_t kernelWidth, const Pixel_8888 backgroundColor,
                                        vImage_Flags flags) {
    if (!src || !dest || !src->data || !dest->data) return kvImageNullPointerArgument;
    // An odd size gives the box a centre pixel and an equal radius on each side.
    if (kernelHeight % 2 == 0 || kernelWidth % 2 == 0) return kvImageInvalidKernelSize;
    bool extend = flags & kvImageEdgeExtend;
    bool fill = flags & kvImageBackgroundColorFill;
    // Exactly one edge rule must be set, and filling needs a colour. Setting both flags or neither
    // is rejected.
    if (extend == fill || (fill && !backgroundColor)) return kvImageInvalidEdgeStyle;
    if (offsetX > src->width) return kvImageInvalidOffset_X;
    if (offsetY > src->height) return kvImageInvalidOffset_Y;
    if (offsetX + dest->width > src->width || offsetY + dest->height > src->height)
        return kvImageRoiLargerThanInputBuffer;
    // Each row must hold at least width × 4 bytes, or the row addressing below would overlap rows.
    if (src->rowBytes < src->width * 4 || dest->rowBytes < dest->width * 4) return kvImageRoiLargerThanInputBuffer;

    // Read only when neither flag chose a colour; the check above already rejects that case.
    const std::uint8_t none[4] = {0, 0, 0, 0};
    Source in{*src, fill ? backgroundColor : none, extend};
    long w = long(dest->width), h = long(dest->height);
    long rx = kernelWidth / 2, ry = kernelHeight / 2;
    // Sums across each row's box, for the rows the vertical boxes reach; then the
    // vertical sums of those, rounded once.
    long rows = h + 2 * ry;
    std::vector<std::uint32_t> across(std::size_t(rows) * std::size_t(w) * 4);
    for (long r = 0; r < rows; ++r) {
        long y = long(offsetY) + r - ry;
        std::uint32_t sum[4] = {0, 0, 0, 0};
        // Seeds the window for output column 0, which covers source columns offsetX − rx through
        // offsetX + rx.
        for (long k = -rx; k <= rx; ++k) {
            const std::uint8_t* p = in.pixel(long(offsetX) + k, y);
            for (int c = 0; c < 4; ++c) sum[c] += p[c];
        }
        for (long x = 0; x < w; ++x) {
            std::uint32_t* out = &across[(std::size_t(r) * std::size_t(w) + std::size_t(x)) * 4];
            for (int c = 0; c < 4; ++c) out[c] = sum[c];
            const std::uint8_t* leaving = in.pixel(long(offsetX) + x - rx, y);
            const std::uint8_t* entering = in.pixel(long(offsetX) + x + rx + 1, y);
            // The byte difference may be negative; unsigned wrap-around keeps the running total
            // exact.
            for (int c = 0; c < 4; ++c) sum[c] += entering[c] - leaving[c];
        }
    }
    const std::uint32_t area = kernelWidth * kernelHeight;
    std::vector<std::uint8_t> result(dest->rowBytes * dest->height);
    for (long x = 0; x < w; ++x) {
        std::uint32_t sum[4] = {0, 0, 0, 0};
        // Seeds the vertical window for output row 0, which is table rows 0 through kernelHeight −
        // 1.
        for (long r = 0; r < long(kernelHeight); ++r)
            for (int c = 0; c < 4; ++c) sum[c] += across[(std::size_t(r) * std::size_t(w) + std::size_t(x)) * 4 + c];
        for (long y = 0; y < h; ++y) {
            std::uint8_t* out = result.data() + std::size_t(y) * dest->rowBytes + std::size_t(x) * 4;
            // Rounds to the nearest value: for a 3×3 box with area 9, a sum of 100 gives (100 + 4)
            // / 9 = 11.
            for (int c = 0; c < 4; ++c) out[c] = std::uint8_t((sum[c] + area / 2) / area);
            // Slides down one row by adding table row y + kernelHeight and dropping row y. The
            // last row skips this so the index stays inside the table.
            if (y + 1 < h)
                for (int c = 0; c < 4; ++c)
                    sum[c] += across[(std::size_t(y + kernelHeight) * std::size_t(w) + std::size_t(x)) * 4 + c] -
                              across[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4 + c];
        }
    }
    // Written at the end, so the destination may be the source.
    for (long y = 0; y < h; ++y)
        std::copy_n(result.data() + std::size_t(y) * dest->rowBytes, std::size_t(w) * 4,
                    static_cast<std::uint8_t*>(dest->data) + std::size_t(y) * dest->rowBytes);
    return kvImageNoError;
}
