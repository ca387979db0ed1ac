// SVG pictures' pixels kept between starts: a picture seen before is drawn without
// librsvg, a changed file or another size or tint misses, and a damaged cache file is
// drawn again and replaced.

#include <gtest/gtest.h>

#include <cairo.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "uikit/graphics/UIColor.h"
#include "uikit/graphics/UIGraphics.h"
#include "uikit/graphics/UIImage.h"
#include "uikit/graphics/VectorPicture.h"
#include "uikit/graphics/VectorPictureCache.h"

namespace fs = std::filesystem;

namespace {

// A blue bar from x = 4 to 5 and a red square in the corner of a 10 x 10 picture.
const char* const kKeptBar = R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10">
  <rect x="4" y="0" width="1" height="10" fill="#0000ff"/><rect x="0" y="0" width="2" height="2" fill="#ff0000"/></svg>)";

// Each test starts with no kept pictures and its own source folder holding the bar picture;
// reading VectorPicture::librsvgUses before and after a draw tells a fresh draw from one served by
// kept pixels.
class VectorPictureCacheTest : public testing::Test {
protected:
    void SetUp() override {
        // The kept folder is emptied first, so no raster from an earlier test or run can turn the
        // first draw into a hit.
        fs::remove_all(VectorPictureCache::folder());
        // The process id in the name keeps concurrent test processes from writing the same
        // bar.svg.
        folder = fs::temp_directory_path() / ("velmora-kept-pictures-" + std::to_string(::getpid()));
        fs::create_directories(folder);
        writePicture(kKeptBar);
    }
    void TearDown() override { fs::remove_all(folder); }

    // Writing over bar.svg is how a test changes the picture between starts.
    void writePicture(const std::string& svg) { std::ofstream(folder / "bar.svg") << svg; }

    // The picture as a new start reads it: from its file, drawn size x size points at the scale.
    std::vector<std::uint32_t> drawPicture(CGFloat size = 10, CGFloat scale = 2,
                                           std::shared_ptr<UIColor> tint = nullptr) const {
        // A new UIImage is loaded from the path on each call, as a new start would load it.
        auto image = UIImage::imageWithContentsOfFile((folder / "bar.svg").string());
        EXPECT_TRUE(image && image->isVector());
        if (!image) return {};
        if (tint) image = image->imageWithTintColor(tint);
        // At scale 2 a 10-point picture is 20 x 20 pixels, so the default call returns 400 pixels.
        UIGraphicsBeginImageContextWithOptions({size, size}, false, scale);
        image->drawInRect({{0, 0}, {size, size}});
        auto drawn = UIGraphicsGetImageFromCurrentImageContext();
        UIGraphicsEndImageContext();
        // What this start kept is on disk before the next one reads it.
        VectorPictureCache::finishWrites();
        cairo_surface_t* surface = drawn->surface();
        // Pending drawing is flushed before the surface's raw data is read.
        cairo_surface_flush(surface);
        std::vector<std::uint32_t> pixels;
        // Rows are copied one at a time because a row's stride can be wider than pixelWidth words;
        // each pixel is one 32-bit word with alpha in the top byte, so opaque red reads
        // 0xffff0000.
        for (int y = 0; y < drawn->pixelHeight(); ++y) {
            auto* row = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(surface) +
                                                               y * cairo_image_surface_get_stride(surface));
            pixels.insert(pixels.end(), row, row + drawn->pixelWidth());
        }
        return pixels;
    }

    static std::vector<fs::path> keptFiles(const std::string& extension) {
        std::vector<fs::path> found;
        std::error_code error;
        // The error_code form yields no entries, instead of throwing, when the folder is missing
        // or is not a directory.
        for (auto& entry : fs::directory_iterator(VectorPictureCache::folder(), error))
            if (entry.path().extension() == extension) found.push_back(entry.path());
        return found;
    }

    fs::path folder;
};

TEST_F(VectorPictureCacheTest, APictureSeenAtAnEarlierStartIsDrawnFromItsKeptPixels) {
    int before = VectorPicture::librsvgUses();
    auto first = drawPicture();
    EXPECT_GT(VectorPicture::librsvgUses(), before);
    EXPECT_EQ(keptFiles(".size").size(), 1u);
    EXPECT_EQ(keptFiles(".argb").size(), 1u);
    ASSERT_EQ(first.size(), 400u);
    EXPECT_EQ(first[0], 0xffff0000u);         // the red corner
    // Row 5 of a 20-pixel-wide raster: the bar's 4 to 5 points become pixels 8 and 9 at scale 2,
    // so index 109 is blue and pixel 12 of that row is clear.
    EXPECT_EQ(first[5 * 20 + 9], 0xff0000ffu);  // the bar
    EXPECT_EQ(first[5 * 20 + 12], 0u);

    before = VectorPicture::librsvgUses();
    // Same file, size, scale and no tint: the kept raster is read and librsvg is not used.
    EXPECT_EQ(drawPicture(), first);
    EXPECT_EQ(VectorPicture::librsvgUses(), before) << "parsed or drawn again";

    // Tinted, it is kept as a raster of its own.
    auto green = UIColor::colorWithRed(0, 1, 0, 1);
    auto tinted = drawPicture(10, 2, green);
    // The green tint turns the opaque bar pixel green.
    EXPECT_EQ(tinted[5 * 20 + 9], 0xff00ff00u);
    before = VectorPicture::librsvgUses();
    EXPECT_EQ(drawPicture(10, 2, green), tinted);
    EXPECT_EQ(VectorPicture::librsvgUses(), before);
}

TEST_F(VectorPictureCacheTest, AChangedPictureOrAnotherSizeOrTintMisses) {
    // Keeps the untinted 10-point picture at scale 2, which each case below differs from.
    auto kept = drawPicture();
    struct Case {
        const char* what;
        std::function<std::vector<std::uint32_t>()> draw;
        std::uint32_t expectedAtBar;  // the pixel row 5 shows at the bar's first pixel, which doubles with size
        int barX, width;
    } cases[] = {
        {"changed file",
         [&] {
             writePicture(R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10">
  <rect x="4" y="0" width="1" height="10" fill="#00ff00"/></svg>)");
             return drawPicture();
         },
         0xff00ff00u, 8, 20},
        {"larger", [&] { writePicture(kKeptBar); return drawPicture(20, 2); }, 0xff0000ffu, 16, 40},
        {"other scale", [&] { return drawPicture(10, 3); }, 0xff0000ffu, 12, 30},
        {"tinted", [&] { return drawPicture(10, 2, UIColor::redColor()); }, 0xffff0000u, 8, 20},
    };
    // Cases run in order against one source file: the changed file stays changed until larger
    // writes the bar back, and other scale and tinted then draw that bar. barX is 4 points times
    // size / 10 times scale, e.g. 4 x 2 x 2 = 16 for larger and 4 x 3 = 12 for other scale.
    for (auto& c : cases) {
        int before = VectorPicture::librsvgUses();
        auto pixels = c.draw();
        EXPECT_GT(VectorPicture::librsvgUses(), before) << c.what << " was not drawn afresh";
        ASSERT_EQ(pixels.size(), std::size_t(c.width * c.width)) << c.what;
        // The checked pixel is row width / 2 at barX, e.g. 20 x 10 + 8 = 208 for a 20-pixel
        // raster.
        EXPECT_EQ(pixels[std::size_t(c.width * (c.width / 2) + c.barX)], c.expectedAtBar) << c.what;
    }
}

TEST_F(VectorPictureCacheTest, ADamagedKeptFileIsDrawnAgainAndReplaced) {
    // The untouched picture's pixels, which every redraw in the loop must equal.
    auto reference = drawPicture();
    // Opening for both reading and writing leaves the rest of the file as it was, so only the
    // given bytes change in place.
    auto overwrite = [](const fs::path& path, std::size_t at, const std::string& bytes) {
        std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(std::streamoff(at));
        file.write(bytes.data(), std::streamsize(bytes.size()));
    };
    struct Case {
        const char* what;
        std::function<void()> damage;
    } cases[] = {
        {"empty raster", [&] { fs::resize_file(keptFiles(".argb").at(0), 0); }},
        {"short raster", [&] { fs::resize_file(keptFiles(".argb").at(0), fs::file_size(keptFiles(".argb").at(0)) - 7); }},
        {"raster of another format", [&] { overwrite(keptFiles(".argb").at(0), 0, "PNG\r\n\x1a\n!"); }},
        {"raster with a changed pixel", [&] { overwrite(keptFiles(".argb").at(0), 100, "\x7f"); }},
        {"raster header of another size", [&] { overwrite(keptFiles(".argb").at(0), 8, "\x09"); }},
        {"folder in a raster's place",
         [&] {
             // The raster's path becomes a directory with a child in it, so it is neither a file
             // nor an empty directory.
             auto path = keptFiles(".argb").at(0);
             fs::remove(path);
             fs::create_directories(path / "inside");
         }},
        {"size of garbage", [&] { overwrite(keptFiles(".size").at(0), 8, "\xff\xff\xff\xff\xff\xff\xff\xff"); }},
        {"short size", [&] { fs::resize_file(keptFiles(".size").at(0), 3); }},
        {"file in the folder's place",
         [&] {
             // The folder of kept pictures is replaced by a regular file at the same path.
             fs::remove_all(VectorPictureCache::folder());
             std::ofstream(VectorPictureCache::folder()) << "not a folder";
         }},
    };
    for (auto& c : cases) {
        // Each case starts from an empty cache and one fresh draw, so exactly one .size and .argb
        // pair exists for the damage to hit.
        fs::remove_all(VectorPictureCache::folder());
        drawPicture();
        c.damage();
        // Whatever is written to stderr while the damaged entry is read is captured here and
        // dropped below, keeping it out of the test log.
        testing::internal::CaptureStderr();
        int before = VectorPicture::librsvgUses();
        EXPECT_EQ(drawPicture(), reference) << c.what;
        // A fresh draw shows the damaged entry was turned down rather than drawn from.
        EXPECT_GT(VectorPicture::librsvgUses(), before) << c.what << ": the damaged file was used";
        testing::internal::GetCapturedStderr();
        // Replaced by a good one: the next start draws nothing.
        before = VectorPicture::librsvgUses();
        EXPECT_EQ(drawPicture(), reference) << c.what;
        EXPECT_EQ(VectorPicture::librsvgUses(), before) << c.what << ": not replaced";
    }
}

}  // namespace
