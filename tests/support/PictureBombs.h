#pragma once
// Small files that claim huge pictures: a real PNG whose few kilobytes inflate to
// width x height one-bit pixels, and a JPEG that is only a frame header claiming its
// size, enough for any reader that trusts the header.

#include <zlib.h>

#include <cstdint>
#include <string>

namespace picture_bombs {

inline void put32(std::string& out, std::uint32_t v) {
    for (int shift : {24, 16, 8, 0}) out += char((v >> shift) & 0xFF);
}

inline void chunk(std::string& out, const char* type, const std::string& data) {
    put32(out, std::uint32_t(data.size()));
    std::string typed = std::string(type, 4) + data;
    out += typed;
    put32(out, std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(typed.data()), uInt(typed.size()))));
}

// A one-bit grey PNG, all black: about width x height / 8000 bytes of file.
inline std::string png(std::uint32_t width, std::uint32_t height) {
    std::string ihdr;
    put32(ihdr, width);
    put32(ihdr, height);
    ihdr += std::string{char(1), char(0), char(0), char(0), char(0)};  // depth 1, grey
    std::string raw;
    std::size_t rowBytes = 1 + (width + 7) / 8;
    raw.assign(rowBytes * height, '\0');
    uLongf size = compressBound(uLong(raw.size()));
    std::string packed(size, '\0');
    compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
              uLong(raw.size()), 9);
    packed.resize(size);
    std::string out = "\x89PNG\r\n\x1a\n";
    chunk(out, "IHDR", ihdr);
    chunk(out, "IDAT", packed);
    chunk(out, "IEND", "");
    return out;
}

// SOI, an APP0 segment, then a baseline frame header of the given size and nothing more.
inline std::string jpegHeader(std::uint32_t width, std::uint32_t height) {
    std::string out = "\xFF\xD8";
    out += std::string("\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00", 18);
    out += std::string("\xFF\xC0\x00\x0B\x08", 5);
    out += char(height >> 8), out += char(height & 0xFF), out += char(width >> 8), out += char(width & 0xFF);
    out += std::string("\x01\x01\x11\x00", 4);
    return out;
}

}  // namespace picture_bombs
