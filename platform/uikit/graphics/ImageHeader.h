#pragma once
// The pixel size a PNG or JPEG file says it has, read from its header alone. A file of a
// few kilobytes can unpack to hundreds of megabytes of pixels; the decoder asks here first
// and refuses such a picture before it takes any memory for it.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

struct ImagePixelSize {
    std::uint32_t width = 0, height = 0;
    std::uint64_t pixels() const { return std::uint64_t(width) * height; }
};

// The most pixels a picture may have: a 40-megapixel camera photo passes (160 MB once
// decoded), a picture bomb does not.
inline constexpr std::uint64_t kMaxImagePixels = 40'000'000;

// The size in a PNG's IHDR or a JPEG's first frame header; nothing when the bytes are
// neither or the header is cut short. Reads no further than the frame header.
std::optional<ImagePixelSize> imageSizeFromHeader(const std::uint8_t* data, std::size_t size);

// Empty when a picture of this size may be decoded; else why not, for a log line
// ("12000 x 12000 pixels, more than the 40000000 a picture may have").
std::string imageSizeRefusal(ImagePixelSize size);

VELMORA_PLATFORM_EXPORT_END
