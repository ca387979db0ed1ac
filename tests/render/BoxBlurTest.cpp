// The pixel passes of the frosted bars: block averages and a Gaussian from box passes, on
// all four bytes of a pixel at once.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "render/BoxBlur.h"

namespace {

std::uint8_t* bytes(std::vector<std::uint32_t>& pixels) { return reinterpret_cast<std::uint8_t*>(pixels.data()); }

TEST(BoxBlurTest, BlocksAverageEachByteAndEdgeBlocksAverageWhatTheyHold) {
    // 5 x 3 pixels in blocks of 2: the last column and the last row are blocks cut short.
    const int width = 5, height = 3;
    std::vector<std::uint32_t> source(width * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            source[y * width + x] = std::uint32_t(x * 50) | std::uint32_t(y * 100) << 8 | 0xff0000u | 0xffu << 24;
    source[0] = 0xffffffffu;  // the first block: three of (0, 0, ff, ff) and one white
    std::vector<std::uint32_t> out(3 * 2, 0);
    shrinkByAverage(bytes(source), width * 4, width, height, 2, bytes(out), 3 * 4);

    auto byte = [&](int x, int y, int b) { return int((out[y * 3 + x] >> (8 * b)) & 0xff); };
    EXPECT_EQ(byte(0, 0, 0), (255 + 0 + 50 + 50 + 2) / 4);
    EXPECT_EQ(byte(0, 0, 1), (255 + 0 + 100 + 100 + 2) / 4);
    EXPECT_EQ(byte(0, 0, 2), 255);
    EXPECT_EQ(byte(0, 0, 3), 255);
    EXPECT_EQ(byte(2, 0, 0), 200) << "the last column alone";
    EXPECT_EQ(byte(1, 1, 1), 200) << "the last row alone";
    EXPECT_EQ(byte(2, 1, 0), 200);
    EXPECT_EQ(byte(2, 1, 1), 200) << "the corner pixel alone";
}

TEST(BoxBlurTest, GaussianKeepsEvenColourAndSpreadsALineByTheDeviation) {
    const int width = 101, height = 101;
    for (double sigma : {1.0, 3.3, 8.0}) {
        SCOPED_TRACE(sigma);
        std::vector<std::uint32_t> even(width * height, 0x80c040ffu);
        gaussianByBoxes(bytes(even), width * 4, width, height, sigma);
        for (std::uint32_t p : even) ASSERT_EQ(p, 0x80c040ffu) << "an even colour stays as it is, edges included";

        // A bright upright line through a dark field: every byte of it spreads alike
        // sideways, as far as the deviation asked for, and nothing is lost beyond rounding.
        std::vector<std::uint32_t> line(width * height, 0);
        for (int y = 0; y < height; ++y) line[y * width + 50] = 0xffffffffu;
        gaussianByBoxes(bytes(line), width * 4, width, height, sigma);
        for (int b = 0; b < 4; ++b) {
            double total = 0, spread = 0;
            for (int x = 0; x < width; ++x) {
                double v = (line[50 * width + x] >> (8 * b)) & 0xff;
                total += v;
                spread += v * (x - 50) * (x - 50);
            }
            EXPECT_NEAR(total, 255, 255 * 0.05) << "byte " << b;
            EXPECT_NEAR(std::sqrt(spread / total), sigma, sigma * 0.2) << "byte " << b;
        }
    }
}

}  // namespace
