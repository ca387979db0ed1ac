#pragma once
// What the scroll benchmarks check of every frame they time: each view on screen that was
// given a picture's address shows a picture. A frame drawn without its pictures costs less
// than one with them, so a benchmark whose pictures stop arriving (a renamed file, a dead
// server) must say so instead of reporting a faster figure.

#include <benchmark/benchmark.h>

#include <string>

#include "kits/imagecache/RemoteImage.h"
#include "uikit/UIButton.h"
#include "uikit/UIImageView.h"
#include "uikit/UIWindow.h"

namespace scrollbench {

struct PictureCount {
    long asked = 0;  // views on screen given an address
    long drawn = 0;  // of those, the views showing a picture
    std::string firstMissing;

    long missing() const { return asked - drawn; }

    // Counts the views on screen under `root`: inside its bounds and every clipping
    // ancestor's, with no hidden or transparent view on the way.
    void countOnScreen(const UIView& root) { visit(root, root, root.bounds()); }

    // Reports the counts, and an error instead of the figures when a picture was missing.
    void report(benchmark::State& state) const {
        state.counters["pictures_asked"] = double(asked);
        state.counters["pictures_drawn"] = double(drawn);
        if (missing() > 0)
            state.SkipWithError((std::to_string(missing()) + " of " + std::to_string(asked) +
                                 " pictures asked for were not drawn, first " + firstMissing)
                                    .c_str());
    }

private:
    static bool empty(CGRect rect) { return !(rect.size.width > 0 && rect.size.height > 0); }

    // `visible`: the part of the root its clipping ancestors leave, in the root's space.
    void visit(const UIView& view, const UIView& root, CGRect visible) {
        if (view.isHidden() || view.alpha() < 0.01) return;
        CGRect shown = CGRectIntersection(view.convertRectToView(view.bounds(), &root), visible);
        if (!empty(shown)) tally(view);
        // What a clipping view holds shows only inside it.
        CGRect inside = view.clipsToBounds() ? shown : visible;
        if (empty(inside)) return;
        for (auto& subview : view.subviews()) visit(*subview, root, inside);
    }

    void tally(const UIView& view) {
        std::string url = imageURL(view);
        if (url.empty()) return;
        ++asked;
        bool shown = false;
        if (auto* imageView = dynamic_cast<const UIImageView*>(&view))
            shown = imageView->image() != nullptr;
        else if (auto* button = dynamic_cast<const UIButton*>(&view))
            shown = button->imageForState(UIControlStateNormal) != nullptr;
        if (shown)
            ++drawn;
        else if (firstMissing.empty())
            firstMissing = url;
    }
};

}  // namespace scrollbench
