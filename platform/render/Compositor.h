#pragma once
// Draws a layer tree: each layer's background, corners, border, shadow, opacity, clipping
// and transform at their presentation values, and each view's own content from a cached
// surface that is redrawn only when the view asked for it (setNeedsDisplay) or changed size.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "uikit/CGGeometry.h"

class CALayer;
class NSObject;
struct CALayerState;
struct CATransform3D;
typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

// A rectangle of device pixels.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
    bool operator==(const PixelRect&) const = default;
};

class Compositor {
public:
    explicit Compositor(CGFloat scale);
    ~Compositor();
    Compositor(const Compositor&) = delete;
    Compositor& operator=(const Compositor&) = delete;

    CGFloat scale() const { return scale_; }

    // Draws the layer where its superlayer's coordinates are the context's user space.
    // The superlayer's sublayer transform, when it has one, applies about `centre`.
    void drawLayer(cairo_t* cr, CALayer& layer, const CATransform3D* sublayerTransform = nullptr, CGPoint centre = {});
    // Draws the layer with its own bounds at the origin, ignoring where it stands.
    void drawLayerAlone(cairo_t* cr, CALayer& layer);

    // The frame shown before the one being drawn, which transitions fade from (not owned;
    // nullptr when there is none).
    void setPreviousFrame(cairo_surface_t* frame) { previousFrame_ = frame; }

    // Forgets content surfaces of layers not drawn since the last call.
    void endFrame();
    // Forgets the blurs frosted layers keep, so that each blurs afresh.
    void forgetBackdrops();

    // Damage: walks the trees drawn on a screen of width x height pixels and answers the
    // pixel rectangles whose pixels may differ from the last walk's (where a layer, or one
    // above it, changed, animated, appeared or went away). The first walk answers the whole
    // screen.
    std::vector<PixelRect> collectDamage(const std::vector<CALayer*>& roots, int width, int height);
    // Forgets the last walk, so the next one answers the whole screen.
    void forgetDamage();
    // How many layers the last damage walk looked at (not those it passed over unchanged).
    std::size_t layersWalked() const { return layersWalked_; }
    // While set, drawLayer skips layers whose pixels (last walk) lie outside the box.
    void setCullBox(const PixelRect* box) { cull_ = box ? *box : PixelRect{}; culling_ = box != nullptr; }
    // Looks down the root's first-drawn sublayers for the last one whose opaque background
    // fills the box, as a board's view fills the window: the layers above it in that line
    // then skip their own drawing (it would be painted over) until setCoverBox(nullptr).
    // Answers whether one was found, so that the ground under the root is covered too.
    bool setCoverBox(CALayer& root, const PixelRect* box);

    struct Stats {
        int layersDrawn = 0;
        int contentRedraws = 0;
        int backdropsBlurred = 0;  // frosted layers blurred afresh
        int backdropsReused = 0;   // frosted layers over the pixels they last blurred
    };
    const Stats& stats() const { return stats_; }
    void resetStats() { stats_ = {}; }
    std::size_t cachedContentCount() const { return content_.size(); }

private:
    struct Content;
    struct Walk;
    // A layer with soft edges (round corners, shadows, turned): a clip through one shades
    // its edge pixels a little differently from a full repaint, so damage never cuts through
    // its edges. Damage well inside (in `inner`, away from every edge) is safe.
    struct SoftEdge {
        PixelRect box, inner;
    };
    // What the damage walk saw of a layer in the tree when it last walked it.
    struct Seen {
        std::weak_ptr<NSObject> owner;
        std::unique_ptr<CALayerState> state;  // as drawn
        std::uint64_t generation = 0;
        std::vector<const CALayer*> sublayers;
        std::vector<PixelRect> sublayerPixels;  // theirs, in that order, when walked
        bool animated = false;
        PixelRect pixels;  // the layer and its sublayers, clipped as drawn
        std::uint64_t walk = 0;
        std::uint64_t subtreeChanges = 0;  // the layer's subtreeChangeCount() then
        std::uint64_t inkChanges = 0;      // the compositor's inkChanges_ then
        // Nothing under it animated; then also the soft-edged and frosted layers under it,
        // which a walk that passes over the subtree still has to know of.
        bool still = false;
        std::vector<SoftEdge> softBelow;
        std::vector<PixelRect> backdropsBelow;
    };
    void drawBody(cairo_t* cr, CALayer& layer, const CALayerState& state);
    Content* contentOf(CALayer& layer, const CALayerState& state);
    struct Backdrop;
    void drawBackdrop(cairo_t* cr, CALayer& layer, const CALayerState& state, double radius);
    bool culled(const CALayer& layer) const;
    bool outsideCull(const PixelRect& pixels) const;
    // Whether a layer drawn straight drew anything of its own when it last was (or was never drawn).
    bool inksStraight(const CALayer& layer) const;
    // The pixels of each of the layer's sublayers at the last walk, in the order given,
    // when the walk saw that same list; else nullptr.
    const std::vector<PixelRect>* sublayerPixels(const CALayer& layer,
                                                 const std::vector<std::shared_ptr<CALayer>>& sublayers) const;
    PixelRect visit(Walk& walk, CALayer& layer, const double (&matrix)[6], PixelRect clip, bool aboveChanged, bool& still);
    void forget(Walk& walk, const CALayer* layer);
    void drawBodyContent(cairo_t* cr, CALayer& layer, const CALayerState& state);
    struct Snapshot;
    // A layer whose map onto its superlayer is projective: drawn once flat, then placed
    // in thin strips, each with the affine map that matches the projection across it.
    void drawInPerspective(cairo_t* cr, CALayer& layer, const CALayerState& state, const CATransform3D& map);

    CGFloat scale_;
    std::uint64_t frame_ = 1;
    std::unordered_map<const CALayer*, std::unique_ptr<Content>> content_;
    std::unordered_map<const CALayer*, std::unique_ptr<Backdrop>> backdrops_;
    std::vector<const CALayer*> covered_;  // their own drawing lies under an opaque layer
    std::unordered_map<const CALayer*, Seen> seen_;
    std::uint64_t walk_ = 0;
    std::size_t layersWalked_ = 0;
    std::uint64_t inkChanges_ = 0;  // bumped when a view drawn straight starts or stops drawing
    // What endFrame looks at to tell whether any content or blur may have lost its layer.
    bool treeShrank_ = false;
    bool keptOutsideTree_ = false;
    std::size_t contentAtSweep_ = 0, backdropsAtSweep_ = 0;
    PixelRect cull_;
    bool culling_ = false;
    std::unordered_map<const CALayer*, std::unique_ptr<Snapshot>> snapshots_;  // what transitions fade from
    cairo_surface_t* previousFrame_ = nullptr;
    Stats stats_;
};

VELMORA_PLATFORM_EXPORT_END
