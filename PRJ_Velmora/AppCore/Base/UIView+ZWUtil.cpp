/*
 * Draws hairlines as coloured sublayers named "LineLayer". undrawLine finds them by that name
 * alone, so any sublayer carrying the name counts as a line.
 */
#include "AppCore/Base/UIView+ZWUtil.h"

#include "uikit/CALayer.h"
#include "uikit/graphics/UIColor.h"

namespace {
constexpr const char* kLineLayerName = "LineLayer";
}

std::shared_ptr<CALayer> drawLineInRect(UIView& view, CGRect rect, std::shared_ptr<UIColor> color) {
    auto line = CALayer::layer();
    line->setFrame(rect);
    line->setName(kLineLayerName);
    line->setBackgroundColor(std::move(color));
    view.layer()->addSublayer(line);
    // Returned so a caller can remove this very line rather than the first one.
    return line;
}

std::shared_ptr<CALayer> drawLineInRect(UIView& view, CGRect rect) {
    return drawLineInRect(view, rect, UIColor::colorWithRed(217 / 255.0, 217 / 255.0, 217 / 255.0, 1));
}

void undrawLine(UIView& view) {
    const auto layers = view.layer()->sublayers();  // a copy: removal changes the list
    for (const auto& sub : layers) {
        if (sub->name() == kLineLayerName) {
            sub->removeFromSuperlayer();
            // Stops at the first match; when there is none, nothing changes.
            return;
        }
    }
}
