/*
 * Finds a QR code in a fractional region of a Cairo-backed picture. It hands the picture's pixel
 * buffer, cropped to that region, to ZXing, and reports the text only when the code's bytes are
 * valid UTF-8.
 */
#include "capture/QRCodeReader.h"

// Texts as UTF-8.
#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "foundation/UnicodeText.h"
#include "uikit/graphics/UIImage.h"

QRCodeReading readQRCode(const UIImage& picture, CGRect region) {
    cairo_surface_t* surface = picture.surface();
    if (!surface) return {};
    cairo_surface_flush(surface);
    int width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
    // Region edges are scaled to pixels, rounded outwards and clamped to the image: 0.25 to 0.75
    // across a 640-wide picture gives columns 160 to 480.
    int left = std::clamp(int(std::floor(region.origin.x * width)), 0, width);
    int top = std::clamp(int(std::floor(region.origin.y * height)), 0, height);
    int right = std::clamp(int(std::ceil((region.origin.x + region.size.width) * width)), 0, width);
    int bottom = std::clamp(int(std::ceil((region.origin.y + region.size.height) * height)), 0, height);
    if (right - left < 21 || bottom - top < 21) return {};  // smaller than the smallest code

    // Cairo keeps 32-bit native words: B, G, R, X in memory on this little-endian machine.
    ZXing::ImageView image(cairo_image_surface_get_data(surface), width, height, ZXing::ImageFormat::BGRX,
                           cairo_image_surface_get_stride(surface));
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    hints.setTryHarder(true);
    auto result = ZXing::ReadBarcode(image.cropped(left, top, right - left, bottom - top), hints);
    if (!result.isValid()) return {};
    QRCodeReading reading;
    reading.found = true;
    auto& bytes = result.bytes();
    std::string raw(bytes.begin(), bytes.end());
    // A code whose bytes are not UTF-8 still counts as found, with no text.
    if (isValidUTF8(raw)) reading.text = result.text();
    return reading;
}
