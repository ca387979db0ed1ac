/*
 * WebPageView is kept the size of the scroll view's visible bounds and moved onto them at every
 * layout, offset change or page change, so its frame origin equals the content offset. Drawing and
 * taps add or subtract that origin to convert between view and page coordinates.
 */
#include "web/WebScrollView.h"

#include "uikit/graphics/UIGraphics.h"
#include "web/WebDocument.h"

WebPageView::WebPageView(Document document, Tap tap) : document_(std::move(document)), tap_(std::move(tap)) {
    setOpaque(false);
}

void WebPageView::drawRect(CGRect rect) {
    auto context = UIGraphicsGetCurrentContext();
    auto page = document_ ? document_() : nullptr;
    if (!context || !page) return;
    CGPoint origin = frame().origin;  // where this view sits in the page
    // Example: origin (0,500) with dirty rect (0,0,320,480) draws the page area from y 500 to 980,
    // shifted up by 500.
    page->draw(context->cairo(), CGPointMake(-origin.x, -origin.y), CGRectOffset(rect, origin.x, origin.y));
}

// A tap counts only when the touch began in this view and was not cancelled; moving does not clear
// it.
void WebPageView::touchesBegan(const UITouchSet& touches, UIEvent*) { touchDown_ = !touches.empty(); }
void WebPageView::touchesMoved(const UITouchSet&, UIEvent*) {}

void WebPageView::touchesEnded(const UITouchSet& touches, UIEvent*) {
    if (!touchDown_ || touches.empty()) return;
    touchDown_ = false;
    CGPoint p = touches.front()->locationInView(this);
    CGPoint origin = frame().origin;
    if (tap_) tap_(CGPointMake(p.x + origin.x, p.y + origin.y));
}

void WebPageView::touchesCancelled(const UITouchSet&, UIEvent*) { touchDown_ = false; }

WebScrollView::WebScrollView(std::shared_ptr<WebPageView> pageView) : pageView_(std::move(pageView)) {
    addSubview(pageView_);
    placePageView();
}

void WebScrollView::layoutSubviews() {
    UIScrollView::layoutSubviews();
    placePageView();
}

void WebScrollView::contentOffsetDidChange() { placePageView(); }

void WebScrollView::placePageView() {
    CGRect visible = bounds();
    if (pageView_->frame() != visible) pageView_->setFrame(visible);
    // Redraws even when the frame did not change, since the page under the view moves with the
    // offset.
    pageView_->setNeedsDisplay();
}
