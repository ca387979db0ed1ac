#pragma once
// The bytes of a PNG whose header states a size, without its pixels: what an upload of a
// picture of that size looks like to a reader of headers.

#include <zlib.h>

#include <cstdint>
#include <string>

namespace testshop {

inline std::string pngChunk(const std::string& type, const std::string& data) {
    auto bigEndian = [](std::uint32_t value) {
        return std::string{static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
                           static_cast<char>(value)};
    };
    std::string body = type + data;
    auto crc = crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
    return bigEndian(static_cast<std::uint32_t>(data.size())) + body + bigEndian(static_cast<std::uint32_t>(crc));
}

// An 8-bit RGB PNG of the size, its image data (the IDAT chunk's) empty unless given.
inline std::string pngOfSize(std::uint32_t width, std::uint32_t height, const std::string& imageData = "") {
    auto bigEndian = [](std::uint32_t value) {
        return std::string{static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
                           static_cast<char>(value)};
    };
    std::string header = bigEndian(width) + bigEndian(height) + std::string("\x08\x02\x00\x00\x00", 5);
    return std::string("\x89PNG\r\n\x1A\n", 8) + pngChunk("IHDR", header) + pngChunk("IDAT", imageData) + pngChunk("IEND", "");
}

// A whole 1 x 1 PNG that any decoder reads, one white pixel (69 bytes).
inline std::string onePixelPng() {
    const std::string row("\x00\xff\xff\xff", 4);  // the filter byte, then the pixel
    uLongf size = compressBound(static_cast<uLong>(row.size()));
    std::string deflated(size, '\0');
    compress2(reinterpret_cast<Bytef*>(deflated.data()), &size, reinterpret_cast<const Bytef*>(row.data()),
              static_cast<uLong>(row.size()), Z_BEST_COMPRESSION);
    deflated.resize(size);
    return pngOfSize(1, 1, deflated);
}

}  // namespace testshop
