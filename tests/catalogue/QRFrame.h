#pragma once
// Camera frames for the scanner tests: a white picture with the screen's proportions
// holding one QR code, made with zxing-cpp's writer, at a place given in screen points.

#include <ZXing/BitMatrix.h>
#include <ZXing/CharacterSet.h>
#include <ZXing/MultiFormatWriter.h>
#include <cairo.h>

#include <memory>
#include <string>

#include "uikit/CGGeometry.h"
#include "uikit/graphics/UIImage.h"

// binary: the bytes go into the code as they are, not as text.
inline std::shared_ptr<UIImage> frameWithCode(const std::string& content, CGRect where, bool binary = false) {
    constexpr int kScale = 2;
    ZXing::MultiFormatWriter writer(ZXing::BarcodeFormat::QRCode);
    writer.setMargin(0);
    writer.setEncoding(binary ? ZXing::CharacterSet::BINARY : ZXing::CharacterSet::UTF8);
    // Bytes go in one character each, which the binary encoding writes back as that byte.
    std::wstring bytes;
    for (unsigned char c : content) bytes += wchar_t(c);
    auto bits = binary ? writer.encode(bytes, 0, 0) : writer.encode(content, 0, 0);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 375 * kScale, 667 * kScale);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    double module = where.size.width * kScale / bits.width();
    for (int y = 0; y < bits.height(); ++y)
        for (int x = 0; x < bits.width(); ++x)
            if (bits.get(x, y))
                cairo_rectangle(cr, where.origin.x * kScale + x * module, where.origin.y * kScale + y * module, module, module);
    cairo_fill(cr);
    cairo_destroy(cr);
    auto image = UIImage::imageWithSurface(surface, kScale);
    cairo_surface_destroy(surface);
    return image;
}
