#include "render/BoxBlur.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Widths of three boxes whose sum of variances is sigma squared, each odd, differing by
// at most two.
void boxWidthsForGaussian(double sigma, int (&widths)[3]) {
    constexpr int n = 3;
    double ideal = std::min(std::sqrt(12 * sigma * sigma / n + 1), 1e4);
    int lower = int(std::floor(ideal));
    if (lower % 2 == 0) --lower;
    lower = std::max(lower, 1);
    int upper = lower + 2;
    double m = (12 * sigma * sigma - n * lower * lower - 4.0 * n * lower - 3.0 * n) / (-4.0 * lower - 4);
    int lowerCount = std::clamp(int(std::lround(m)), 0, n);
    // Sums of a box must fit a 16-bit lane: wider boxes blur less than asked.
    for (int i = 0; i < n; ++i) widths[i] = std::min(i < lowerCount ? lower : upper, 257);
}

// A pixel's four bytes as two 32-bit words of two 16-bit lanes each (bytes 0 and 2, bytes
// 1 and 3), so that sums of up to 257 pixels add all four at once.
inline std::uint32_t evenBytes(std::uint32_t p) { return p & 0x00ff00ffu; }
inline std::uint32_t oddBytes(std::uint32_t p) { return (p >> 8) & 0x00ff00ffu; }

// The rounded quotient of each lane of two lane words, put back together as a pixel.
inline std::uint32_t pixelOfSums(std::uint32_t even, std::uint32_t odd, std::uint32_t count) {
    std::uint32_t half = count / 2;
    std::uint32_t b0 = ((even & 0xffff) + half) / count, b2 = ((even >> 16) + half) / count;
    std::uint32_t b1 = ((odd & 0xffff) + half) / count, b3 = ((odd >> 16) + half) / count;
    return b0 | (b1 << 8) | (b2 << 16) | (b3 << 24);
}

// One box pass over `count` pixels `step` pixels apart: each becomes the rounded average of
// the `width` pixels centred on it, the ends repeating. `line` is scratch of count + width.
void boxPass(std::uint32_t* first, int count, int step, int width, std::vector<std::uint32_t>& line) {
    int reach = width / 2;
    line.resize(std::size_t(count + 2 * reach));
    for (int i = 0; i < reach; ++i) line[std::size_t(i)] = first[0];
    for (int i = 0; i < count; ++i) line[std::size_t(reach + i)] = first[std::size_t(i) * std::size_t(step)];
    for (int i = 0; i < reach; ++i) line[std::size_t(reach + count + i)] = first[std::size_t(count - 1) * std::size_t(step)];

    std::uint32_t even = 0, odd = 0;
    for (int i = 0; i < width - 1; ++i) even += evenBytes(line[std::size_t(i)]), odd += oddBytes(line[std::size_t(i)]);
    for (int i = 0; i < count; ++i) {
        std::uint32_t in = line[std::size_t(i + width - 1)], out = line[std::size_t(i)];
        even += evenBytes(in), odd += oddBytes(in);
        first[std::size_t(i) * std::size_t(step)] = pixelOfSums(even, odd, std::uint32_t(width));
        even -= evenBytes(out), odd -= oddBytes(out);
    }
}

}  // namespace

void shrinkByAverage(const std::uint8_t* source, int stride, int width, int height, int factor, std::uint8_t* out,
                     int outStride) {
    // A block's sum per byte must fit a 16-bit lane.
    if (width <= 0 || height <= 0 || factor <= 0 || factor > 16) return;
    int outWidth = (width + factor - 1) / factor, outHeight = (height + factor - 1) / factor;
    std::vector<std::uint32_t> evenColumns(static_cast<std::size_t>(width)), oddColumns(static_cast<std::size_t>(width));
    for (int oy = 0; oy < outHeight; ++oy) {
        int y0 = oy * factor, y1 = std::min(height, y0 + factor);
        std::fill(evenColumns.begin(), evenColumns.end(), 0u);
        std::fill(oddColumns.begin(), oddColumns.end(), 0u);
        for (int y = y0; y < y1; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(source + std::size_t(y) * std::size_t(stride));
            for (int x = 0; x < width; ++x) {
                evenColumns[std::size_t(x)] += evenBytes(row[x]);
                oddColumns[std::size_t(x)] += oddBytes(row[x]);
            }
        }
        auto* target = reinterpret_cast<std::uint32_t*>(out + std::size_t(oy) * std::size_t(outStride));
        for (int ox = 0; ox < outWidth; ++ox) {
            int x0 = ox * factor, x1 = std::min(width, x0 + factor);
            std::uint32_t even = 0, odd = 0;
            for (int x = x0; x < x1; ++x) even += evenColumns[std::size_t(x)], odd += oddColumns[std::size_t(x)];
            target[ox] = pixelOfSums(even, odd, std::uint32_t((x1 - x0) * (y1 - y0)));
        }
    }
}

void gaussianByBoxes(std::uint8_t* pixels, int stride, int width, int height, double sigma) {
    if (width <= 0 || height <= 0 || !(sigma > 0) || stride % 4 != 0) return;
    int widths[3];
    boxWidthsForGaussian(sigma, widths);
    std::vector<std::uint32_t> line;
    int rowStep = stride / 4;
    auto* base = reinterpret_cast<std::uint32_t*>(pixels);
    for (int width3 : widths) {
        if (width3 <= 1) continue;
        for (int y = 0; y < height; ++y) boxPass(base + std::size_t(y) * std::size_t(rowStep), width, 1, width3, line);
        for (int x = 0; x < width; ++x) boxPass(base + x, height, rowStep, width3, line);
    }
}
