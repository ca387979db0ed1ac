#include "web/UIWebView.h"

#include <algorithm>
#include <cmath>

#include "foundation/Log.h"
#include "uikit/graphics/UIGraphics.h"
#include "web/WebPage.h"

namespace {

// How far a finger moves before a touch scrolls instead of tapping.
constexpr CGFloat kDragThreshold = 10;

}  // namespace

bool UIWebViewDelegate::webViewShouldStartLoadWithRequest(UIWebView&, const std::shared_ptr<NSURLRequest>&,
                                                          UIWebViewNavigationType) {
    return true;
}
void UIWebViewDelegate::webViewDidStartLoad(UIWebView&) {}
void UIWebViewDelegate::webViewDidFinishLoad(UIWebView&) {}
void UIWebViewDelegate::webViewDidFailLoadWithError(UIWebView&, const std::shared_ptr<NSError>&) {}

UIWebView::AlertPanel& UIWebView::runJavaScriptAlertPanelWithMessage() {
    static AlertPanel hook([](UIWebView&, const std::string& message) { NSLog("web: script alert: %s", message.c_str()); });
    return hook;
}

UIWebView::ConfirmPanel& UIWebView::runJavaScriptConfirmPanelWithMessage() {
    static ConfirmPanel hook([](UIWebView&, const std::string& message) {
        NSLog("web: script confirm (answered no): %s", message.c_str());
        return false;
    });
    return hook;
}

UIWebView::UIWebView(CGRect frame) : UIView(frame) {
    WebPage::Client client;
    // Each call keeps the view alive while its delegate runs: a delegate may drop the
    // last reference to the view (by leaving its screen) from inside the call.
    client.shouldStartLoad = [this](const std::shared_ptr<NSURLRequest>& request, UIWebViewNavigationType type) {
        auto keep = self();
        auto d = delegate();
        return d ? d->webViewShouldStartLoadWithRequest(*this, request, type) : true;
    };
    client.didStartLoad = [this] {
        auto keep = self();
        if (auto d = delegate()) d->webViewDidStartLoad(*this);
    };
    client.didFinishLoad = [this] {
        auto keep = self();
        if (auto d = delegate()) d->webViewDidFinishLoad(*this);
    };
    client.didFailLoad = [this](const std::shared_ptr<NSError>& error) {
        auto keep = self();
        if (auto d = delegate()) d->webViewDidFailLoadWithError(*this, error);
    };
    client.alert = [this](const std::string& message) {
        auto keep = self();
        runJavaScriptAlertPanelWithMessage()(*this, message);
    };
    client.confirm = [this](const std::string& message) {
        auto keep = self();
        return runJavaScriptConfirmPanelWithMessage()(*this, message);
    };
    client.contentChanged = [this] { contentChanged(); };
    page_ = std::make_unique<WebPage>(std::move(client));
    page_->setViewport(bounds().size);
}

UIWebView::~UIWebView() = default;

void UIWebView::loadRequest(const std::shared_ptr<NSURLRequest>& request) {
    auto keep = self();
    page_->loadRequest(request);
}

void UIWebView::loadHTMLString(const std::string& html, const std::shared_ptr<NSURL>& baseURL) {
    auto keep = self();
    page_->loadHTMLString(html, baseURL);
}

void UIWebView::goBack() {
    auto keep = self();
    page_->goBack();
}

void UIWebView::goForward() {
    auto keep = self();
    page_->goForward();
}

void UIWebView::reload() {
    auto keep = self();
    page_->reload();
}

void UIWebView::stopLoading() {
    auto keep = self();
    page_->stopLoading();
}

bool UIWebView::isLoading() const { return page_->isLoading(); }
bool UIWebView::canGoBack() const { return page_->canGoBack(); }
bool UIWebView::canGoForward() const { return page_->canGoForward(); }
std::shared_ptr<NSURLRequest> UIWebView::request() const { return page_->request(); }

std::string UIWebView::stringByEvaluatingJavaScriptFromString(const std::string& script) {
    auto keep = self();
    return page_->evaluateScript(script);
}

CGSize UIWebView::contentSize() const {
    const auto& page = page_->document();
    return page ? page->contentSize() : bounds().size;
}

void UIWebView::setContentOffset(CGPoint offset) {
    CGSize content = contentSize(), visible = bounds().size;
    offset.x = std::clamp(offset.x, 0.0, std::max(0.0, content.width - visible.width));
    offset.y = std::clamp(offset.y, 0.0, std::max(0.0, content.height - visible.height));
    if (offset == contentOffset_) return;
    contentOffset_ = offset;
    setNeedsDisplay();
}

void UIWebView::contentChanged() {
    const WebDocument* shown = page_->document().get();
    if (shown != shownDocument_) {
        shownDocument_ = shown;
        contentOffset_ = CGPointZero;
    } else {
        setContentOffset(contentOffset_);
    }
    setNeedsDisplay();
}

void UIWebView::layoutSubviews() { page_->setViewport(bounds().size); }

void UIWebView::drawRect(CGRect rect) {
    auto context = UIGraphicsGetCurrentContext();
    const auto& page = page_->document();
    if (!context || !page) return;
    page_->setViewport(bounds().size);
    page->draw(context->cairo(), CGPointMake(-contentOffset_.x, -contentOffset_.y),
               CGRectOffset(rect, contentOffset_.x, contentOffset_.y));
}

void UIWebView::touchesBegan(const UITouchSet& touches, UIEvent*) {
    if (touches.empty()) return;
    touchStart_ = touches.front()->locationInView(this);
    offsetAtTouchStart_ = contentOffset_;
    dragging_ = false;
}

void UIWebView::touchesMoved(const UITouchSet& touches, UIEvent*) {
    if (touches.empty()) return;
    CGPoint p = touches.front()->locationInView(this);
    CGFloat dx = p.x - touchStart_.x, dy = p.y - touchStart_.y;
    if (!dragging_ && std::hypot(dx, dy) < kDragThreshold) return;
    dragging_ = true;
    setContentOffset(CGPointMake(offsetAtTouchStart_.x - dx, offsetAtTouchStart_.y - dy));
}

void UIWebView::touchesEnded(const UITouchSet& touches, UIEvent*) {
    if (touches.empty() || dragging_) return;
    auto keep = self();
    page_->setViewport(bounds().size);
    CGPoint p = touches.front()->locationInView(this);
    page_->tapAt(CGPointMake(p.x + contentOffset_.x, p.y + contentOffset_.y));
}

void UIWebView::touchesCancelled(const UITouchSet&, UIEvent*) { dragging_ = false; }
