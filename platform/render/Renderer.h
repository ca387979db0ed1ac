#pragma once
// Frames of a window, and snapshots of any view, drawn at the screen's scale.
//
// A frame where no layer changed and no animation moved since the last one is the last
// frame again, at next to no cost; otherwise only the rectangles where layers changed are
// painted again over the last frame.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Value.h"
#include "render/Compositor.h"
#include "uikit/CGGeometry.h"

class UIImage;
class UIView;
typedef struct _cairo_surface cairo_surface_t;

class Renderer {
public:
    explicit Renderer(CGFloat scale = 2);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    CGFloat scale() const { return compositor_.scale(); }

    // Draws the root (a window) at its frame size on a white ground; the surface stays
    // owned by the renderer until the next frame. nullptr for a root of no size.
    cairo_surface_t* renderFrame(UIView& root);
    // Several windows of a screen of the given size, back to front, each where its frame is.
    cairo_surface_t* renderScreen(CGSize size, const std::vector<UIView*>& windows);
    // Whether the last renderFrame() reused the frame before it.
    bool lastFrameReused() const { return reused_; }
    // The pixel rectangles the last frame painted (none when reused), for a host that
    // presents only those.
    const std::vector<PixelRect>& lastDamage() const { return damage_; }
    // Forgets the last frame, so the next one is drawn in full (layers' content caches stay).
    void invalidate() { lastRoots_.clear(); }
    // Paints every frame in full instead of only what changed, frosted layers blurring
    // afresh instead of reusing their blur (to compare the two).
    void setFullRepaint(bool full) { fullRepaint_ = full; }

    // The window as an image (a copy of the frame).
    std::shared_ptr<UIImage> imageOfFrame(UIView& root);
    // One view alone, its bounds at the origin, on a clear ground; nullptr when it has no size.
    std::shared_ptr<UIImage> snapshotView(UIView& view);
    // PNG files; false (with a message on stderr) when the file cannot be written.
    bool writeFramePNG(UIView& root, const std::string& path);
    bool writeViewPNG(UIView& view, const std::string& path);

    const Compositor::Stats& stats() const { return compositor_.stats(); }
    Compositor& compositor() { return compositor_; }

private:
    Compositor compositor_;
    cairo_surface_t* frame_ = nullptr;
    cairo_surface_t* render(CGSize size, const std::vector<UIView*>& roots, bool alone);

    std::vector<UIView*> lastRoots_;
    bool lastAlone_ = false;
    std::uint64_t lastChangeCount_ = 0;
    double lastClock_ = 0;
    bool reused_ = false;
    bool fullRepaint_ = false;
    std::vector<PixelRect> damage_;
};

bool writeBytesToFile(const Bytes& bytes, const std::string& path);

VELMORA_PLATFORM_EXPORT_END
