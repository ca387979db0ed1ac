/*
 * Draws window roots into one ARGB surface through the compositor and keeps that surface between
 * calls. renderFrame and renderScreen both go through render. render hands back the previous
 * surface untouched when the roots, the lone or screen mode, the CALayer change count and the size
 * all match and no animation is running. Otherwise it gathers damage rectangles, clips to them,
 * paints a white ground unless the first window covers the damage, and has the compositor draw
 * each root. imageOfFrame and snapshotView turn pixels into UIImages, and the PNG writers pass the
 * encoded bytes to writeBytesToFile.
 */
#include "render/Renderer.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

#include "foundation/RunLoop.h"
#include "uikit/CALayer.h"
#include "uikit/UIView.h"
#include "uikit/graphics/UIImage.h"

namespace {

// Returns a new ARGB32 surface of the same size holding the surface's pixels. SOURCE replaces
// rather than blends, so transparent pixels stay transparent in the copy. The caller owns the copy
// and must destroy it.
cairo_surface_t* copyOf(cairo_surface_t* surface) {
    cairo_surface_t* copy = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cairo_image_surface_get_width(surface),
                                                       cairo_image_surface_get_height(surface));
    cairo_t* cr = cairo_create(copy);
    cairo_set_source_surface(cr, surface, 0, 0);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    return copy;
}

}  // namespace

Renderer::Renderer(CGFloat scale) : compositor_(scale) {}

// frame_ is the one surface the renderer keeps across calls, so a pointer returned by renderFrame
// or renderScreen must not be used after the renderer is gone.
Renderer::~Renderer() {
    if (frame_) cairo_surface_destroy(frame_);
}

// A lone root is drawn at its bounds size, and the whole surface counts as damage.
cairo_surface_t* Renderer::renderFrame(UIView& root) { return render(root.bounds().size, {&root}, true); }

// Windows share one surface of the given size, and only changed rectangles are painted again.
cairo_surface_t* Renderer::renderScreen(CGSize size, const std::vector<UIView*>& windows) {
    return render(size, windows, false);
}

cairo_surface_t* Renderer::render(CGSize size, const std::vector<UIView*>& roots, bool alone) {
    // NaN or infinite sizes would make the ceil and int conversion meaningless, so they give no
    // frame.
    if (!std::isfinite(size.width) || !std::isfinite(size.height)) return nullptr;
    // Partial pixels round up: a width of 100.3 at scale 2 is 200.6, which becomes 201 pixels.
    int width = int(std::ceil(size.width * scale())), height = int(std::ceil(size.height * scale()));
    // Zero or negative sizes, and sides over 16384 pixels, give nullptr; the last frame is left as
    // it was.
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) return nullptr;

    double now = RunLoop::main().now();
    // Unchanged layers and no animation between the last frame and now: the same picture.
    bool animating = CALayer::animationsEndTime() > lastClock_ && now != lastClock_;
    // Root vectors compare pointer by pointer and in order, so reordered windows also force a new
    // frame.
    if (frame_ && roots == lastRoots_ && alone == lastAlone_ && lastChangeCount_ == CALayer::changeCount() && !animating &&
        cairo_image_surface_get_width(frame_) == width && cairo_image_surface_get_height(frame_) == height) {
        reused_ = true;
        damage_.clear();
        // Resetting the stats makes them show zero work for a reused frame.
        compositor_.resetStats();  // this frame drew nothing
        return frame_;
    }
    reused_ = false;
    // invalidate() clears lastRoots_, so the roots differ from it here and the frame is drawn in
    // full.
    bool full = !frame_ || roots != lastRoots_ || alone != lastAlone_ || fullRepaint_;
    // A new size needs a new surface, and nothing on it can be kept, so the frame is drawn in
    // full.
    if (frame_ && (cairo_image_surface_get_width(frame_) != width || cairo_image_surface_get_height(frame_) != height)) {
        cairo_surface_destroy(frame_);
        frame_ = nullptr;
        full = true;
    }
    // A newly created cairo image surface starts fully transparent.
    if (!frame_) frame_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);

    // The windows' own frames place them on a screen; a lone root stands at the origin.
    std::vector<CALayer*> layers;
    // Null roots are skipped, so layers may be shorter than roots.
    for (UIView* root : roots)
        if (root) layers.push_back(root->layer().get());
    // Dropping cached backdrops makes frosted layers blur afresh in full-repaint mode.
    if (fullRepaint_) compositor_.forgetBackdrops();
    if (alone) {
        // A lone root always repaints its whole surface, so the compositor's damage record is not
        // used and is dropped.
        damage_.assign(1, PixelRect{0, 0, width, height});
        compositor_.forgetDamage();
    } else {
        if (full) compositor_.forgetDamage();
        damage_ = compositor_.collectDamage(layers, width, height);
    }

    compositor_.resetStats();
    // A transition fades from the picture shown before this frame.
    cairo_surface_t* previous = frame_ && CALayer::anyTransitionRunning() ? copyOf(frame_) : nullptr;
    compositor_.setPreviousFrame(previous);
    // With no damage nothing is drawn; frame_ keeps its pixels even though reused_ is false.
    if (!damage_.empty()) {
        cairo_t* cr = cairo_create(frame_);
        PixelRect bounds = damage_.front();
        // bounds grows to the box around all the rectangles. For example, {0,0,10,10} and
        // {20,5,10,10} give x1=30 and y1=15, so bounds is {0,0,30,15}.
        for (auto& d : damage_) {
            cairo_rectangle(cr, d.x, d.y, d.width, d.height);
            int x1 = std::max(bounds.x + bounds.width, d.x + d.width), y1 = std::max(bounds.y + bounds.height, d.y + d.height);
            bounds.x = std::min(bounds.x, d.x), bounds.y = std::min(bounds.y, d.y);
            bounds.width = x1 - bounds.x, bounds.height = y1 - bounds.y;
        }
        // The clip is the union of the rectangles themselves, not their bounding box.
        cairo_clip(cr);
        // The first window's opaque views may fill all that is painted: what lies under them
        // is not painted first (a full repaint, which tests compare with, paints it all).
        bool covered = !alone && !fullRepaint_ && !layers.empty() && layers.front() && compositor_.setCoverBox(*layers.front(), &bounds);
        if (!covered) {
            // The white ground is painted only inside the damage clip.
            cairo_set_source_rgb(cr, 1, 1, 1);
            cairo_paint(cr);
        }
        // Scaling comes after clipping because damage is in pixels while layers draw in points.
        cairo_scale(cr, scale(), scale());
        if (!alone) compositor_.setCullBox(&bounds);
        for (CALayer* layer : layers) {
            if (alone)
                compositor_.drawLayerAlone(cr, *layer);
            else
                compositor_.drawLayer(cr, *layer);
        }
        // Clearing the cull and cover boxes keeps them from limiting later drawing, such as
        // snapshotView, which uses the same compositor.
        compositor_.setCullBox(nullptr);
        if (covered) compositor_.setCoverBox(*layers.front(), nullptr);
        cairo_destroy(cr);
        // Flushing makes cairo's drawing visible to anyone reading the surface's pixels directly.
        cairo_surface_flush(frame_);
    }
    // The compositor must hold no pointer to previous once that copy is destroyed.
    compositor_.setPreviousFrame(nullptr);
    if (previous) cairo_surface_destroy(previous);
    compositor_.endFrame();

    lastRoots_ = roots;
    lastAlone_ = alone;
    // Drawing may run drawRect, which may touch layers; what counts is the state drawn.
    lastChangeCount_ = CALayer::changeCount();
    // lastClock_ is what the next call's animation test compares against.
    lastClock_ = now;
    return frame_;
}

// The frame is copied because the next render overwrites frame_ in place.
std::shared_ptr<UIImage> Renderer::imageOfFrame(UIView& root) {
    cairo_surface_t* frame = renderFrame(root);
    if (!frame) return nullptr;
    cairo_surface_t* copy = copyOf(frame);
    auto image = UIImage::imageWithSurface(copy, scale());
    cairo_surface_destroy(copy);
    return image;
}

// Drawn on a fresh surface each time, with no reuse, damage or white ground, so what the view
// leaves unpainted stays transparent.
std::shared_ptr<UIImage> Renderer::snapshotView(UIView& view) {
    CGSize size = view.bounds().size;
    int width = int(std::ceil(size.width * scale())), height = int(std::ceil(size.height * scale()));
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) return nullptr;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, scale(), scale());
    compositor_.drawLayerAlone(cr, *view.layer());
    cairo_destroy(cr);
    auto image = UIImage::imageWithSurface(surface, scale());
    cairo_surface_destroy(surface);
    return image;
}

// A root of no size gives no image, hence empty bytes, which writeBytesToFile reports.
bool Renderer::writeFramePNG(UIView& root, const std::string& path) {
    return writeBytesToFile(UIImagePNGRepresentation(imageOfFrame(root)), path);
}

bool Renderer::writeViewPNG(UIView& view, const std::string& path) {
    return writeBytesToFile(UIImagePNGRepresentation(snapshotView(view)), path);
}

// Empty bytes fail before the file is opened, so an existing file is left as it was. Otherwise
// trunc replaces its contents, and the stream check after the write catches both a failed open and
// a failed write.
bool writeBytesToFile(const Bytes& bytes, const std::string& path) {
    if (bytes.empty()) {
        std::fprintf(stderr, "Renderer: nothing to write to %s (a view of no size)\n", path.c_str());
        return false;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "Renderer: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}
