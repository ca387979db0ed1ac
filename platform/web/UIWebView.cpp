/*
 * The web view owns its WebPage and gives it a client whose callbacks reach the delegate or the
 * process-wide panel hooks. Its WebScrollView shows a WebPageView that reads the page's document
 * through a weak pointer and passes taps back to the page. When the page reports new content,
 * contentChanged sets the scroll view's content size and scrolls back to the start for a new
 * document. Layout keeps the scroll view's frame and the page's viewport equal to the bounds.
 */
#include "web/UIWebView.h"

#include <algorithm>
#include <cmath>

#include "foundation/Log.h"
#include "web/WebPage.h"
#include "web/WebScrollView.h"

bool UIWebViewDelegate::webViewShouldStartLoadWithRequest(UIWebView&, const std::shared_ptr<NSURLRequest>&,
                                                          UIWebViewNavigationType) {
    // The default lets every load start.
    return true;
}
void UIWebViewDelegate::webViewDidStartLoad(UIWebView&) {}
void UIWebViewDelegate::webViewDidFinishLoad(UIWebView&) {}
void UIWebViewDelegate::webViewDidFailLoadWithError(UIWebView&, const std::shared_ptr<NSError>&) {}

UIWebView::AlertPanel& UIWebView::runJavaScriptAlertPanelWithMessage() {
    // A function-local static built on the first call and shared by every web view; the default
    // only logs the message.
    static AlertPanel hook([](UIWebView&, const std::string& message) { NSLog("web: script alert: %s", message.c_str()); });
    return hook;
}

UIWebView::ConfirmPanel& UIWebView::runJavaScriptConfirmPanelWithMessage() {
    static ConfirmPanel hook([](UIWebView&, const std::string& message) {
        NSLog("web: script confirm (answered no): %s", message.c_str());
        // The default never accepts: a page's confirm always gets false.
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
        // With no delegate, every load is allowed.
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
    page_ = std::make_shared<WebPage>(std::move(client));
    // Sets the starting viewport; layoutSubviews sets it again whenever the bounds change.
    page_->setViewport(bounds().size);

    // The scroll view may outlive this view (a caller can keep it): it reaches the page
    // only while the page, and so this view, lives.
    std::weak_ptr<WebPage> page = page_;
    auto pageView = std::make_shared<WebPageView>(
        [page] {
            auto living = page.lock();
            return living ? living->document() : nullptr;
        },
        [this, page](CGPoint point) {
            if (page.expired()) return;
            auto keep = self();
            page_->tapAt(point);
        });
    scrollView_ = std::make_shared<WebScrollView>(pageView);
    scrollView_->setFrame(bounds());
    // The scroll view fills the bounds and grows with the view; layoutSubviews sets its frame
    // again as well.
    scrollView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    addSubview(scrollView_);
}

UIWebView::~UIWebView() = default;

void UIWebView::loadRequest(const std::shared_ptr<NSURLRequest>& request) {
    // Holds the view for the call, as the client callbacks do, because loading can reach the
    // delegate.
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

UIScrollView* UIWebView::contentScrollView() { return scrollView_.get(); }
bool UIWebView::canGoBack() const { return page_->canGoBack(); }
bool UIWebView::canGoForward() const { return page_->canGoForward(); }
std::shared_ptr<NSURLRequest> UIWebView::request() const { return page_->request(); }

std::string UIWebView::stringByEvaluatingJavaScriptFromString(const std::string& script) {
    auto keep = self();
    return page_->evaluateScript(script);
}

std::shared_ptr<UIScrollView> UIWebView::scrollView() const { return scrollView_; }

void UIWebView::contentChanged() {
    // The document may be null before anything has loaded, and the content size is then zero.
    const auto& page = page_->document();
    scrollView_->setContentSize(page ? page->contentSize() : CGSizeZero);
    // Only a different document object scrolls back to the start; a new layout of the same
    // document keeps the reader's offset.
    if (page.get() != shownDocument_) {
        shownDocument_ = page.get();
        scrollView_->setContentOffset(scrollView_->minimumContentOffset());
    }
    // Told last, after the content size and offset are in place.
    scrollView_->pageChanged();
}

void UIWebView::layoutSubviews() {
    scrollView_->setFrame(bounds());
    // The page is laid out at the view's size, so a change of width lays it out again at the new
    // width.
    page_->setViewport(bounds().size);
}
