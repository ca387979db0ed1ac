// A desk camera through libv4l2, which converts whatever the device sends to RGB24.

#include "capture/CaptureFrameSource.h"

#include "foundation/Log.h"

#ifdef VELMORA_HAVE_V4L2

#include <cairo.h>
#include <fcntl.h>
#include <libv4l2.h>
#include <linux/videodev2.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdint>
#include <vector>

#include "foundation/LazyLibrary.h"
#include "uikit/graphics/UIImage.h"

namespace {

// libv4l2 is opened when a camera is first asked for, not at every start.
struct V4L2Functions {
    // LazyLibrary fills these from the loaded library. When loading fails, the whole struct is
    // deleted and never used.
    decltype(&::v4l2_open) v4l2_open = nullptr;
    decltype(&::v4l2_close) v4l2_close = nullptr;
    decltype(&::v4l2_ioctl) v4l2_ioctl = nullptr;
    decltype(&::v4l2_read) v4l2_read = nullptr;
};

const V4L2Functions* v4l2Library() {
    // Loaded once, on the first call. A failure is logged once, and every later call gets nullptr
    // without trying again. The struct is never freed, so each V4L2FrameSource can keep a
    // reference to it.
    static const V4L2Functions* loaded = [] {
        auto* f = new V4L2Functions();
        std::string why = LazyLibrary::open(VELMORA_V4L2_SONAME, {VELMORA_LAZY_FUNCTION(*f, v4l2_open),
                                                                  VELMORA_LAZY_FUNCTION(*f, v4l2_close),
                                                                  VELMORA_LAZY_FUNCTION(*f, v4l2_ioctl),
                                                                  VELMORA_LAZY_FUNCTION(*f, v4l2_read)});
        if (why.empty()) return static_cast<const V4L2Functions*>(f);
        NSLog("The camera library could not be loaded: %s", why.c_str());
        delete f;
        return static_cast<const V4L2Functions*>(nullptr);
    }();
    return loaded;
}

class V4L2FrameSource : public CaptureFrameSource {
public:
    V4L2FrameSource(const V4L2Functions& v4l2, int fd, int width, int height)
        : v4l2_(v4l2), fd_(fd), width_(width), height_(height) {
        // Room for one whole RGB24 frame at three bytes a pixel: 640x480 needs 921600 bytes.
        buffer_.resize(std::size_t(width) * std::size_t(height) * 3);
    }
    // The source owns the descriptor and closes it when destroyed.
    ~V4L2FrameSource() override { v4l2_.v4l2_close(fd_); }

    std::shared_ptr<UIImage> nextFrame() override {
        auto got = v4l2_.v4l2_read(fd_, buffer_.data(), buffer_.size());
        // A short read, or -1 for a failure, gives no frame rather than a partial one.
        if (got < static_cast<ssize_t>(buffer_.size())) return nullptr;
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width_, height_);
        unsigned char* pixels = cairo_image_surface_get_data(surface);
        int stride = cairo_image_surface_get_stride(surface);
        for (int y = 0; y < height_; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(pixels + y * stride);
            const unsigned char* from = buffer_.data() + std::size_t(y) * std::size_t(width_) * 3;
            for (int x = 0; x < width_; ++x, from += 3)
                row[x] = 0xFF000000u | std::uint32_t(from[0]) << 16 | std::uint32_t(from[1]) << 8 | from[2];
        }
        cairo_surface_mark_dirty(surface);
        auto image = UIImage::imageWithSurface(surface, 1);
        cairo_surface_destroy(surface);
        return cutToScreen(image);
    }
    bool hasTorch() const override { return false; }

private:
    const V4L2Functions& v4l2_;
    int fd_;
    int width_, height_;
    std::vector<unsigned char> buffer_;
};

}  // namespace

std::unique_ptr<CaptureFrameSource> makeV4L2FrameSource(const std::string& device) {
    const V4L2Functions* v4l2 = v4l2Library();
    if (!v4l2) return nullptr;
    int fd = v4l2->v4l2_open(device.c_str(), O_RDWR);
    if (fd < 0) return nullptr;
    v4l2_format format{};
    format.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    // 640x480 is only a request; the driver may change it, so the source's size is read back from
    // format after the call.
    format.fmt.pix.width = 640;
    format.fmt.pix.height = 480;
    format.fmt.pix.pixelformat = V4L2_PIX_FMT_RGB24;
    format.fmt.pix.field = V4L2_FIELD_ANY;
    // A device that still reports a format other than RGB24 after the call is closed and refused.
    if (v4l2->v4l2_ioctl(fd, VIDIOC_S_FMT, &format) < 0 || format.fmt.pix.pixelformat != V4L2_PIX_FMT_RGB24) {
        NSLog("The camera %s gives no RGB frames.", device.c_str());
        v4l2->v4l2_close(fd);
        return nullptr;
    }
    return std::make_unique<V4L2FrameSource>(*v4l2, fd, int(format.fmt.pix.width), int(format.fmt.pix.height));
}

#else

// Without V4L2 built in, there is never a device camera.
std::unique_ptr<CaptureFrameSource> makeV4L2FrameSource(const std::string&) { return nullptr; }

#endif
