/*
 * Turns PNG and JPEG bytes into Cairo ARGB32 surfaces with premultiplied alpha, and turns such
 * surfaces back into PNG or JPEG bytes. decode checks the header's type and size first. It sends
 * PNG data through a fast libpng reader that writes straight into surface rows, falling back to
 * libpng's simplified reader for files that reader declines. JPEG data goes through libjpeg,
 * optionally decoded at a reduced size. The encoders undo premultiplication with straightPixels
 * before handing rows to libpng or libjpeg. Both libraries report errors by a longjmp back to a
 * setjmp in the calling function, which frees what it allocated and returns an empty result.
 */
#include "uikit/graphics/ImageCodec.h"

#include "foundation/Log.h"
#include "uikit/graphics/ImageHeader.h"

#include <cairo.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <cstdlib>
#include <algorithm>
#include <vector>

#include <jpeglib.h>

namespace {

// Packs one pixel as Cairo stores it, with alpha in the top byte and each colour scaled by a/255
// with rounding. For example, r=200 at a=128 gives (200*128+127)/255 = 100.
inline std::uint32_t premultiplied(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    auto mul = [a](std::uint8_t c) { return std::uint32_t((c * a + 127) / 255); };
    return (std::uint32_t(a) << 24) | (mul(r) << 16) | (mul(g) << 8) | mul(b);
}

// Rows of straight RGBA (4 bytes) or RGB (3 bytes) into a new surface.
cairo_surface_t* surfaceFrom(const std::uint8_t* pixels, int width, int height, int channels, std::size_t stride) {
    // On failure Cairo returns an error surface rather than null, so that surface is destroyed and
    // null is returned.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    // Cairo needs a flush before its pixel data is written directly, and mark_dirty afterwards.
    cairo_surface_flush(surface);
    unsigned char* out = cairo_image_surface_get_data(surface);
    int outStride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y) {
        // Cairo pads rows to its own alignment, so the source and the surface are each indexed by
        // their own stride.
        const std::uint8_t* in = pixels + y * stride;
        auto* row = reinterpret_cast<std::uint32_t*>(out + y * outStride);
        for (int x = 0; x < width; ++x, in += channels) {
            // RGB input counts as opaque.
            std::uint8_t a = channels == 4 ? in[3] : 255;
            // Opaque pixels, most of most pictures, need no multiplying.
            row[x] = a == 255 ? 0xff000000u | (std::uint32_t(in[0]) << 16) | (std::uint32_t(in[1]) << 8) | in[2]
                              : premultiplied(in[0], in[1], in[2], a);
        }
    }
    cairo_surface_mark_dirty(surface);
    return surface;
}

// Straight RGBA rows out of a surface.
std::vector<std::uint8_t> straightPixels(cairo_surface_t* surface, int channels) {
    // Flushes so that pending drawing reaches the pixel data before it is read. The output is
    // packed with no row padding, width * channels bytes per row.
    cairo_surface_flush(surface);
    int width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
    int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    std::vector<std::uint8_t> out(std::size_t(width) * height * channels);
    std::uint8_t* o = out.data();
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
        for (int x = 0; x < width; ++x) {
            std::uint32_t p = row[x];
            std::uint32_t a = p >> 24;
            if (a == 255) {  // opaque: the channels as they are
                *o++ = std::uint8_t(p >> 16);
                *o++ = std::uint8_t(p >> 8);
                *o++ = std::uint8_t(p);
                if (channels == 4) *o++ = 255;
                continue;
            }
            // Undoes premultiplication with rounding, capped at 255 for a channel larger than its
            // alpha; a fully transparent pixel comes out all zero. For example, c=100 at a=128
            // gives (25500+64)/128 = 199.
            auto un = [a](std::uint32_t c) { return std::uint8_t(a == 0 ? 0 : std::min<std::uint32_t>(255, (c * 255 + a / 2) / a)); };
            *o++ = un((p >> 16) & 0xff);
            *o++ = un((p >> 8) & 0xff);
            *o++ = un(p & 0xff);
            // With three channels the alpha is dropped after the colours have been divided by it.
            if (channels == 4) *o++ = std::uint8_t(a);
        }
    }
    return out;
}

// Holds the PNG bytes and a read position for libpng's callback. It borrows data, which must
// outlive the read.
struct MemoryReader {
    const Bytes& data;
    std::size_t at = 8;  // after the signature, which the caller checked
};

// Hands libpng the next length bytes. A request past the end calls png_error, which longjmps to
// the caller's setjmp and never returns here.
void readFromMemory(png_structp png, png_bytep out, png_size_t length) {
    auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
    if (length > reader->data.size() - reader->at) png_error(png, "truncated");
    std::memcpy(out, reader->data.data() + reader->at, length);
    reader->at += length;
}

// 8-bit files without a gamma of their own (nearly all): decoded straight into the
// surface's rows in its byte order, without the checksum of the compressed stream (each
// chunk's own check stays) and with one pass over the pixels for translucent ones only.
// nullptr with *other set for files the general reader below handles.
cairo_surface_t* decodeCommonPNG(const Bytes& data, bool* other) {
    *other = true;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return nullptr;
    png_infop info = png_create_info_struct(png);
    cairo_surface_t* volatile surface = nullptr;  // read again after a jump out of libpng
    std::vector<png_bytep> rows;
    MemoryReader reader{data};
    // If info could not be created, setjmp is never armed and the function returns at once.
    // Otherwise any later libpng error jumps here, frees both structs and destroys any half-filled
    // surface.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        if (surface) cairo_surface_destroy(surface);
        return nullptr;
    }
    png_set_read_fn(png, &reader, readFromMemory);
    // The reader already starts past the eight signature bytes, and libpng is told so.
    png_set_sig_bytes(png, 8);
#ifdef PNG_IGNORE_ADLER32
    // Skips only the zlib stream checksum, and only where the libpng build offers the option.
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif
    png_read_info(png, info);
    int depth = png_get_bit_depth(png, info), type = png_get_color_type(png, info);
    // 16-bit, gamma and ICC files need conversions this path does not do, so they go to the
    // general reader with *other still true.
    if (depth > 8 || png_get_valid(png, info, PNG_INFO_gAMA) || png_get_valid(png, info, PNG_INFO_iCCP)) {
        png_destroy_read_struct(&png, &info, nullptr);
        return nullptr;
    }
    *other = false;
    // Straight alpha can only come from an alpha channel or a tRNS chunk; without either, no pixel
    // needs premultiplying.
    bool alpha = (type & PNG_COLOR_MASK_ALPHA) || png_get_valid(png, info, PNG_INFO_tRNS);
    // Expansion turns palette and low-depth grey into 8-bit channels and tRNS into alpha. Grey is
    // then widened to RGB and the channels are swapped to B, G, R. Files without alpha get a 0xff
    // byte after each pixel, so every pixel is four bytes with alpha last.
    png_set_expand(png);
    if (!(type & PNG_COLOR_MASK_COLOR)) png_set_gray_to_rgb(png);
    png_set_bgr(png);
    if (!(type & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS)) png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    // Lets png_read_image run every pass of an interlaced file into the same rows.
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    int width = int(png_get_image_width(png, info)), height = int(png_get_image_height(png, info));
    // Rows are read straight into surface rows, so anything other than four bytes per pixel would
    // overrun them. Such a file goes to the error branch.
    if (png_get_rowbytes(png, info) != std::size_t(width) * 4) png_error(png, "unexpected row size");
    surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    // Errors from here on jump back with *other already false, so decodePNG gives up instead of
    // retrying.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) png_error(png, "no surface");
    cairo_surface_flush(surface);
    unsigned char* pixels = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    rows.resize(height);
    for (int y = 0; y < height; ++y) rows[y] = pixels + std::size_t(y) * stride;
    png_read_image(png, rows.data());
    // Reads the chunks after the image data, so a damaged one still fails the decode.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    // libpng gives straight alpha. Only translucent pixels are rewritten, because opaque ones
    // already match the premultiplied form.
    if (alpha) {
        for (int y = 0; y < height; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(rows[y]);
            for (int x = 0; x < width; ++x) {
                std::uint32_t p = row[x], a = p >> 24;
                if (a != 255) row[x] = premultiplied(std::uint8_t(p >> 16), std::uint8_t(p >> 8), std::uint8_t(p), std::uint8_t(a));
            }
        }
    }
    cairo_surface_mark_dirty(surface);
    return surface;
}

// Null with other false means the fast path accepted the file and then found it damaged, so there
// is no retry. Only files the fast path declined reach libpng's simplified reader, which yields
// straight 8-bit RGBA for surfaceFrom to premultiply.
cairo_surface_t* decodePNG(const Bytes& data) {
    bool other = false;
    if (cairo_surface_t* surface = decodeCommonPNG(data, &other)) return surface;
    if (!other) return nullptr;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data.data(), data.size())) return nullptr;
    image.format = PNG_FORMAT_RGBA;
    // A row stride of 0 at finish_read packs rows at PNG_IMAGE_ROW_STRIDE, the same stride passed
    // on to surfaceFrom.
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return nullptr;
    }
    return surfaceFrom(pixels.data(), image.width, image.height, 4, PNG_IMAGE_ROW_STRIDE(image));
}

// manager is the first member, so the error pointer libjpeg passes back points at the whole
// JpegError and jpegFail can reach jump.
struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// Replaces libjpeg's default error exit, which ends the process, with a jump back to the caller's
// setjmp; jpegQuiet drops warnings.
void jpegFail(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1); }
void jpegQuiet(j_common_ptr, int) {}

// Decoded straight into the surface's rows in its byte order (opaque alpha), without a
// buffer of RGB rows to copy from.
constexpr J_COLOR_SPACE kSurfaceByteOrder =
    __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? JCS_EXT_BGRA : JCS_EXT_ARGB;

// The eighths libjpeg decodes at: the fewest that keep fitWidth x fitHeight covered.
int eighthsToCover(unsigned width, unsigned height, int fitWidth, int fitHeight) {
    // Invalid targets or an empty image decode at full size (8/8). Otherwise the result is the
    // smallest m whose rounded-up output, ceil(width*m/8) by ceil(height*m/8), still reaches both
    // targets. For example, 4000x3000 fitted to 600x400 fails at m=1 (500x375) and takes m=2
    // (1000x750).
    if (fitWidth <= 0 || fitHeight <= 0 || width == 0 || height == 0) return 8;
    for (int m = 1; m < 8; ++m)
        if ((width * m + 7) / 8 >= unsigned(fitWidth) && (height * m + 7) / 8 >= unsigned(fitHeight)) return m;
    return 8;
}

cairo_surface_t* decodeJPEG(const Bytes& data, int fitWidth, int fitHeight, double* reduction) {
    jpeg_decompress_struct info;
    JpegError error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = jpegFail;
    error.manager.emit_message = jpegQuiet;
    cairo_surface_t* volatile surface = nullptr;  // read again after a jump out of libjpeg
    // Every libjpeg error, and the surface failure below, lands here. Destroying info frees
    // libjpeg's memory, and any surface made so far is destroyed.
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        if (surface) cairo_surface_destroy(surface);
        return nullptr;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data.data(), data.size());
    jpeg_read_header(&info, TRUE);
    // Set after reading the header and before starting, since jpeg_start_decompress fixes the
    // output size and format.
    info.out_color_space = kSurfaceByteOrder;
    info.scale_num = eighthsToCover(info.image_width, info.image_height, fitWidth, fitHeight);
    info.scale_denom = 8;
    // How many times smaller each side comes out: 8/2 = 4 in the example above.
    if (reduction) *reduction = 8.0 / info.scale_num;
    jpeg_start_decompress(&info);
    // output_width and output_height are the scaled size, known only once decompression has
    // started.
    surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(info.output_width), int(info.output_height));
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) std::longjmp(error.jump, 1);
    cairo_surface_flush(surface);
    unsigned char* pixels = cairo_image_surface_get_data(surface);
    std::size_t stride = std::size_t(cairo_image_surface_get_stride(surface));
    while (info.output_scanline < info.output_height) {
        // One scanline per call, written straight into the surface row for the current line.
        JSAMPROW row = pixels + info.output_scanline * stride;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    cairo_surface_mark_dirty(surface);
    return surface;
}

}  // namespace

namespace ImageCodec {

cairo_surface_t* decode(const Bytes& data, std::string* why, int fitWidth, int fitHeight, double* reduction) {
    // PNG decoding and refusals leave it at 1.
    if (reduction) *reduction = 1;
    auto size = imageSizeFromHeader(data.data(), data.size());
    // The header is checked for type and size before any decoder runs; an unrecognised header and
    // a refused size both stop here.
    std::string refusal = size ? imageSizeRefusal(*size) : "not a PNG or JPEG picture";
    if (!refusal.empty()) {
        if (why) *why = refusal;
        else if (size) NSLog("pictures: refused one of %s", refusal.c_str());
        return nullptr;
    }
    // The header check passed, so the data is PNG or JPEG, and a first byte of 0x89, which opens
    // the PNG signature, picks PNG. The fit sizes apply only to JPEG.
    cairo_surface_t* surface = data[0] == 0x89 ? decodePNG(data) : decodeJPEG(data, fitWidth, fitHeight, reduction);
    if (!surface && why) *why = "a damaged PNG or JPEG picture";
    return surface;
}

Bytes encodePNG(cairo_surface_t* surface, bool fast) {
    // Returns empty Bytes for a null or empty surface, and also below when the write fails.
    if (!surface || cairo_image_surface_get_width(surface) <= 0 || cairo_image_surface_get_height(surface) <= 0) return {};
    // libpng expects straight alpha, so the premultiplied surface is converted first.
    std::vector<std::uint8_t> pixels = straightPixels(surface, 4);
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = cairo_image_surface_get_width(surface);
    image.height = cairo_image_surface_get_height(surface);
    image.format = PNG_FORMAT_RGBA;
    // The fast flag trades compression ratio for speed.
    if (fast) image.flags |= PNG_IMAGE_FLAG_FAST;
    // Compressed once, into a buffer of the largest size it can take; only the pages the
    // compressed bytes reach are ever touched.
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
    std::unique_ptr<std::uint8_t[]> buffer(new std::uint8_t[size]);
    // On success, size is lowered from the bound to the number of bytes actually written, and only
    // those are copied out.
    if (!png_image_write_to_memory(&image, buffer.get(), &size, 0, pixels.data(), 0, nullptr)) return {};
    return Bytes(buffer.get(), buffer.get() + size);
}

Bytes encodeJPEG(cairo_surface_t* surface, int quality) {
    if (!surface || cairo_image_surface_get_width(surface) <= 0 || cairo_image_surface_get_height(surface) <= 0) return {};
    // JPEG has no alpha. Translucent pixels are un-premultiplied and their alpha is dropped, with
    // no background composited in.
    std::vector<std::uint8_t> pixels = straightPixels(surface, 3);
    int width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
    jpeg_compress_struct info;
    JpegError error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = jpegFail;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    if (setjmp(error.jump)) {
        jpeg_destroy_compress(&info);
        std::free(buffer);
        return {};
    }
    jpeg_create_compress(&info);
    // libjpeg allocates and grows buffer itself with malloc, which is why it is released with
    // std::free on both the success path and the error path.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = width;
    info.image_height = height;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    // Quality is clamped to libjpeg's 1..100; TRUE keeps the quantisation values within baseline
    // limits.
    jpeg_set_quality(&info, std::clamp(quality, 1, 100), TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // The packed rows are width*3 bytes each, with no padding.
        JSAMPROW row = pixels.data() + std::size_t(info.next_scanline) * width * 3;
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    Bytes out(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return out;
}

}  // namespace ImageCodec
