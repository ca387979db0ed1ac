/*
 * Draws a layer's shadow, background and border with cairo in the layer's local space, each built
 * from the same rounded outline that addOutline appends as a sub-path. The shadow stacks
 * translucent copies of that outline, the background fills it, and the border fills the ring
 * between it and an inset copy.
 */
#include "render/LayerDecorations.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "uikit/CALayer.h"
#include "uikit/graphics/CGContext.h"
#include "uikit/graphics/UIColor.h"

namespace LayerDecorations {

void addOutline(cairo_t* cr, CGSize size, CGFloat cornerRadius, CGFloat inset) {
    CGFloat x0 = inset, y0 = inset, x1 = size.width - inset, y1 = size.height - inset;
    if (x1 <= x0 || y1 <= y0) return;
    // The radius shrinks by the inset so an inset outline stays concentric, and is capped at half
    // the shorter side: 100x40 with radius 30 gives 20. A non-finite radius gives square corners.
    CGFloat r = std::clamp(std::isfinite(cornerRadius) ? cornerRadius - inset : 0.0, 0.0, std::min(x1 - x0, y1 - y0) / 2);
    cairo_new_sub_path(cr);
    if (r <= 0) {
        cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
        return;
    }
    cairo_arc(cr, x1 - r, y0 + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x1 - r, y1 - r, r, 0, M_PI / 2);
    cairo_arc(cr, x0 + r, y1 - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x0 + r, y0 + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

// Cairo has no blur; a few widening translucent outlines give a soft edge of about the
// shadow radius. The shadow follows the bounds outline, which is what a filled layer shows.
void drawShadow(cairo_t* cr, const CALayerState& state) {
    // A NaN opacity fails the positive test, so it draws nothing.
    if (!(state.shadowOpacity > 0) || !state.backgroundColor || state.backgroundColor->alpha() <= 0) return;
    auto color = state.shadowColor ? state.shadowColor : UIColor::blackColor();
    CGSize size = state.bounds.size;
    CGFloat radius = std::max(0.0, std::isfinite(state.shadowRadius) ? state.shadowRadius : 0.0);
    int steps = radius > 0 ? 4 : 1;
    CGFloat opacity = std::clamp(state.shadowOpacity, 0.0, 1.0);
    cairo_save(cr);
    cairo_translate(cr, state.shadowOffset.width, state.shadowOffset.height);
    for (int i = 0; i < steps; ++i) {
        // With radius 8 the four outlines grow by -4, -1.33, 1.33 and 4. Each is filled at a
        // quarter of the opacity, so the middle reaches full opacity and the edge fades.
        CGFloat grow = steps == 1 ? 0 : radius * (double(i) / (steps - 1) - 0.5);
        cairo_save(cr);
        cairo_translate(cr, -grow, -grow);
        cairo_new_path(cr);
        addOutline(cr, {size.width + 2 * grow, size.height + 2 * grow}, state.cornerRadius + std::max(0.0, grow));
        CGContext::setSource(cr, color, opacity / steps);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    cairo_restore(cr);
}

void drawBackground(cairo_t* cr, const CALayerState& state) {
    auto& color = state.backgroundColor;
    // Pattern colours are drawn whatever their alpha.
    if (!color || (!color->isPattern() && color->alpha() <= 0)) return;
    cairo_new_path(cr);
    addOutline(cr, state.bounds.size, state.cornerRadius);
    CGContext::setSource(cr, color);
    cairo_fill(cr);
}

// Inside the bounds, above the content and the sublayers.
void drawBorder(cairo_t* cr, const CALayerState& state) {
    CGFloat width = state.borderWidth;
    if (!(width > 0) || !std::isfinite(width)) return;
    auto color = state.borderColor ? state.borderColor : UIColor::blackColor();
    cairo_save(cr);
    cairo_new_path(cr);
    addOutline(cr, state.bounds.size, state.cornerRadius);
    // With the inset capped this way, a border at least half the shorter side leaves an empty
    // inner outline, so the whole shape is filled.
    addOutline(cr, state.bounds.size, state.cornerRadius, std::min(width, std::min(state.bounds.size.width, state.bounds.size.height) / 2));
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    CGContext::setSource(cr, color);
    cairo_fill(cr);
    cairo_restore(cr);
}

}  // namespace LayerDecorations
