/*
 * Keeps two kinds of file in one cache folder: a 32-byte record holding a picture's size, and a
 * raster file made of a 32-byte header followed by tightly packed ARGB32 rows. Reads run on the
 * caller's thread. They check length, kind, dimensions, tint and a CRC-32 before trusting the
 * bytes, and any mismatch deletes the file. Stores build the whole file in memory on the caller's
 * thread and hand it to a write queue, which writes a temporary file and renames it over the final
 * name.
 */
#include "uikit/graphics/VectorPictureCache.h"

#include <cairo.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <glib.h>
#include <libdeflate.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "foundation/DispatchQueue.h"
#include "foundation/Log.h"
#include "foundation/Sandbox.h"

namespace VectorPictureCache {
namespace {

namespace fs = std::filesystem;

// Both kinds of file start with their kind and format; a format change misses old files.
constexpr char kRasterMagic[8] = {'V', 'L', 'V', 'P', 'R', 'A', 'S', '1'};
constexpr char kSizeMagic[8] = {'V', 'L', 'V', 'P', 'S', 'I', 'Z', '1'};
// Larger rasters are neither read from disk nor stored here.
constexpr int kMaxCachedSide = 4096;

// Eight bytes of kind, four 32-bit fields and a 64-bit checksum make 32 bytes with no padding. The
// header is written and read as raw memory, so the file uses this machine's byte order.
struct RasterHeader {
    char magic[8];
    std::uint32_t width, height, tint, reserved;
    std::uint64_t checksum;  // CRC-32 of the pixels
};

// Also 32 bytes: kind, two doubles and the checksum, read and written as raw memory.
struct SizeRecord {
    char magic[8];
    double width, height;
    std::uint64_t checksum;  // CRC-32 of width and height
};

// The CRC is 32 bits wide, so the upper half of the 64-bit checksum fields is always zero.
std::uint64_t checksumOf(const void* bytes, std::size_t length) { return libdeflate_crc32(0, bytes, length); }

std::string rasterPath(const std::string& key, int width, int height, std::uint32_t tint) {
    char name[64];
    // For width 48, height 48 and tint 0xFF000001 the suffix is "-48x48-ff000001.argb", so each
    // size and tint of a picture gets a file of its own.
    std::snprintf(name, sizeof name, "-%dx%d-%08x.argb", width, height, tint);
    return folder() + "/" + key + name;
}

std::string sizePath(const std::string& key) { return folder() + "/" + key + ".size"; }

// Reads exactly length bytes; false on a short or failed read.
bool readFully(int fd, void* into, std::size_t length) {
    // A read interrupted by a signal is retried. End of file (a read of 0) before length bytes
    // arrive counts as failure.
    auto* at = static_cast<char*>(into);
    while (length > 0) {
        ssize_t got = ::read(fd, at, length);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        at += got;
        length -= std::size_t(got);
    }
    return true;
}

// Mirrors readFully: it retries on EINTR and fails on an error or on a write of nothing.
bool writeFully(int fd, const void* from, std::size_t length) {
    auto* at = static_cast<const char*>(from);
    while (length > 0) {
        ssize_t put = ::write(fd, at, length);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        at += put;
        length -= std::size_t(put);
    }
    return true;
}

// An unreadable file goes, so that the next store writes a good one.
void discard(const std::string& path, const char* why) {
    NSLog("UIImage: the cached picture %s is %s; it is drawn again", path.c_str(), why);
    std::error_code error;
    // remove_all also clears a folder standing where a file is expected. Its error is ignored, so
    // a file that cannot be removed simply misses again next time.
    fs::remove_all(path, error);
}

// The file's bytes land in a temporary file first, so a reader never sees half of one.
void writeAtomically(const std::string& dir, const std::string& path, const std::string& head,
                     const std::vector<unsigned char>& body) {
    std::error_code error;
    // The folder is checked on every write, so a cache folder deleted while the app runs is made
    // again.
    if (!fs::is_directory(dir, error)) {
        if (fs::exists(dir, error)) fs::remove_all(dir, error);  // a file in the folder's place
        fs::create_directories(dir, error);
        if (error) return;
    }
    // The process id keeps two processes that write the same path from sharing one temporary file.
    std::string temporary = path + ".tmp" + std::to_string(::getpid());
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return;
    bool written = writeFully(fd, head.data(), head.size()) && (body.empty() || writeFully(fd, body.data(), body.size()));
    // close is checked too, since a write error can first show up there; the descriptor is closed
    // in either case.
    written = (::close(fd) == 0) && written;
    // rename swaps in the new file in one step, so readers see either the old file or the new one
    // whole. On any failure the temporary is removed and the old file stays.
    if (!written || ::rename(temporary.c_str(), path.c_str()) != 0) ::unlink(temporary.c_str());
}

// Files are written on a queue of their own, off the thread that draws; an exit first
// writes what was asked for, so a short run still leaves its files for the next.
DispatchQueue& writeQueue() {
    // A function-local static, so the queue is made on the first store or the first finishWrites()
    // and is reused after that.
    static DispatchQueue& queue =
        DispatchQueue::make("com.velmora.vectorpictures", DispatchQueue::AtExit::FinishWaiting);
    return queue;
}

void writeLater(const std::string& path, std::string head, std::vector<unsigned char> body) {
    // The folder and path are worked out on the caller's thread. The block owns the header and
    // pixels moved into it, so the caller keeps no buffer alive.
    writeQueue().async([dir = folder(), path, head = std::move(head), body = std::move(body)] {
        writeAtomically(dir, path, head, body);
    });
}

// Opens a cache file for reading; -1 when there is none. A folder in its place is discarded.
int openCached(const std::string& path, struct stat& info) {
    // The check uses fstat on the open descriptor, so it tests the file actually opened. Opening a
    // folder read-only can succeed, which is why a folder is caught here.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        discard(path, "not a file");
        return -1;
    }
    return fd;
}

}  // namespace

std::string folder() { return Sandbox::cachesDirectory() + "/com.velmora.vectorpictures"; }

// GLib's digest: already loaded, and without the set-up OpenSSL's first digest costs.
std::string keyOf(const Bytes& svg) {
    // The key is the digest written as hex text, so it works as part of a file name as it is.
    gchar* digest = g_compute_checksum_for_data(G_CHECKSUM_MD5, svg.data(), svg.size());
    std::string key = digest ? digest : "";
    g_free(digest);
    return key;
}

std::optional<CGSize> size(const std::string& key) {
    std::string path = sizePath(key);
    struct stat info{};
    int fd = openCached(path, info);
    if (fd < 0) return std::nullopt;
    SizeRecord record{};
    // The file must be exactly 32 bytes long. A longer or shorter file is not read at all and is
    // discarded below.
    bool read = info.st_size == off_t(sizeof record) && readFully(fd, &record, sizeof record);
    ::close(fd);
    // The checksum covers width and height, which lie next to each other in the record. A
    // non-finite or non-positive size is rejected even when the checksum matches.
    bool good = read && std::memcmp(record.magic, kSizeMagic, sizeof kSizeMagic) == 0 &&
                record.checksum == checksumOf(&record.width, sizeof record.width + sizeof record.height) &&
                std::isfinite(record.width) && std::isfinite(record.height) && record.width > 0 && record.height > 0;
    if (!good) {
        discard(path, "unreadable");
        return std::nullopt;
    }
    return CGSize{record.width, record.height};
}

void storeSize(const std::string& key, CGSize size) {
    SizeRecord record{};
    std::memcpy(record.magic, kSizeMagic, sizeof kSizeMagic);
    record.width = size.width;
    record.height = size.height;
    record.checksum = checksumOf(&record.width, sizeof record.width + sizeof record.height);
    // There is no body; the whole record goes in the header string.
    writeLater(sizePath(key), std::string(reinterpret_cast<const char*>(&record), sizeof record), {});
}

cairo_surface_t* raster(const std::string& key, int width, int height, std::uint32_t tint) {
    // Above 4096 pixels a side the disk is never consulted, so such rasters are always drawn.
    if (width <= 0 || height <= 0 || width > kMaxCachedSide || height > kMaxCachedSide) return nullptr;
    std::string path = rasterPath(key, width, height, tint);
    struct stat info{};
    int fd = openCached(path, info);
    if (fd < 0) return nullptr;
    std::size_t rowBytes = std::size_t(width) * 4, pixelBytes = rowBytes * std::size_t(height);
    RasterHeader header{};
    // The file length is checked before any read. For 48 x 48 pixels it must be 32 + 9216 = 9248
    // bytes. The header must then name this same width, height and tint.
    bool good = info.st_size == off_t(sizeof header + pixelBytes) && readFully(fd, &header, sizeof header) &&
                std::memcmp(header.magic, kRasterMagic, sizeof kRasterMagic) == 0 &&
                header.width == std::uint32_t(width) && header.height == std::uint32_t(height) && header.tint == tint;
    // Read straight into the surface's own buffer: no zeroing of memory about to be filled.
    auto* pixels = good ? static_cast<unsigned char*>(std::malloc(pixelBytes)) : nullptr;
    // The buffer is allocated only when the header passed. The checksum is computed over the bytes
    // actually read.
    good = pixels && readFully(fd, pixels, pixelBytes) && header.checksum == checksumOf(pixels, pixelBytes);
    ::close(fd);
    cairo_surface_t* surface = nullptr;
    if (good) {
        // The stride is width x 4, which matches how storeRaster packs the rows.
        surface = cairo_image_surface_create_for_data(pixels, CAIRO_FORMAT_ARGB32, width, height, int(rowBytes));
        // The user data hands the buffer to the surface, so destroying the surface frees it with
        // std::free.
        static cairo_user_data_key_t ownsPixels;
        good = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS &&
               cairo_surface_set_user_data(surface, &ownsPixels, pixels, std::free) == CAIRO_STATUS_SUCCESS;
        // If attaching the buffer failed, the surface does not own it. The surface is destroyed
        // here and the buffer is freed once, below.
        if (!good) cairo_surface_destroy(surface);
    }
    if (!good) {
        // free(nullptr) does nothing, so this also covers a header that failed before any
        // allocation.
        std::free(pixels);
        discard(path, "unreadable");
        return nullptr;
    }
    return surface;
}

void storeRaster(const std::string& key, cairo_surface_t* surface, std::uint32_t tint) {
    // Only ARGB32 image surfaces are stored, the one format raster() rebuilds.
    if (!surface || cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32) return;
    int width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
    if (width <= 0 || height <= 0 || width > kMaxCachedSide || height > kMaxCachedSide) return;
    // Flushed so that any drawing still pending on the surface is in its memory before it is
    // copied.
    cairo_surface_flush(surface);
    std::size_t rowBytes = std::size_t(width) * 4;
    int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    std::vector<unsigned char> pixels(rowBytes * std::size_t(height));
    // Rows are copied one at a time because the surface's stride may be wider than width x 4; the
    // file holds the rows packed.
    for (int y = 0; y < height; ++y) std::memcpy(pixels.data() + rowBytes * y, data + std::size_t(stride) * y, rowBytes);
    RasterHeader header{};
    std::memcpy(header.magic, kRasterMagic, sizeof kRasterMagic);
    header.width = std::uint32_t(width);
    header.height = std::uint32_t(height);
    header.tint = tint;
    header.checksum = checksumOf(pixels.data(), pixels.size());
    // The file is written later, so the same raster requested again before the write finishes
    // still misses on disk.
    writeLater(rasterPath(key, width, height, tint), std::string(reinterpret_cast<const char*>(&header), sizeof header),
               std::move(pixels));
}

void finishWrites() {
    // An empty block run synchronously on the write queue returns only once the queue has reached
    // it.
    writeQueue().sync([] {});
}

}  // namespace VectorPictureCache
