#pragma once
// How large a picture is once decoded, read from its header alone (libpng, libjpeg), so
// an upload whose few kilobytes stand for gigabytes of pixels is refused before anyone
// decodes it.

#include <cstdint>
#include <optional>
#include <string>

namespace testshop {

struct PictureSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// The largest picture the shop keeps, in either direction.
inline constexpr std::uint32_t kLargestPictureSide = 4096;

// The size a PNG or JPEG header states; nothing when the header cannot be read.
std::optional<PictureSize> pictureSize(const std::string& content);

}  // namespace testshop
