#pragma once
// The app's general web board: a web view under the navigation bar, a progress bar that
// fills when a page has loaded, the network activity indicator while loading, and a few
// kinds of links (texts, the app store, embedded videos) that leave the app. Leaving the
// screen blanks the page. Subclasses: VLWebViewBoard, the logistics page.

#include <memory>

#include "AppCore/Base/VLTableViewBoard.h"
#include "foundation/NSURL.h"
#include "kits/webprogress/WebViewProgress.h"
#include "web/UIWebView.h"

class UIBarButtonItem;
class UIColor;
class WebViewProgressView;

class HZWebViewBrowser : public VLTableViewBoard, public UIWebViewDelegate, public WebViewProgressDelegate {
public:
    static constexpr long kProgressViewTag = 6842;

    std::string className() const override { return "HZWebViewBrowser"; }

    // The page to load; after each finished load, the page the web view shows.
    std::shared_ptr<NSURL> webUrl() const { return webUrl_; }
    void setWebUrl(std::shared_ptr<NSURL> url) { webUrl_ = std::move(url); }
    std::shared_ptr<UIWebView> webView() const { return webView_; }
    std::shared_ptr<WebViewProgress> progressProxy() const { return progressProxy_; }
    std::shared_ptr<UIBarButtonItem> backButton() const { return backButton_; }

    void load();
    // An empty page in place of the shown one.
    void clear();
    void finishLoad();
    std::shared_ptr<WebViewProgressView> setupHZProgressSubviewWithTintColor(const std::shared_ptr<UIColor>& color);
    void viewUpdatesForPercentage(float percentage, const std::shared_ptr<UIColor>& tintColor);
    // The root controller of the normal-level key window (or of the first normal window).
    static std::shared_ptr<UIViewController> getCurrentRootViewController();

    // Addresses beginning with one of these are opened by the system, not the web view.
    static std::vector<std::string> leavingPrefixes();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    bool webViewShouldStartLoadWithRequest(UIWebView& webView, const std::shared_ptr<NSURLRequest>& request,
                                           UIWebViewNavigationType navigationType) override;
    void webViewDidStartLoad(UIWebView& webView) override;
    void webViewDidFinishLoad(UIWebView& webView) override;
    void webViewDidFailLoadWithError(UIWebView& webView, const std::shared_ptr<NSError>& error) override;
    void webViewProgressUpdateProgress(WebViewProgress& progress, float value) override;

protected:
    // The screen's top edge under the navigation bar.
    static CGFloat contentTop();

private:
    std::shared_ptr<NSURL> webUrl_;
    std::shared_ptr<UIWebView> webView_;
    std::shared_ptr<WebViewProgress> progressProxy_;
    std::shared_ptr<UIBarButtonItem> backButton_;  // declared for subclasses; not set here
};
