#include "render/Compositor.h"

#include <cairo.h>

#include <cmath>
#include <typeindex>
#include <typeinfo>

#include "render/LayerDecorations.h"
#include "uikit/CALayer.h"
#include "uikit/UIView.h"
#include "uikit/graphics/CGContext.h"
#include "uikit/graphics/UIGraphics.h"
#include "uikit/graphics/UIImage.h"

namespace {

// A view's content larger than this (in pixels a side) is drawn straight, not cached.
constexpr int kMaxCachedSide = 4096;

bool drawable(const CALayerState& s) {
    return !s.hidden && s.opacity > 0.001 && std::isfinite(s.bounds.size.width) && std::isfinite(s.bounds.size.height) &&
           std::isfinite(s.position.x) && std::isfinite(s.position.y);
}

// Whether the layer's box, in the current user space, misses the clip altogether.
bool outsideClip(cairo_t* cr, CGSize size, bool masks) {
    if (!masks && size.width >= 0) {
        // Sublayers may stand outside an unclipped layer; only a clipped one can be culled.
        return false;
    }
    double x0, y0, x1, y1;
    cairo_clip_extents(cr, &x0, &y0, &x1, &y1);
    double corners[4][2] = {{0, 0}, {size.width, 0}, {0, size.height}, {size.width, size.height}};
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
    for (auto& c : corners) {
        double x = c[0], y = c[1];
        cairo_user_to_device(cr, &x, &y);
        cairo_device_to_user(cr, &x, &y);
        minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
    }
    return maxX <= x0 || minX >= x1 || maxY <= y0 || minY >= y1;
}

bool tooLargeToCache(const CALayerState& s, CGFloat scale) {
    return std::ceil(s.bounds.size.width * scale) > kMaxCachedSide || std::ceil(s.bounds.size.height * scale) > kMaxCachedSide;
}

}  // namespace

struct Compositor::Content {
    std::weak_ptr<NSObject> owner;
    std::uint64_t generation = 0;
    CGRect bounds;
    cairo_surface_t* surface = nullptr;  // nullptr: the view draws nothing of its own
    std::uint64_t lastFrame = 0;
    ~Content() {
        if (surface) cairo_surface_destroy(surface);
    }
};

Compositor::Compositor(CGFloat scale) : scale_(scale > 0 && std::isfinite(scale) ? scale : kUIMainScreenScale) {}

Compositor::~Compositor() = default;

void Compositor::drawLayer(cairo_t* cr, CALayer& layer) {
    CALayerState state = layer.hasRunningAnimations() ? layer.presentation() : layer.model();
    if (!drawable(state)) return;
    cairo_save(cr);
    cairo_translate(cr, state.position.x, state.position.y);
    if (state.transform != CATransform3DIdentity) {
        CGAffineTransform t = CATransform3DGetAffineTransform(state.transform);
        if (t.a * t.d - t.b * t.c == 0) {  // flattened to nothing
            cairo_restore(cr);
            return;
        }
        cairo_matrix_t m;
        cairo_matrix_init(&m, t.a, t.b, t.c, t.d, t.tx, t.ty);
        cairo_transform(cr, &m);
    }
    cairo_translate(cr, -state.anchorPoint.x * state.bounds.size.width, -state.anchorPoint.y * state.bounds.size.height);
    drawBody(cr, layer, state);
    cairo_restore(cr);
}

void Compositor::drawLayerAlone(cairo_t* cr, CALayer& layer) {
    CALayerState state = layer.hasRunningAnimations() ? layer.presentation() : layer.model();
    if (!drawable(state)) return;
    state.opacity = 1;  // a snapshot shows the view itself, not how it is faded on screen
    cairo_save(cr);
    drawBody(cr, layer, state);
    cairo_restore(cr);
}

// Local space: the bounds' top left at (0, 0).
void Compositor::drawBody(cairo_t* cr, CALayer& layer, const CALayerState& state) {
    if (outsideClip(cr, state.bounds.size, state.masksToBounds)) return;
    ++stats_.layersDrawn;
    bool group = state.opacity < 0.999;
    if (group) cairo_push_group(cr);

    LayerDecorations::drawShadow(cr, state);
    LayerDecorations::drawBackground(cr, state);

    cairo_save(cr);
    if (state.masksToBounds) {
        cairo_new_path(cr);
        LayerDecorations::addOutline(cr, state.bounds.size, state.cornerRadius);
        cairo_clip(cr);
    }
    if (state.contents) {
        CGContext context(cr, state.bounds.size, scale_);
        state.contents->drawInContext(context, {{0, 0}, state.bounds.size});
    }
    if (cairo_surface_t* content = contentOf(layer, state)) {
        cairo_save(cr);
        cairo_scale(cr, 1 / scale_, 1 / scale_);
        cairo_set_source_surface(cr, content, 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
    } else if (UIView* view = layer.view(); view && tooLargeToCache(state, scale_)) {
        // Drawn straight into the frame, clipped to its bounds, every frame.
        cairo_save(cr);
        cairo_new_path(cr);
        cairo_rectangle(cr, 0, 0, state.bounds.size.width, state.bounds.size.height);
        cairo_clip(cr);
        cairo_translate(cr, -state.bounds.origin.x, -state.bounds.origin.y);
        auto context = std::make_shared<CGContext>(cr, state.bounds.size, scale_);
        UIGraphicsPushContext(context);
        view->drawContent(state.bounds);
        UIGraphicsPopContext();
        cairo_restore(cr);
    }
    if (!layer.sublayers().empty()) {
        cairo_translate(cr, -state.bounds.origin.x, -state.bounds.origin.y);
        // A copy: drawing must not be upset by a view that edits the tree while drawing.
        auto sublayers = layer.sublayers();
        for (auto& sublayer : sublayers)
            if (sublayer) drawLayer(cr, *sublayer);
    }
    cairo_restore(cr);

    LayerDecorations::drawBorder(cr, state);

    if (group) {
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, std::clamp(state.opacity, 0.0, 1.0));
    }
}

cairo_surface_t* Compositor::contentOf(CALayer& layer, const CALayerState& state) {
    UIView* view = layer.view();
    if (!view) return nullptr;
    auto& slot = content_[&layer];
    bool isNew = !slot || slot->owner.lock().get() != static_cast<NSObject*>(&layer);
    if (isNew) {
        slot = std::make_unique<Content>();
        slot->owner = layer.weak_from_this();
    }
    Content& c = *slot;
    c.lastFrame = frame_;
    if (!isNew && c.generation == layer.displayGeneration() && c.bounds == state.bounds) return c.surface;

    c.generation = layer.displayGeneration();
    c.bounds = state.bounds;
    if (c.surface) {
        cairo_surface_destroy(c.surface);
        c.surface = nullptr;
    }
    int width = int(std::ceil(state.bounds.size.width * scale_)), height = int(std::ceil(state.bounds.size.height * scale_));
    if (width <= 0 || height <= 0 || tooLargeToCache(state, scale_)) return nullptr;

    ++stats_.contentRedraws;
    // Most views draw nothing of their own. A class that drew nothing last time first draws
    // into a recording, so its instances cost no pixel buffer unless they do draw.
    std::type_index type(typeid(*view));
    auto hint = drawsContent_.find(type);
    bool probe = hint != drawsContent_.end() && !hint->second;
    cairo_surface_t* target = probe ? cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr)
                                    : cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* content = cairo_create(target);
    cairo_scale(content, scale_, scale_);
    cairo_translate(content, -state.bounds.origin.x, -state.bounds.origin.y);
    auto context = std::make_shared<CGContext>(content, state.bounds.size, scale_);
    cairo_destroy(content);
    UIGraphicsPushContext(context);
    bool drew = view->drawContent(state.bounds);
    UIGraphicsPopContext();
    context.reset();
    drawsContent_[type] = drew;
    if (drew && probe) {
        cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
        cairo_t* replay = cairo_create(image);
        cairo_set_source_surface(replay, target, 0, 0);
        cairo_paint(replay);
        cairo_destroy(replay);
        cairo_surface_destroy(target);
        target = image;
    }
    if (drew)
        c.surface = target;
    else
        cairo_surface_destroy(target);
    return c.surface;
}

void Compositor::endFrame() {
    for (auto it = content_.begin(); it != content_.end();) {
        if (it->second->lastFrame != frame_ || it->second->owner.expired())
            it = content_.erase(it);
        else
            ++it;
    }
    ++frame_;
}
