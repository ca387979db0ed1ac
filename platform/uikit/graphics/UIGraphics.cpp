/*
 * Keeps one process-wide stack of drawing contexts, where image contexts own a cairo image surface
 * and pushed contexts own none. UIGraphicsBeginImageContextWithOptions pushes an image context
 * sized in whole pixels, UIGraphicsGetImageFromCurrentImageContext copies the top surface into a
 * UIImage, and UIGraphicsEndImageContext destroys that surface and pops. UIGraphicsPushContext and
 * UIGraphicsPopContext do the same for borrowed contexts. Each kind only ends its own kind, so
 * begins and pushes must be closed in reverse order: an End while a pushed context is on top does
 * nothing.
 */
#include "uikit/graphics/UIGraphics.h"

#include <cairo.h>

#include <cmath>
#include <vector>

#include "uikit/graphics/UIImage.h"

namespace {

struct ContextEntry {
    std::shared_ptr<CGContext> context;
    cairo_surface_t* surface = nullptr;  // owned when this is an image context
    CGFloat scale = 1;
};

// A function-local static, built on first use and shared by every caller in the process.
std::vector<ContextEntry>& contextStack() {
    static std::vector<ContextEntry> stack;
    return stack;
}

}  // namespace

void UIGraphicsBeginImageContext(CGSize size) { UIGraphicsBeginImageContextWithOptions(size, false, 1); }

void UIGraphicsBeginImageContextWithOptions(CGSize size, bool opaque, CGFloat scale) {
    // Zero, negative, NaN or infinite scales all become kUIMainScreenScale, so a scale of 0 gives
    // 2.
    if (!(scale > 0) || !std::isfinite(scale)) scale = kUIMainScreenScale;
    auto pixels = [scale](CGFloat points) {
        // Rounds up to whole pixels and caps each side at 32767; for example 10.3 points at scale
        // 2 gives ceil(20.6) = 21 pixels, while NaN or a non-positive size gives 0.
        return (std::isfinite(points) && points > 0) ? int(std::min(std::ceil(points * scale), 32767.0)) : 0;
    };
    int width = pixels(size.width), height = pixels(size.height);
    cairo_surface_t* surface =
        cairo_image_surface_create(opaque ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, scale, scale);
    // The point size comes back from the rounded pixels, so 21 pixels at scale 2 is 10.5 points, a
    // little larger than the 10.3 asked for.
    auto context = std::make_shared<CGContext>(cr, CGSize{width / scale, height / scale}, scale);
    cairo_destroy(cr);
    // The entry keeps the surface's creation reference; UIGraphicsEndImageContext releases it.
    contextStack().push_back({context, surface, scale});
}

std::shared_ptr<CGContext> UIGraphicsGetCurrentContext() {
    auto& stack = contextStack();
    return stack.empty() ? nullptr : stack.back().context;
}

std::shared_ptr<UIImage> UIGraphicsGetImageFromCurrentImageContext() {
    auto& stack = contextStack();
    // A pushed context has no surface of its own, so there is nothing to copy.
    if (stack.empty() || !stack.back().surface) return nullptr;
    cairo_surface_t* surface = stack.back().surface;
    // Flushes pending drawing so the copy sees every pixel drawn so far.
    cairo_surface_flush(surface);
    int width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
    if (width <= 0 || height <= 0) return nullptr;
    // A copy, so drawing on after this does not change the image handed out.
    cairo_surface_t* copy = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(copy);
    cairo_set_source_surface(cr, surface, 0, 0);
    // SOURCE replaces the blank copy's pixels outright, alpha included, rather than blending onto
    // them.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    auto image = UIImage::imageWithSurface(copy, stack.back().scale);
    // The UIImage constructor took its own reference, so this drops only the one made here.
    cairo_surface_destroy(copy);
    return image;
}

void UIGraphicsEndImageContext() {
    auto& stack = contextStack();
    if (stack.empty() || !stack.back().surface) return;  // not an image context: nothing to end
    cairo_surface_destroy(stack.back().surface);
    stack.pop_back();
}

void UIGraphicsPushContext(std::shared_ptr<CGContext> context) {
    // A null context is ignored and pushes nothing, so no Pop is then needed.
    if (context) contextStack().push_back({std::move(context), nullptr, 1});
}

void UIGraphicsPopContext() {
    auto& stack = contextStack();
    // Only a pushed context is popped; an image context on top is left for
    // UIGraphicsEndImageContext.
    if (!stack.empty() && !stack.back().surface) stack.pop_back();
}
