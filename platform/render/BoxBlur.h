#pragma once
// Pixel passes of the backdrop blur, on 32-bit premultiplied pixels: each of the four
// bytes of a pixel is averaged on its own, so the byte order does not matter.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <cstdint>

// Each factor x factor block of the source (width x height pixels, rows `stride` bytes
// apart) becomes one pixel of `out` (ceil(width / factor) x ceil(height / factor), rows
// `outStride` bytes apart): the blocks' average. Blocks cut by the right or bottom edge
// average the pixels they hold. The factor is at most 16.
void shrinkByAverage(const std::uint8_t* source, int stride, int width, int height, int factor, std::uint8_t* out,
                     int outStride);

// A Gaussian of deviation `sigma` pixels, approached by three box passes across and three
// down, in place; beyond the edges the edge pixels repeat. Boxes are at most 257 wide
// (a deviation of up to about 70).
void gaussianByBoxes(std::uint8_t* pixels, int stride, int width, int height, double sigma);

VELMORA_PLATFORM_EXPORT_END
