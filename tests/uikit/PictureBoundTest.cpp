// Pictures are sized from their header before they are decoded: a small file that claims
// more pixels than a picture may have is refused without taking memory for it, and a
// header that is cut short or lies about its segments is no picture.

#include <gtest/gtest.h>

#include <cairo.h>

#include <string>
#include <vector>

#include "../support/PictureBombs.h"
#include "foundation/Log.h"
#include "uikit/graphics/ImageCodec.h"
#include "uikit/graphics/ImageHeader.h"

namespace {

std::string encoded(int width, int height, bool jpeg) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    Bytes bytes = jpeg ? ImageCodec::encodeJPEG(surface, 80) : ImageCodec::encodePNG(surface);
    cairo_surface_destroy(surface);
    return std::string(bytes.begin(), bytes.end());
}

Bytes asBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

TEST(PictureBound, HeadersGiveTheSizeAndTooManyPixelsAreRefused) {
    std::string jpeg = picture_bombs::jpegHeader(20000, 20000);
    std::string segmentTooLong = jpeg;
    segmentTooLong[5] = '\x7F';  // the APP0 segment claims to run past the end
    struct Case {
        const char* name;
        std::string bytes;
        std::optional<ImagePixelSize> size;
        const char* why;  // what the refusal says; nullptr: decoded
    } cases[] = {
        {"PNG", encoded(40, 30, false), ImagePixelSize{40, 30}, nullptr},
        {"JPEG", encoded(41, 29, true), ImagePixelSize{41, 29}, nullptr},
        {"PNG bomb", picture_bombs::png(8000, 8000), ImagePixelSize{8000, 8000}, "8000 x 8000 pixels, more than"},
        {"JPEG bomb", jpeg, ImagePixelSize{20000, 20000}, "20000 x 20000 pixels"},
        // A header alone within the bound is read on, and found to hold no picture.
        {"at the bound", picture_bombs::jpegHeader(8000, 5000), ImagePixelSize{8000, 5000}, "damaged"},
        {"one row past it", picture_bombs::jpegHeader(8000, 5001), ImagePixelSize{8000, 5001}, "8000 x 5001 pixels"},
        {"no pixels", picture_bombs::jpegHeader(0, 100), ImagePixelSize{0, 100}, "without pixels"},
        {"PNG cut in its header", picture_bombs::png(10, 10).substr(0, 20), std::nullopt, "not a PNG or JPEG"},
        {"JPEG cut in its frame header", jpeg.substr(0, jpeg.size() - 6), std::nullopt, "not a PNG or JPEG"},
        {"JPEG segment past the end", segmentTooLong, std::nullopt, "not a PNG or JPEG"},
        {"JPEG image data before a frame", std::string("\xFF\xD8\xFF\xDA\x00\x02", 6), std::nullopt, "not a PNG or JPEG"},
        {"JPEG without markers", std::string("\xFF\xD8\xFF\x00\x01\x02", 6), std::nullopt, "not a PNG or JPEG"},
        {"text", "not a picture", std::nullopt, "not a PNG or JPEG"},
        {"empty", "", std::nullopt, "not a PNG or JPEG"},
    };
    std::vector<std::string> lines;
    setLogSink([&](const std::string& line) { lines.push_back(line); });
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto size = imageSizeFromHeader(reinterpret_cast<const std::uint8_t*>(c.bytes.data()), c.bytes.size());
        ASSERT_EQ(size.has_value(), c.size.has_value());
        if (size) {
            EXPECT_EQ(size->width, c.size->width);
            EXPECT_EQ(size->height, c.size->height);
        }
        std::string why;
        cairo_surface_t* surface = ImageCodec::decode(asBytes(c.bytes), &why);
        EXPECT_EQ(surface == nullptr, c.why != nullptr);
        if (c.why) {
            EXPECT_NE(why.find(c.why), std::string::npos) << why;
        }
        if (surface) cairo_surface_destroy(surface);
    }
    EXPECT_TRUE(lines.empty());  // each caller that asked why logs for itself

    // Asked without a reason, the decoder says it itself, once, with the size.
    ImageCodec::decode(asBytes(picture_bombs::png(8000, 8000)));
    setLogSink({});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("8000 x 8000 pixels"), std::string::npos) << lines[0];
}

}  // namespace
