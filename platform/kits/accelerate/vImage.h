#pragma once
// The box convolution of an 8-bit, four-channel pixel buffer: each output pixel is the
// rounded mean of the kernel-sized box around it, per channel, the edges extended.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <cstddef>
#include <cstdint>

struct vImage_Buffer {
    void* data = nullptr;
    std::size_t height = 0;
    std::size_t width = 0;
    std::size_t rowBytes = 0;
};

using vImage_Error = std::ptrdiff_t;
using vImage_Flags = std::uint32_t;
using Pixel_8888 = std::uint8_t[4];

inline constexpr vImage_Error kvImageNoError = 0;
inline constexpr vImage_Error kvImageRoiLargerThanInputBuffer = -21766;
inline constexpr vImage_Error kvImageInvalidKernelSize = -21767;
inline constexpr vImage_Error kvImageInvalidEdgeStyle = -21768;
inline constexpr vImage_Error kvImageInvalidOffset_X = -21769;
inline constexpr vImage_Error kvImageInvalidOffset_Y = -21770;
inline constexpr vImage_Error kvImageNullPointerArgument = -21772;

inline constexpr vImage_Flags kvImageNoFlags = 0;
inline constexpr vImage_Flags kvImageCopyInPlace = 2;
inline constexpr vImage_Flags kvImageBackgroundColorFill = 4;
inline constexpr vImage_Flags kvImageEdgeExtend = 8;

// Kernel sizes must be odd. The region of the source starting at (srcOffsetToROI_X,
// srcOffsetToROI_Y) of the destination's size is convolved; pixels outside the source
// read as the nearest edge pixel (edge extend) or the background colour.
vImage_Error vImageBoxConvolve_ARGB8888(const vImage_Buffer* src, const vImage_Buffer* dest, void* tempBuffer,
                                        std::size_t srcOffsetToROI_X, std::size_t srcOffsetToROI_Y,
                                        std::uint32_t kernel_height, std::uint32_t kernel_width,
                                        const Pixel_8888 backgroundColor, vImage_Flags flags);

VELMORA_PLATFORM_EXPORT_END
