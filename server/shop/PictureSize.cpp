/*
 * Reads the width and height a PNG or JPEG header states, without decoding any pixels. pictureSize
 * chooses the reader from the kind pictureExtension reports and refuses a size with a zero side.
 */
#include "PictureSize.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

#include "UploadNames.h"

namespace testshop {

namespace {

std::optional<PictureSize> pngSize(const std::string& content) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    // The simplified libpng API reads only the header here; a false return means the bytes are not
    // a PNG it can parse.
    if (!png_image_begin_read_from_memory(&image, content.data(), content.size())) return std::nullopt;
    PictureSize size{image.width, image.height};
    png_image_free(&image);
    return size;
}

struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// libjpeg's stock error handler ends the process, so errors jump back to the setjmp in jpegSize
// instead.
[[noreturn]] void jpegFail(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1); }
void jpegQuiet(j_common_ptr, int) {}

std::optional<PictureSize> jpegSize(const std::string& content) {
    jpeg_decompress_struct info{};
    JpegError error{};
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = jpegFail;
    error.manager.emit_message = jpegQuiet;
    // This is reached a second time through jpegFail when the header was unreadable: the
    // decompressor is torn down and nothing is returned.
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        return std::nullopt;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(content.data()), content.size());
    jpeg_read_header(&info, TRUE);
    PictureSize size{info.image_width, info.image_height};
    jpeg_destroy_decompress(&info);
    return size;
}

}  // namespace

std::optional<PictureSize> pictureSize(const std::string& content) {
    const char* kind = pictureExtension(content);
    if (!kind) return std::nullopt;
    auto size = std::string(kind) == ".png" ? pngSize(content) : jpegSize(content);
    if (size && (size->width == 0 || size->height == 0)) return std::nullopt;
    return size;
}

}  // namespace testshop
