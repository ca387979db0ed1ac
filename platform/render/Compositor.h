#pragma once
// Draws a layer tree: each layer's background, corners, border, shadow, opacity, clipping
// and transform at their presentation values, and each view's own content from a cached
// surface that is redrawn only when the view asked for it (setNeedsDisplay) or changed size.

#include <cstdint>
#include <memory>
#include <typeindex>
#include <unordered_map>

#include "uikit/CGGeometry.h"

class CALayer;
struct CALayerState;
typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

class Compositor {
public:
    explicit Compositor(CGFloat scale);
    ~Compositor();
    Compositor(const Compositor&) = delete;
    Compositor& operator=(const Compositor&) = delete;

    CGFloat scale() const { return scale_; }

    // Draws the layer where its superlayer's coordinates are the context's user space.
    void drawLayer(cairo_t* cr, CALayer& layer);
    // Draws the layer with its own bounds at the origin, ignoring where it stands.
    void drawLayerAlone(cairo_t* cr, CALayer& layer);

    // Forgets content surfaces of layers not drawn since the last call.
    void endFrame();

    struct Stats {
        int layersDrawn = 0;
        int contentRedraws = 0;
    };
    const Stats& stats() const { return stats_; }
    void resetStats() { stats_ = {}; }
    std::size_t cachedContentCount() const { return content_.size(); }

private:
    struct Content;
    void drawBody(cairo_t* cr, CALayer& layer, const CALayerState& state);
    cairo_surface_t* contentOf(CALayer& layer, const CALayerState& state);

    CGFloat scale_;
    std::uint64_t frame_ = 1;
    std::unordered_map<const CALayer*, std::unique_ptr<Content>> content_;
    std::unordered_map<std::type_index, bool> drawsContent_;  // did the class draw last time?
    Stats stats_;
};
