#include "render/BoxBlur.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Widths of three boxes whose sum of variances is sigma squared, each odd, differing by
// at most two.
void boxWidthsForGaussian(double sigma, int (&widths)[3]) {
    constexpr int n = 3;
    double ideal = std::sqrt(12 * sigma * sigma / n + 1);
    int lower = int(std::floor(ideal));
    if (lower % 2 == 0) --lower;
    lower = std::max(lower, 1);
    int upper = lower + 2;
    double m = (12 * sigma * sigma - n * lower * lower - 4.0 * n * lower - 3.0 * n) / (-4.0 * lower - 4);
    int lowerCount = std::clamp(int(std::lround(m)), 0, n);
    for (int i = 0; i < n; ++i) widths[i] = i < lowerCount ? lower : upper;
}

// One box pass over `count` pixels `step` pixels apart: each becomes the rounded average of
// the `width` pixels centred on it, the ends repeating. `line` is scratch of count + width.
void boxPass(std::uint32_t* first, int count, int step, int width, std::vector<std::uint32_t>& line) {
    int reach = width / 2;
    line.resize(std::size_t(count + 2 * reach));
    for (int i = 0; i < reach; ++i) line[std::size_t(i)] = first[0];
    for (int i = 0; i < count; ++i) line[std::size_t(reach + i)] = first[std::size_t(i) * std::size_t(step)];
    for (int i = 0; i < reach; ++i) line[std::size_t(reach + count + i)] = first[std::size_t(count - 1) * std::size_t(step)];

    int sum[4] = {0, 0, 0, 0};
    auto add = [&](std::uint32_t p, int sign) {
        for (int c = 0; c < 4; ++c) sum[c] += sign * int((p >> (8 * c)) & 0xff);
    };
    for (int i = 0; i < width - 1; ++i) add(line[std::size_t(i)], 1);
    int half = width / 2;
    for (int i = 0; i < count; ++i) {
        add(line[std::size_t(i + width - 1)], 1);
        std::uint32_t p = 0;
        for (int c = 0; c < 4; ++c) p |= std::uint32_t((sum[c] + half) / width) << (8 * c);
        first[std::size_t(i) * std::size_t(step)] = p;
        add(line[std::size_t(i)], -1);
    }
}

}  // namespace

void shrinkByAverage(const std::uint8_t* source, int stride, int width, int height, int factor, std::uint8_t* out,
                     int outStride) {
    if (width <= 0 || height <= 0 || factor <= 0) return;
    int outWidth = (width + factor - 1) / factor, outHeight = (height + factor - 1) / factor;
    std::vector<std::uint32_t> columns(std::size_t(width) * 4);
    for (int oy = 0; oy < outHeight; ++oy) {
        int y0 = oy * factor, y1 = std::min(height, y0 + factor);
        std::fill(columns.begin(), columns.end(), 0u);
        for (int y = y0; y < y1; ++y) {
            const std::uint8_t* row = source + std::size_t(y) * std::size_t(stride);
            for (int i = 0; i < width * 4; ++i) columns[std::size_t(i)] += row[i];
        }
        auto* target = reinterpret_cast<std::uint32_t*>(out + std::size_t(oy) * std::size_t(outStride));
        for (int ox = 0; ox < outWidth; ++ox) {
            int x0 = ox * factor, x1 = std::min(width, x0 + factor);
            std::uint32_t count = std::uint32_t((x1 - x0) * (y1 - y0)), sum[4] = {0, 0, 0, 0};
            for (int x = x0; x < x1; ++x)
                for (int c = 0; c < 4; ++c) sum[c] += columns[std::size_t(x) * 4 + std::size_t(c)];
            // The bytes as they lie in memory: the same order in and out.
            std::uint8_t bytes[4];
            for (int c = 0; c < 4; ++c) bytes[c] = std::uint8_t((sum[c] + count / 2) / count);
            std::memcpy(&target[ox], bytes, 4);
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
