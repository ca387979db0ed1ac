/*
 * Reads the width and height a PNG or JPEG declares, without decoding it. imageSizeFromHeader
 * picks the format from the first bytes and reads only as far as the size fields. imageSizeRefusal
 * then judges that size against kMaxImagePixels.
 */
#include "uikit/graphics/ImageHeader.h"

#include <cstring>

namespace {

std::uint32_t bigEndian32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}
std::uint32_t bigEndian16(const std::uint8_t* p) { return std::uint32_t(p[0]) << 8 | p[1]; }

std::optional<ImagePixelSize> pngSize(const std::uint8_t* data, std::size_t size) {
    // Signature (8), then the IHDR chunk, which must come first: length, type, width, height.
    if (size < 24 || std::memcmp(data + 12, "IHDR", 4) != 0) return std::nullopt;
    return ImagePixelSize{bigEndian32(data + 16), bigEndian32(data + 20)};
}

bool isFrameHeader(std::uint8_t marker) {
    // SOF0 to SOF15, leaving out DHT (C4), JPG (C8) and DAC (CC), which share the range.
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

std::optional<ImagePixelSize> jpegSize(const std::uint8_t* data, std::size_t size) {
    std::size_t at = 2;  // after SOI
    // Walks segment by segment: 0xFF, any fill bytes, a marker, then for most markers a two-byte
    // length that counts itself. For example, an APP0 at 2 with length 16 moves at from 4 to 20.
    while (at < size) {
        if (data[at] != 0xFF) return std::nullopt;
        while (at < size && data[at] == 0xFF) ++at;  // fill bytes
        if (at >= size) return std::nullopt;
        std::uint8_t marker = data[at++];
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length
        if (marker == 0xD9 || marker == 0xDA) return std::nullopt;           // image data before any frame
        if (size - at < 2) return std::nullopt;
        std::size_t length = bigEndian16(data + at);
        // A length under 2 is shorter than the length field itself, so the header is taken as
        // broken.
        if (length < 2) return std::nullopt;
        if (isFrameHeader(marker)) {
            // Length, precision, height, width.
            if (size - at < 7) return std::nullopt;
            // at points at the length field, so precision is at +2, height at +3 and width at +5,
            // which is why 7 bytes are needed.
            return ImagePixelSize{bigEndian16(data + at + 5), bigEndian16(data + at + 3)};
        }
        if (size - at < length) return std::nullopt;
        at += length;
    }
    return std::nullopt;
}

}  // namespace

std::optional<ImagePixelSize> imageSizeFromHeader(const std::uint8_t* data, std::size_t size) {
    static const std::uint8_t pngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (!data) return std::nullopt;
    if (size >= 8 && std::memcmp(data, pngSignature, 8) == 0) return pngSize(data, size);
    if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) return jpegSize(data, size);
    return std::nullopt;
}

std::string imageSizeRefusal(ImagePixelSize size) {
    // Zero on either side is refused before pixels are counted. The count is 64-bit, so even two
    // 32-bit PNG sides cannot overflow it, and exactly kMaxImagePixels still passes.
    if (size.width == 0 || size.height == 0) return "a picture without pixels";
    if (size.pixels() <= kMaxImagePixels) return {};
    return std::to_string(size.width) + " x " + std::to_string(size.height) + " pixels, more than the " +
           std::to_string(kMaxImagePixels) + " a picture may have";
}
