/*
 * Adjusts a web view by walking the scroll views among its direct subviews and calling a setter on
 * each; the transparency helpers change only the web view itself.
 */
#include "QXControls/Categories/UIWebView/UIWebView+Style.h"

#include "uikit/UIImageView.h"
#include "uikit/graphics/UIColor.h"
#include "uikit/scroll/UIScrollView.h"
#include "web/UIWebView.h"

namespace {
// Only direct subviews are visited, so scroll views nested deeper are left alone.
template <class Body>
void eachScrollView(UIWebView& webView, Body body) {
    for (auto& view : webView.subviews())
        if (auto* scroll = dynamic_cast<UIScrollView*>(view.get())) body(*scroll);
}
}  // namespace

void setShadowViewHidden(UIWebView& webView, bool hidden) {
    eachScrollView(webView, [&](UIScrollView& scroll) {
        // The horizontal indicator is turned off whether the image views are being hidden or
        // shown.
        scroll.setShowsHorizontalScrollIndicator(false);
        for (auto& inner : scroll.subviews())
            if (dynamic_cast<UIImageView*>(inner.get())) inner->setHidden(hidden);
    });
}

void setShowsHorizontalScrollIndicator(UIWebView& webView, bool shows) {
    eachScrollView(webView, [&](UIScrollView& scroll) { scroll.setShowsHorizontalScrollIndicator(shows); });
}

void setShowsVerticalScrollIndicator(UIWebView& webView, bool shows) {
    eachScrollView(webView, [&](UIScrollView& scroll) { scroll.setShowsVerticalScrollIndicator(shows); });
}

void makeTransparent(UIWebView& webView) {
    webView.setBackgroundColor(UIColor::clearColor());
    webView.setOpaque(false);
}

void makeTransparentAndRemoveShadow(UIWebView& webView) {
    // Clear background and no opacity first, then every image view directly inside each scroll
    // view is hidden.
    makeTransparent(webView);
    setShadowViewHidden(webView, true);
}
