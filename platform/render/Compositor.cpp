#include "render/Compositor.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <typeindex>
#include <typeinfo>

#include "render/BackdropBlur.h"
#include "render/LayerDecorations.h"
#include "foundation/RunLoop.h"
#include "uikit/CALayer+Backdrop.h"
#include "uikit/CALayer.h"
#include "uikit/CATransition.h"
#include "uikit/UIView.h"
#include "uikit/graphics/CGContext.h"
#include "uikit/graphics/UIColor.h"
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
// `contained`: nothing the layer draws reaches outside its box.
bool outsideClip(cairo_t* cr, CGSize size, bool contained) {
    if (!contained && size.width >= 0) return false;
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

// A view drawn into the frame each time it is painted, without a buffer of its drawing:
// one too large to keep, or one that asks for it.
bool drawnStraight(CALayer& layer, const CALayerState& s, CGFloat scale) {
    UIView* view = layer.view();
    return view && (tooLargeToCache(s, scale) || view->drawsStraightIntoFrame());
}

}  // namespace

struct Compositor::Content {
    std::weak_ptr<NSObject> owner;
    std::uint64_t generation = 0;
    CGRect bounds;
    // Only the pixels the view inked, at their offset in its bounds' pixels; nullptr: the
    // view draws nothing of its own.
    cairo_surface_t* surface = nullptr;
    int x = 0, y = 0;
    std::uint64_t lastFrame = 0;
    // Drawn straight: whether its drawRect drew anything the last time it ran (until then,
    // taken that it does).
    bool straightInked = true;
    ~Content() {
        if (surface) cairo_surface_destroy(surface);
    }
};

// A frosted layer's blur, kept while the layer is drawn.
struct Compositor::Backdrop {
    std::weak_ptr<NSObject> owner;
    BackdropBlur blur;
    std::uint64_t lastFrame = 0;
};

Compositor::Compositor(CGFloat scale) : scale_(scale > 0 && std::isfinite(scale) ? scale : kUIMainScreenScale) {}

Compositor::~Compositor() = default;

void Compositor::drawLayer(cairo_t* cr, CALayer& layer, const CATransform3D* sublayerTransform, CGPoint centre) {
    CALayerState state = layer.hasRunningAnimations() ? layer.presentation() : layer.model();
    if (!drawable(state)) return;
    bool projected = sublayerTransform && !CATransform3DIsIdentity(*sublayerTransform);
    if (projected || !CATransform3DIsAffine(state.transform)) {
        // Local point -> superlayer: off the anchor, the layer's transform, to its position and
        // depth, then the superlayer's sublayer transform about its centre.
        CATransform3D map = CATransform3DMakeTranslation(-state.anchorPoint.x * state.bounds.size.width,
                                                         -state.anchorPoint.y * state.bounds.size.height, 0);
        map = CATransform3DConcat(map, state.transform);
        map = CATransform3DConcat(map, CATransform3DMakeTranslation(state.position.x, state.position.y, state.zPosition));
        if (projected) {
            map = CATransform3DConcat(map, CATransform3DMakeTranslation(-centre.x, -centre.y, 0));
            map = CATransform3DConcat(map, *sublayerTransform);
            map = CATransform3DConcat(map, CATransform3DMakeTranslation(centre.x, centre.y, 0));
        }
        if (map.m14 != 0 || map.m24 != 0) {
            drawInPerspective(cr, layer, state, map);
            return;
        }
        // Depth only scales: one affine map still draws it exactly.
        if (map.m44 == 0 || !std::isfinite(map.m44)) return;
        CGFloat w = map.m44;
        cairo_matrix_t m;
        cairo_matrix_init(&m, map.m11 / w, map.m12 / w, map.m21 / w, map.m22 / w, map.m41 / w, map.m42 / w);
        if (m.xx * m.yy - m.xy * m.yx == 0) return;
        cairo_save(cr);
        cairo_transform(cr, &m);
        drawBody(cr, layer, state);
        cairo_restore(cr);
        return;
    }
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

void Compositor::drawInPerspective(cairo_t* cr, CALayer& layer, const CALayerState& state, const CATransform3D& map) {
    CGFloat w = state.bounds.size.width, h = state.bounds.size.height;
    int pixelsWide = int(std::ceil(w * scale_)), pixelsHigh = int(std::ceil(h * scale_));
    if (pixelsWide <= 0 || pixelsHigh <= 0 || pixelsWide > kMaxCachedSide || pixelsHigh > kMaxCachedSide) return;

    // The layer as it looks flat, opacity aside (applied when placing it).
    cairo_surface_t* flat = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixelsWide, pixelsHigh);
    cairo_t* off = cairo_create(flat);
    cairo_scale(off, scale_, scale_);
    CALayerState opaque = state;
    opaque.opacity = 1;
    drawBody(off, layer, opaque);
    cairo_destroy(off);

    struct Point {
        double x, y;
        bool ok;
    };
    auto project = [&](double x, double y) -> Point {
        double W = x * map.m14 + y * map.m24 + map.m44;
        if (!(W > 1e-6)) return {0, 0, false};  // at or behind the eye
        return {(x * map.m11 + y * map.m21 + map.m41) / W, (x * map.m12 + y * map.m22 + map.m42) / W, true};
    };
    // The depth changes along x or along y; the strips run across that direction.
    bool alongX = std::fabs(map.m14) * w >= std::fabs(map.m24) * h;
    CGFloat length = alongX ? w : h;
    int strips = std::clamp(int(std::ceil(length * scale_ / 2)), 1, 1024);
    double overlap = 0.5 / scale_;
    for (int i = 0; i < strips; ++i) {
        double s0 = length * i / strips, s1 = length * (i + 1) / strips, sm = (s0 + s1) / 2;
        // Exact along the strip's middle line; across it, the slope between its two edges.
        Point a, b, c, d;
        if (alongX) {
            a = project(sm, 0), b = project(sm, h), c = project(s0, h / 2), d = project(s1, h / 2);
        } else {
            a = project(0, sm), b = project(w, sm), c = project(w / 2, s0), d = project(w / 2, s1);
        }
        if (!a.ok || !b.ok || !c.ok || !d.ok) continue;
        cairo_matrix_t m;
        if (alongX) {
            double xx = (d.x - c.x) / (s1 - s0), yx = (d.y - c.y) / (s1 - s0);  // per unit of x
            double xy = (b.x - a.x) / h, yy = (b.y - a.y) / h;                    // per unit of y
            cairo_matrix_init(&m, xx, yx, xy, yy, a.x - xx * sm, a.y - yx * sm);
        } else {
            double xx = (b.x - a.x) / w, yx = (b.y - a.y) / w;
            double xy = (d.x - c.x) / (s1 - s0), yy = (d.y - c.y) / (s1 - s0);
            cairo_matrix_init(&m, xx, yx, xy, yy, a.x - xy * sm, a.y - yy * sm);
        }
        if (m.xx * m.yy - m.xy * m.yx == 0) continue;
        cairo_save(cr);
        cairo_transform(cr, &m);
        if (alongX)
            cairo_rectangle(cr, s0 - overlap, 0, (s1 - s0) + 2 * overlap, h);
        else
            cairo_rectangle(cr, 0, s0 - overlap, w, (s1 - s0) + 2 * overlap);
        cairo_clip(cr);
        cairo_scale(cr, 1 / scale_, 1 / scale_);
        cairo_set_source_surface(cr, flat, 0, 0);
        cairo_paint_with_alpha(cr, std::clamp(state.opacity, 0.0, 1.0));
        cairo_restore(cr);
    }
    cairo_surface_destroy(flat);
}

void Compositor::drawLayerAlone(cairo_t* cr, CALayer& layer) {
    CALayerState state = layer.hasRunningAnimations() ? layer.presentation() : layer.model();
    if (!drawable(state)) return;
    state.opacity = 1;  // a snapshot shows the view itself, not how it is faded on screen
    cairo_save(cr);
    drawBody(cr, layer, state);
    cairo_restore(cr);
}

struct Compositor::Snapshot {
    const CATransition* transition = nullptr;
    cairo_surface_t* surface = nullptr;
    double x = 0, y = 0;  // device position
    ~Snapshot() {
        if (surface) cairo_surface_destroy(surface);
    }
};

// A layer in a fade transition: the pixels shown there when it began, with the layer's
// new look over them at the transition's progress.
void Compositor::drawBody(cairo_t* cr, CALayer& layer, const CALayerState& state) {
    auto transition = layer.runningTransition();
    if (!transition || transition->type != "fade") {
        snapshots_.erase(&layer);
        drawBodyContent(cr, layer, state);
        return;
    }
    auto& slot = snapshots_[&layer];
    if ((!slot || slot->transition != transition.get()) && previousFrame_) {
        slot = std::make_unique<Snapshot>();
        slot->transition = transition.get();
        double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
        double corners[4][2] = {{0, 0}, {state.bounds.size.width, 0}, {0, state.bounds.size.height},
                                {state.bounds.size.width, state.bounds.size.height}};
        for (auto& c : corners) {
            double x = c[0], y = c[1];
            cairo_user_to_device(cr, &x, &y);
            minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
        }
        int fw = cairo_image_surface_get_width(previousFrame_), fh = cairo_image_surface_get_height(previousFrame_);
        int x0 = std::clamp(int(std::floor(minX)), 0, fw), y0 = std::clamp(int(std::floor(minY)), 0, fh);
        int x1 = std::clamp(int(std::ceil(maxX)), 0, fw), y1 = std::clamp(int(std::ceil(maxY)), 0, fh);
        if (x1 > x0 && y1 > y0) {
            slot->surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, x1 - x0, y1 - y0);
            cairo_t* copy = cairo_create(slot->surface);
            cairo_set_source_surface(copy, previousFrame_, -x0, -y0);
            cairo_paint(copy);
            cairo_destroy(copy);
            slot->x = x0, slot->y = y0;
        }
    }
    if (!slot || !slot->surface) {
        drawBodyContent(cr, layer, state);
        return;
    }
    double fraction = (RunLoop::main().now() - transition->beginTime) / transition->duration;
    double progress = CAMediaTimingProgress(transition->timingFunction, fraction);
    cairo_push_group(cr);
    drawBodyContent(cr, layer, state);
    cairo_pattern_t* after = cairo_pop_group(cr);
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_set_source_surface(cr, slot->surface, slot->x, slot->y);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_set_source(cr, after);
    cairo_paint_with_alpha(cr, std::clamp(progress, 0.0, 1.0));
    cairo_pattern_destroy(after);
}

void Compositor::drawBackdrop(cairo_t* cr, CALayer& layer, const CALayerState& state, double radius) {
    auto& slot = backdrops_[&layer];
    if (!slot || slot->owner.lock().get() != static_cast<NSObject*>(&layer)) {
        slot = std::make_unique<Backdrop>();
        slot->owner = layer.weak_from_this();
    }
    slot->lastFrame = frame_;
    switch (slot->blur.draw(cr, state.bounds.size, radius)) {
    case BackdropBlur::Outcome::kBlurred: ++stats_.backdropsBlurred; break;
    case BackdropBlur::Outcome::kReused: ++stats_.backdropsReused; break;
    case BackdropBlur::Outcome::kSkipped: break;
    }
}

// Local space: the bounds' top left at (0, 0).
void Compositor::drawBodyContent(cairo_t* cr, CALayer& layer, const CALayerState& state) {
    // Sublayers may stand outside an unclipped layer, and a shadow outside any: such a
    // layer is drawn even when its box lies outside the clip (an off-screen page of a
    // carousel is not).
    bool contained = state.masksToBounds || (layer.sublayers().empty() && !(state.shadowOpacity > 0));
    if (culled(layer) || outsideClip(cr, state.bounds.size, contained)) return;
    ++stats_.layersDrawn;
    bool group = state.opacity < 0.999;
    if (group) cairo_push_group(cr);
    bool own = std::find(covered_.begin(), covered_.end(), &layer) == covered_.end();

    if (own) {
        LayerDecorations::drawShadow(cr, state);
        if (double radius = backdropBlurRadius(layer); radius > 0) {
            // The frost keeps to the layer's outline: round corners leave what lies there sharp.
            cairo_save(cr);
            cairo_new_path(cr);
            LayerDecorations::addOutline(cr, state.bounds.size, state.cornerRadius);
            cairo_clip(cr);
            drawBackdrop(cr, layer, state, radius);
            cairo_restore(cr);
        }
        LayerDecorations::drawBackground(cr, state);
    }

    cairo_save(cr);
    if (state.masksToBounds) {
        cairo_new_path(cr);
        LayerDecorations::addOutline(cr, state.bounds.size, state.cornerRadius);
        cairo_clip(cr);
    }
    if (own && state.contents) {
        CGContext context(cr, state.bounds.size, scale_);
        state.contents->drawInContext(context, {{0, 0}, state.bounds.size});
    }
    if (!own) {
        // Painted over by the covering layer drawn next.
    } else if (Content* content = contentOf(layer, state); content && content->surface) {
        cairo_save(cr);
        cairo_scale(cr, 1 / scale_, 1 / scale_);
        cairo_set_source_surface(cr, content->surface, content->x, content->y);
        cairo_paint(cr);
        cairo_restore(cr);
    } else if (UIView* view = layer.view(); view && drawnStraight(layer, state, scale_)) {
        // Drawn straight into the frame, clipped to its bounds, every frame.
        cairo_save(cr);
        cairo_new_path(cr);
        cairo_rectangle(cr, 0, 0, state.bounds.size.width, state.bounds.size.height);
        cairo_clip(cr);
        cairo_translate(cr, -state.bounds.origin.x, -state.bounds.origin.y);
        auto context = std::make_shared<CGContext>(cr, state.bounds.size, scale_);
        UIGraphicsPushContext(context);
        bool inked = view->drawContent(state.bounds);
        UIGraphicsPopContext();
        if (auto slot = content_.find(&layer); slot != content_.end() && slot->second->straightInked != inked) {
            slot->second->straightInked = inked;
            ++inkChanges_;  // what the walk took for soft edges changed: no subtree is passed over next time
        }
        cairo_restore(cr);
    }
    if (!layer.sublayers().empty()) {
        cairo_translate(cr, -state.bounds.origin.x, -state.bounds.origin.y);
        // A copy: drawing must not be upset by a view that edits the tree while drawing.
        auto sublayers = layer.sublayers();
        // Depth orders siblings: the nearest (largest z) is drawn last.
        auto depth = [](const std::shared_ptr<CALayer>& l) {
            return l->hasRunningAnimations() ? l->presentation().zPosition : l->model().zPosition;
        };
        bool sorted = std::any_of(sublayers.begin(), sublayers.end(), [&](auto& l) { return l && depth(l) != 0; });
        if (sorted)
            std::stable_sort(sublayers.begin(), sublayers.end(), [&](auto& a, auto& b) {
                return a && b && depth(a) < depth(b);
            });
        bool perspective = !CATransform3DIsIdentity(state.sublayerTransform);
        CGPoint centre{state.bounds.origin.x + state.anchorPoint.x * state.bounds.size.width,
                       state.bounds.origin.y + state.anchorPoint.y * state.bounds.size.height};
        // Sublayers whose pixels lie outside what is painted are passed over before any
        // drawing state is set up for them, read from one list: a grid of thousands partly
        // painted costs a comparison a tile.
        const std::vector<PixelRect>* boxes = sorted ? nullptr : sublayerPixels(layer, sublayers);
        for (std::size_t i = 0; i < sublayers.size(); ++i) {
            auto& sublayer = sublayers[i];
            if (!sublayer || (boxes ? outsideCull((*boxes)[i]) : culled(*sublayer))) continue;
            drawLayer(cr, *sublayer, perspective ? &state.sublayerTransform : nullptr, centre);
        }
    }
    cairo_restore(cr);

    LayerDecorations::drawBorder(cr, state);

    if (group) {
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, std::clamp(state.opacity, 0.0, 1.0));
    }
}

Compositor::Content* Compositor::contentOf(CALayer& layer, const CALayerState& state) {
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
    if (!isNew && c.generation == layer.displayGeneration() && c.bounds == state.bounds) return &c;

    c.generation = layer.displayGeneration();
    c.bounds = state.bounds;
    if (c.surface) {
        cairo_surface_destroy(c.surface);
        c.surface = nullptr;
    }
    int width = int(std::ceil(state.bounds.size.width * scale_)), height = int(std::ceil(state.bounds.size.height * scale_));
    if (width <= 0 || height <= 0 || drawnStraight(layer, state, scale_)) return nullptr;

    ++stats_.contentRedraws;
    // Most views draw nothing of their own, and many draw a little in a large box: the view
    // draws into a recording first, and only the pixels it inked get a buffer.
    cairo_surface_t* recording = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr);
    cairo_t* content = cairo_create(recording);
    cairo_scale(content, scale_, scale_);
    cairo_translate(content, -state.bounds.origin.x, -state.bounds.origin.y);
    auto context = std::make_shared<CGContext>(content, state.bounds.size, scale_);
    cairo_destroy(content);
    UIGraphicsPushContext(context);
    bool drew = view->drawContent(state.bounds);
    UIGraphicsPopContext();
    context.reset();
    if (drew) {
        double ix = 0, iy = 0, iw = 0, ih = 0;
        cairo_recording_surface_ink_extents(recording, &ix, &iy, &iw, &ih);
        int x0 = std::max(0, int(std::floor(ix))), y0 = std::max(0, int(std::floor(iy)));
        int x1 = std::min(width, int(std::ceil(ix + iw))), y1 = std::min(height, int(std::ceil(iy + ih)));
        if (x1 > x0 && y1 > y0) {
            cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, x1 - x0, y1 - y0);
            cairo_t* replay = cairo_create(image);
            cairo_set_source_surface(replay, recording, -x0, -y0);
            cairo_paint(replay);
            cairo_destroy(replay);
            c.surface = image;
            c.x = x0;
            c.y = y0;
        }
    }
    cairo_surface_destroy(recording);
    return &c;
}

namespace {

// The smallest pixel rectangle holding the rectangle r under the affine matrix m.
PixelRect pixelBox(const double (&m)[6], CGRect r, int margin) {
    double xs[4] = {r.origin.x, r.origin.x + r.size.width, r.origin.x, r.origin.x + r.size.width};
    double ys[4] = {r.origin.y, r.origin.y, r.origin.y + r.size.height, r.origin.y + r.size.height};
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
    for (int i = 0; i < 4; ++i) {
        double x = m[0] * xs[i] + m[2] * ys[i] + m[4], y = m[1] * xs[i] + m[3] * ys[i] + m[5];
        minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
    }
    if (!(maxX >= minX) || !(maxY >= minY) || std::abs(minX) > 1e7 || std::abs(maxX) > 1e7 || std::abs(minY) > 1e7 ||
        std::abs(maxY) > 1e7)
        return {};
    int x0 = int(std::floor(minX)) - margin, y0 = int(std::floor(minY)) - margin;
    int x1 = int(std::ceil(maxX)) + margin, y1 = int(std::ceil(maxY)) + margin;
    return {x0, y0, x1 - x0, y1 - y0};
}

PixelRect intersection(PixelRect a, PixelRect b) {
    int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    int x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

PixelRect unite(PixelRect a, PixelRect b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    int x1 = std::max(a.x + a.width, b.x + b.width), y1 = std::max(a.y + a.height, b.y + b.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

// m := m * (a b c d tx ty), the second applied first.
void concat(double (&m)[6], double a, double b, double c, double d, double tx, double ty) {
    double r[6] = {m[0] * a + m[2] * b,  m[1] * a + m[3] * b,  m[0] * c + m[2] * d,
                   m[1] * c + m[3] * d,  m[0] * tx + m[2] * ty + m[4], m[1] * tx + m[3] * ty + m[5]};
    std::copy(r, r + 6, m);
}

// Few rectangles: overlapping or touching ones merge, and past a handful all become one.
void addDamage(std::vector<PixelRect>& damage, PixelRect r) {
    if (r.empty()) return;
    for (bool merged = true; merged;) {
        merged = false;
        for (auto it = damage.begin(); it != damage.end(); ++it) {
            if (it->x > r.x + r.width || r.x > it->x + it->width || it->y > r.y + r.height || r.y > it->y + it->height)
                continue;
            r = unite(r, *it);
            damage.erase(it);
            merged = true;
            break;
        }
    }
    damage.push_back(r);
    if (damage.size() > 8) {
        PixelRect all;
        for (auto& d : damage) all = unite(all, d);
        damage.assign(1, all);
    }
}

// Whether the layer draws as it did: every value the compositor reads, colours and
// images by identity.
bool sameLook(const CALayerState& a, const CALayerState& b) {
    return a.bounds == b.bounds && a.position == b.position && a.anchorPoint == b.anchorPoint &&
           !(a.transform != b.transform) && a.opacity == b.opacity && a.hidden == b.hidden &&
           a.masksToBounds == b.masksToBounds && a.backgroundColor == b.backgroundColor &&
           a.cornerRadius == b.cornerRadius && a.borderWidth == b.borderWidth && a.borderColor == b.borderColor &&
           a.shadowColor == b.shadowColor && a.shadowOpacity == b.shadowOpacity && a.shadowOffset == b.shadowOffset &&
           a.shadowRadius == b.shadowRadius && a.contents == b.contents && a.zPosition == b.zPosition &&
           a.sublayerTransform == b.sublayerTransform;
}

bool sameSublayers(const std::vector<const CALayer*>& seen, const std::vector<std::shared_ptr<CALayer>>& now) {
    if (seen.size() != now.size()) return false;
    for (std::size_t i = 0; i < now.size(); ++i)
        if (seen[i] != now[i].get()) return false;
    return true;
}

}  // namespace

struct Compositor::Walk {
    std::vector<PixelRect> damage;
    PixelRect screen;
    std::vector<SoftEdge> soft;
    // Layers that blur what lies under them: damage anywhere under one repaints all of it.
    std::vector<PixelRect> backdrops;
};

// The layer's pixels: its bounds (and shadow) with its sublayers', clipped where a layer
// masks. A layer that changed damages where its pixels were and where they are now, for it
// and every layer under it in the tree; the others pass the question on to their sublayers.
// A subtree in which nothing changed since it was last walked, under layers that did not
// change either, stands and draws as it did: it is not walked again, so a frame costs what
// changed, not every layer in the window (thousands of tiles out of sight, say).
// `still`: nothing in the subtree animates, so it may be passed over next time.
PixelRect Compositor::visit(Walk& walk, CALayer& layer, const double (&matrix)[6], PixelRect clip, bool aboveChanged,
                            bool& still) {
    if (!aboveChanged) {
        auto found = seen_.find(&layer);
        if (found != seen_.end()) {
            Seen& last = found->second;
            if (last.still && last.state && last.subtreeChanges == layer.subtreeChangeCount() && last.inkChanges == inkChanges_ &&
                last.owner.lock().get() == static_cast<NSObject*>(&layer)) {
                last.walk = walk_;
                walk.soft.insert(walk.soft.end(), last.softBelow.begin(), last.softBelow.end());
                walk.backdrops.insert(walk.backdrops.end(), last.backdropsBelow.begin(), last.backdropsBelow.end());
                still = true;
                return last.pixels;
            }
        }
    }
    ++layersWalked_;
    CALayerState state = layer.hasRunningAnimations() ? layer.presentation() : layer.model();
    // A running transition changes the layer's pixels on every frame, as an animation does.
    bool animated = layer.hasRunningAnimations() || layer.runningTransition() != nullptr;
    auto& seen = seen_[&layer];
    bool isNew = seen.walk == 0 || !seen.state || seen.owner.lock().get() != static_cast<NSObject*>(&layer);
    bool changed = isNew || animated || seen.animated || seen.generation != layer.displayGeneration() ||
                   !sameLook(*seen.state, state) || !sameSublayers(seen.sublayers, layer.sublayers());
    PixelRect before = seen.pixels;  // empty for a layer never seen
    seen.walk = walk_;  // in the tree: what is forgotten below during this walk is not this
    const std::size_t softFrom = walk.soft.size(), backdropsFrom = walk.backdrops.size();
    // The sublayers walked last time (the record keeps them until its update below); those
    // not walked this time are forgotten.
    const std::vector<const CALayer*>& walkedBefore = seen.sublayers;
    still = !animated;

    PixelRect pixels;
    // Layers in perspective (or holding layers in perspective) are not mapped affinely:
    // they count as covering their whole clip and as changed on every walk, so whatever
    // moves inside them is repainted.
    if (drawable(state) && (!CATransform3DIsAffine(state.transform) || !CATransform3DIsIdentity(state.sublayerTransform))) {
        PixelRect whole = clip;
        if (!aboveChanged) {
            addDamage(walk.damage, before);
            addDamage(walk.damage, whole);
        }
        for (const CALayer* sublayer : walkedBefore) forget(walk, sublayer);
        auto& record = seen_[&layer];
        if (isNew) record.owner = layer.weak_from_this();
        record.state = std::make_unique<CALayerState>(state);
        record.generation = layer.displayGeneration();
        record.sublayers.clear();
        for (auto& sublayer : layer.sublayers()) record.sublayers.push_back(sublayer.get());
        record.animated = true;
        record.pixels = whole;
        record.sublayerPixels.clear();
        record.walk = walk_;
        record.still = still = false;
        return whole;
    }
    bool walkedBelow = false;
    std::vector<PixelRect> below;  // each sublayer's pixels, in order
    if (drawable(state)) {
        double m[6];
        std::copy(matrix, matrix + 6, m);
        concat(m, 1, 0, 0, 1, state.position.x, state.position.y);
        if (state.transform != CATransform3DIdentity) {
            CGAffineTransform t = CATransform3DGetAffineTransform(state.transform);
            concat(m, t.a, t.b, t.c, t.d, t.tx, t.ty);
        }
        concat(m, 1, 0, 0, 1, -state.anchorPoint.x * state.bounds.size.width, -state.anchorPoint.y * state.bounds.size.height);
        CGRect own{{0, 0}, state.bounds.size};
        if (state.shadowOpacity > 0) {
            CGFloat reach = std::abs(state.shadowRadius) + std::max(std::abs(state.shadowOffset.width), std::abs(state.shadowOffset.height));
            if (std::isfinite(reach)) own = CGRectInset(own, -reach, -reach);
        }
        PixelRect box = pixelBox(m, own, 1);
        pixels = intersection(box, clip);
        bool turned = std::abs(m[1]) > 1e-9 || std::abs(m[2]) > 1e-9;
        // A view drawn straight shades the edges of what it draws as a clip meets them; one
        // that draws nothing of its own (a tall container) has no such edges.
        bool straight = drawnStraight(layer, state, scale_) && inksStraight(layer);
        // Only soft edges on the screen matter (and a grid's pictures out of sight are many).
        PixelRect onScreen = intersection(box, walk.screen);
        if ((state.cornerRadius > 0 || state.shadowOpacity > 0 || turned || straight) && !onScreen.empty()) {
            SoftEdge soft{onScreen, {}};
            if (!turned && !straight) {
                double edge = std::max(state.cornerRadius, state.borderWidth) + 1;
                // A shadow's edges inside the layer show only through a background that is
                // not opaque.
                bool opaque = state.backgroundColor && !state.backgroundColor->isPattern() && state.backgroundColor->alpha() >= 1;
                if (state.shadowOpacity > 0 && !opaque)
                    edge += std::abs(state.shadowRadius) + std::max(std::abs(state.shadowOffset.width), std::abs(state.shadowOffset.height));
                double x0 = m[0] * edge + m[4], y0 = m[3] * edge + m[5];
                double x1 = m[0] * (state.bounds.size.width - edge) + m[4], y1 = m[3] * (state.bounds.size.height - edge) + m[5];
                if (std::isfinite(x0 + x1 + y0 + y1) && x1 > x0 && y1 > y0) {
                    int ix0 = int(std::ceil(x0)), iy0 = int(std::ceil(y0)), ix1 = int(std::floor(x1)), iy1 = int(std::floor(y1));
                    if (ix1 > ix0 && iy1 > iy0) soft.inner = {ix0, iy0, ix1 - ix0, iy1 - iy0};
                }
            }
            walk.soft.push_back(soft);
        }
        if (backdropBlurRadius(layer) > 0)
            walk.backdrops.push_back(intersection(pixelBox(m, {{0, 0}, state.bounds.size}, 1), walk.screen));
        PixelRect inside = state.masksToBounds ? intersection(pixelBox(m, {{0, 0}, state.bounds.size}, 1), clip) : clip;
        concat(m, 1, 0, 0, 1, -state.bounds.origin.x, -state.bounds.origin.y);
        if (!inside.empty() || !state.masksToBounds) {
            walkedBelow = true;
            auto sublayers = layer.sublayers();
            below.reserve(sublayers.size());
            for (auto& sublayer : sublayers) {
                below.emplace_back();
                if (!sublayer) continue;
                bool stillBelow = true;
                below.back() = visit(walk, *sublayer, m, inside, aboveChanged || changed, stillBelow);
                pixels = unite(pixels, below.back());
                still = still && stillBelow;
            }
        }
    }
    // Sublayers gone, or no longer walked (under a layer hidden or clipped away): their
    // records go, and where they were is painted again.
    if (changed || !walkedBelow)
        for (const CALayer* sublayer : walkedBefore) forget(walk, sublayer);
    if (changed && !aboveChanged) {
        addDamage(walk.damage, before);
        addDamage(walk.damage, pixels);
    }
    auto& record = seen_[&layer];
    if (isNew) record.owner = layer.weak_from_this();
    if (changed) {
        record.state = std::make_unique<CALayerState>(state);
        record.sublayers.clear();
        for (auto& sublayer : layer.sublayers()) record.sublayers.push_back(sublayer.get());
    }
    record.generation = layer.displayGeneration();
    record.animated = animated;
    record.pixels = pixels;
    record.walk = walk_;
    record.subtreeChanges = layer.subtreeChangeCount();
    record.inkChanges = inkChanges_;
    record.sublayerPixels = std::move(below);
    record.still = still;
    if (still) {
        record.softBelow.assign(walk.soft.begin() + std::ptrdiff_t(softFrom), walk.soft.end());
        record.backdropsBelow.assign(walk.backdrops.begin() + std::ptrdiff_t(backdropsFrom), walk.backdrops.end());
    } else {
        record.softBelow.clear();
        record.backdropsBelow.clear();
    }
    return pixels;
}

// A layer out of the tree (with all under it): unless it was walked this time after all
// (moved elsewhere in the tree), its record goes and its last pixels are damage.
void Compositor::forget(Walk& walk, const CALayer* layer) {
    auto found = seen_.find(layer);
    if (found == seen_.end() || found->second.walk == walk_) return;
    Seen gone = std::move(found->second);
    seen_.erase(found);
    treeShrank_ = true;
    addDamage(walk.damage, gone.pixels);
    for (const CALayer* sublayer : gone.sublayers) forget(walk, sublayer);
}

void Compositor::forgetDamage() {
    seen_.clear();
    treeShrank_ = true;
}

bool Compositor::setCoverBox(CALayer& root, const PixelRect* box) {
    covered_.clear();
    if (!box || box->empty()) return false;
    std::vector<const CALayer*> line;
    std::size_t cover = 0;
    bool found = false;
    double x = 0, y = 0;  // the layer's superlayer's bounds origin, in points on the screen
    for (CALayer* layer = &root; layer;) {
        if (layer->hasRunningAnimations() || layer->runningTransition()) break;
        const CALayerState& s = layer->model();
        if (!drawable(s) || s.opacity < 0.999 || !CATransform3DIsIdentity(s.transform) ||
            !CATransform3DIsIdentity(s.sublayerTransform))
            break;
        double x0 = (x + s.position.x - s.anchorPoint.x * s.bounds.size.width) * scale_;
        double y0 = (y + s.position.y - s.anchorPoint.y * s.bounds.size.height) * scale_;
        double x1 = x0 + s.bounds.size.width * scale_, y1 = y0 + s.bounds.size.height * scale_;
        bool covers = x0 <= box->x && y0 <= box->y && x1 >= box->x + box->width && y1 >= box->y + box->height;
        if (!covers) break;  // parts of the box show what lies under it, or lie outside its clip
        bool opaque = s.backgroundColor && !s.backgroundColor->isPattern() && s.backgroundColor->alpha() >= 1 &&
                      !(s.cornerRadius > 0) && !(backdropBlurRadius(*layer) > 0);
        if (opaque) {
            found = true;
            cover = line.size();
        }
        line.push_back(layer);
        // The sublayer drawn first: the first of those nearest the back.
        CALayer* first = nullptr;
        for (auto& sublayer : layer->sublayers()) {
            if (!sublayer) continue;
            if (!first || sublayer->model().zPosition < first->model().zPosition) first = sublayer.get();
        }
        x = x0 / scale_ - s.bounds.origin.x;
        y = y0 / scale_ - s.bounds.origin.y;
        layer = first;
    }
    if (found) covered_.assign(line.begin(), line.begin() + std::ptrdiff_t(cover));
    return found;
}

// While painting damage: whether the layer and its sublayers lay outside it at the last walk.
bool Compositor::culled(const CALayer& layer) const {
    if (!culling_) return false;
    // A record is of a layer in the tree: walked now, or standing as when it last was.
    auto seen = seen_.find(&layer);
    if (seen == seen_.end() || seen->second.walk == 0) return false;
    return outsideCull(seen->second.pixels);
}

bool Compositor::inksStraight(const CALayer& layer) const {
    auto slot = content_.find(&layer);
    return slot == content_.end() || slot->second->straightInked;
}

bool Compositor::outsideCull(const PixelRect& p) const {
    return culling_ && (p.empty() || p.x >= cull_.x + cull_.width || p.x + p.width <= cull_.x ||
                        p.y >= cull_.y + cull_.height || p.y + p.height <= cull_.y);
}

const std::vector<PixelRect>* Compositor::sublayerPixels(const CALayer& layer,
                                                         const std::vector<std::shared_ptr<CALayer>>& sublayers) const {
    if (!culling_) return nullptr;
    auto seen = seen_.find(&layer);
    if (seen == seen_.end() || seen->second.walk == 0 || seen->second.sublayerPixels.size() != sublayers.size() ||
        !sameSublayers(seen->second.sublayers, sublayers))
        return nullptr;
    return &seen->second.sublayerPixels;
}

std::vector<PixelRect> Compositor::collectDamage(const std::vector<CALayer*>& roots, int width, int height) {
    bool first = seen_.empty();
    ++walk_;
    layersWalked_ = 0;
    Walk walk;
    walk.screen = {0, 0, width, height};
    double m[6] = {scale_, 0, 0, scale_, 0, 0};
    // Layers drawn last time and not now (removed, or under one now hidden) leave a hole:
    // the walk forgets them where it finds them gone.
    for (CALayer* root : roots) {
        bool still = true;
        if (root) visit(walk, *root, m, walk.screen, false, still);
    }
    if (first) return {walk.screen};
    // Damage that reaches into a soft-edged layer takes all of it.
    for (int round = 0; round < 16; ++round) {
        bool grew = false;
        for (const SoftEdge& soft : walk.soft) {
            bool cut = false;
            for (const PixelRect& d : walk.damage) {
                PixelRect common = intersection(soft.box, d);
                if (common.empty() || common == soft.box || intersection(soft.inner, d) == d) continue;
                cut = true;
                break;
            }
            if (cut) {
                addDamage(walk.damage, soft.box);
                grew = true;
            }
        }
        for (const PixelRect& box : walk.backdrops) {
            bool under = false, whole = false;
            for (const PixelRect& d : walk.damage) {
                PixelRect common = intersection(box, d);
                under = under || !common.empty();
                whole = whole || common == box;
            }
            if (under && !whole) {
                addDamage(walk.damage, box);
                grew = true;
            }
        }
        if (!grew) break;
    }
    std::vector<PixelRect> damage;
    for (auto& d : walk.damage)
        if (auto r = intersection(d, walk.screen); !r.empty()) damage.push_back(r);
    return damage;
}

void Compositor::forgetBackdrops() { backdrops_.clear(); }

void Compositor::endFrame() {
    // Content and blurs go with their layers. Only a frame after layers left the tree, or
    // one that drew layers in no tree (a snapshot), has any to let go: a frame that changed
    // little costs little however many layers keep content.
    if (treeShrank_ || keptOutsideTree_ || content_.size() != contentAtSweep_ ||
        backdrops_.size() != backdropsAtSweep_) {
        keptOutsideTree_ = false;
        // Kept while the layer stays in the tree, drawn or not: a layer left out of a frame
        // only because it lay outside the damage keeps its content.
        auto sweep = [&](auto& kept) {
            for (auto it = kept.begin(); it != kept.end();) {
                auto seen = seen_.find(it->first);
                bool inTree = seen != seen_.end() && seen->second.walk != 0;
                if ((it->second->lastFrame != frame_ && !inTree) || it->second->owner.expired()) {
                    it = kept.erase(it);
                } else {
                    keptOutsideTree_ = keptOutsideTree_ || !inTree;
                    ++it;
                }
            }
        };
        sweep(backdrops_);
        sweep(content_);
        treeShrank_ = false;
        contentAtSweep_ = content_.size();
        backdropsAtSweep_ = backdrops_.size();
    }
    ++frame_;
}
