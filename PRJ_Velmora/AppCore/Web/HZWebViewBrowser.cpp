/*
 * Drives the web board: viewDidLoad builds the web view and progress estimator, viewWillAppear
 * puts the estimator between the web view and the board, and viewWillDisappear blanks and stops
 * the page. Navigation callbacks switch the network activity indicator, keep webUrl_ on the page
 * shown, and hand configured addresses to the system.
 */
#include "AppCore/Web/HZWebViewBrowser.h"
#include "AppCore/Base/VLBoardStyle.h"

#include <cstdlib>
#include <sstream>

#include "AppCore/Base/VLScreen.h"
#include "AppCore/Config/VLAppConfig.h"
#include "foundation/NSURLRequest.h"
#include "kits/webprogress/WebViewProgressView.h"
#include "uikit/UIApplication.h"
#include "uikit/UIDevice.h"
#include "uikit/UIWindow.h"
#include "uikit/keyboard/UIKeyboard.h"
#include "uikit/graphics/UIColor.h"

namespace {

void showNetworkActivity(bool visible) { UIApplication::sharedApplication()->setNetworkActivityIndicatorVisible(visible); }

}  // namespace

CGFloat HZWebViewBrowser::contentTop() {
    return barsBottom();
}

std::vector<std::string> HZWebViewBrowser::leavingPrefixes() {
    std::vector<std::string> prefixes;
    std::stringstream list(VLAppConfig::sharedInstance().webLeavingPrefixes());
    // The list is split on single spaces, and the empty pieces from doubled spaces are dropped, so
    // "a  b" gives two prefixes.
    for (std::string prefix; std::getline(list, prefix, ' ');)
        if (!prefix.empty()) prefixes.push_back(prefix);
    return prefixes;
}

void HZWebViewBrowser::viewDidLoad() {
    VLTableViewBoard::viewDidLoad();
    view()->setBackgroundColor(UIColor::whiteColor());
    view()->setUserInteractionEnabled(true);
    const CGFloat top = contentTop();
    // The web view fills the full width from contentTop to the bottom of the screen.
    webView_ = std::make_shared<UIWebView>(
        CGRectMake(0, top, VLScreen::share().width(), VLScreen::share().height() - top));
    webView_->setScalesPageToFit(true);
    webView_->setBackgroundColor(UIColor::whiteColor());
    webView_->setOpaque(false);
    view()->addSubview(webView_);
    progressProxy_ = std::make_shared<WebViewProgress>();
    // A load happens here only if a URL was set before the view loaded; a later setWebUrl needs an
    // explicit load().
    if (webUrl_) load();
}

void HZWebViewBrowser::viewWillAppear(bool animated) {
    VLTableViewBoard::viewWillAppear(animated);
    // The estimator stands between the web view and the board.
    progressProxy_->setWebViewProxyDelegate(sharedAs<HZWebViewBrowser>());
    progressProxy_->setProgressDelegate(sharedAs<HZWebViewBrowser>());
    webView_->setDelegate(progressProxy_);
}

void HZWebViewBrowser::viewWillDisappear(bool animated) {
    VLTableViewBoard::viewWillDisappear(animated);
    // With the delegate removed, no callbacks arrive off screen, so the indicator is hidden here
    // directly.
    clear();
    webView_->stopLoading();
    webView_->setDelegate({});
    showNetworkActivity(false);
}

void HZWebViewBrowser::load() {
    if (webView_ && webUrl_) webView_->loadRequest(NSURLRequest::requestWithURL(webUrl_));
}

void HZWebViewBrowser::clear() {
    if (webView_) webView_->loadHTMLString("", nullptr);
}

void HZWebViewBrowser::finishLoad() { showNetworkActivity(false); }

std::shared_ptr<WebViewProgressView> HZWebViewBrowser::setupHZProgressSubviewWithTintColor(const std::shared_ptr<UIColor>&) {
    // A bar already found by its tag is reused, so repeated reports never add a second one.
    if (auto existing = std::dynamic_pointer_cast<WebViewProgressView>(view()->viewWithTag(kProgressViewTag))) {
        CGRect frame = existing->frame();
        frame.origin.y = 0;
        existing->setFrame(frame);
        return existing;
    }
    auto bar = std::make_shared<WebViewProgressView>(CGRectMake(0, contentTop(), view()->bounds().size.width, 2.5));
    bar->setTag(kProgressViewTag);
    view()->addSubview(bar);
    return bar;
}

void HZWebViewBrowser::viewUpdatesForPercentage(float percentage, const std::shared_ptr<UIColor>& tintColor) {
    // The bar keeps the progress kit's own colour: the tint is not applied.
    auto bar = setupHZProgressSubviewWithTintColor(tintColor);
    bar->setProgress(percentage, true);
}

void HZWebViewBrowser::webViewProgressUpdateProgress(WebViewProgress&, float value) {
    // The bar is drawn only once the value reaches 1; 0 turns the indicator on, exactly 1 turns it
    // off, and values in between change nothing.
    if (value >= 1) viewUpdatesForPercentage(value, UIColor::redColor());
    if (value == 0) showNetworkActivity(true);
    if (value == 1) showNetworkActivity(false);
}

bool HZWebViewBrowser::webViewShouldStartLoadWithRequest(UIWebView&, const std::shared_ptr<NSURLRequest>& request,
                                                         UIWebViewNavigationType) {
    auto url = request ? request->URL() : nullptr;
    if (!url) return true;
    const auto& text = url->absoluteString();
    for (auto& prefix : leavingPrefixes()) {
        // A position of 0 means the address starts with the prefix; the system then opens it and
        // the web view loads nothing.
        if (text.rfind(prefix, 0) == 0) {
            UIApplication::sharedApplication()->openURL(url);
            return false;
        }
    }
    return true;
}

void HZWebViewBrowser::webViewDidStartLoad(UIWebView&) { showNetworkActivity(true); }

void HZWebViewBrowser::webViewDidFinishLoad(UIWebView& webView) {
    finishLoad();
    // Follows redirects and link taps, so load() later requests the page last shown.
    if (auto request = webView.request(); request && request->URL()) webUrl_ = request->URL();
}

void HZWebViewBrowser::webViewDidFailLoadWithError(UIWebView&, const std::shared_ptr<NSError>&) { finishLoad(); }

std::shared_ptr<UIViewController> HZWebViewBrowser::getCurrentRootViewController() {
    auto application = UIApplication::sharedApplication();
    auto window = application->keyWindow();
    // A key window above the normal level gives way to the first normal-level window, or to
    // nullptr when there is none.
    if (window && window->windowLevel() != UIWindowLevelNormal) {
        window = nullptr;
        for (auto& candidate : application->windows()) {
            if (candidate->windowLevel() == UIWindowLevelNormal) {
                window = candidate;
                break;
            }
        }
    }
    if (!window) return nullptr;
    // The first subview's next responder is used when it is a view controller; otherwise the
    // window's root controller is returned.
    if (!window->subviews().empty()) {
        if (auto controller = std::dynamic_pointer_cast<UIViewController>(window->subviews().front()->nextResponder()))
            return controller;
    }
    return window->rootViewController();
}
