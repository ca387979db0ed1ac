#pragma once
// A view that shows web pages: fetched through the HTTP client, laid out by the web engine
// and drawn inside the web view's scroll view. A tap on a link navigates (through the
// delegate's should-start), a drag scrolls the page. Navigation rules: web/WebPage.h; the script
// subset that pages and stringByEvaluatingJavaScriptFromString may use: web/WebScript.h.
//
// The script alert and confirm panels go through two process-wide hooks that a framework
// may exchange at load time; the platform's own panels only log the message, and its
// confirm answers false.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <memory>
#include <string>

#include "foundation/NSError.h"
#include "foundation/NSURLRequest.h"
#include "uikit/MethodHook.h"
#include "uikit/UIView.h"
#include "uikit/scroll/UIScrollView.h"
#include "web/UIWebViewNavigationType.h"

class UIWebView;
class WebPage;
class WebScrollView;

// Every operation is optional: the defaults let every load start and ignore the rest.
class UIWebViewDelegate {
public:
    virtual ~UIWebViewDelegate() = default;
    virtual bool webViewShouldStartLoadWithRequest(UIWebView& webView, const std::shared_ptr<NSURLRequest>& request,
                                                   UIWebViewNavigationType navigationType);
    virtual void webViewDidStartLoad(UIWebView& webView);
    virtual void webViewDidFinishLoad(UIWebView& webView);
    virtual void webViewDidFailLoadWithError(UIWebView& webView, const std::shared_ptr<NSError>& error);
};

class UIWebView : public UIView {
public:
    explicit UIWebView(CGRect frame = CGRectZero);
    ~UIWebView() override;
    std::string className() const override { return "UIWebView"; }

    std::shared_ptr<UIWebViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<UIWebViewDelegate> delegate) { delegate_ = std::move(delegate); }

    void loadRequest(const std::shared_ptr<NSURLRequest>& request);
    // A nullptr base URL gives the page the address about:blank.
    void loadHTMLString(const std::string& html, const std::shared_ptr<NSURL>& baseURL);
    void goBack();
    void goForward();
    void reload();
    void stopLoading();
    bool isLoading() const;
    bool canGoBack() const;
    bool canGoForward() const;
    // The request last accepted for loading; nullptr before the first.
    std::shared_ptr<NSURLRequest> request() const;
    std::string stringByEvaluatingJavaScriptFromString(const std::string& script);

    // Pages are always laid out at the view's width; the flag is kept for callers.
    bool scalesPageToFit() const { return scalesPageToFit_; }
    void setScalesPageToFit(bool scales) { scalesPageToFit_ = scales; }

    // The page scrolls in this view; its content size is the page's size.
    std::shared_ptr<UIScrollView> scrollView() const;

    // The script panels, for every web view of the process.
    using AlertPanel = MethodHook<void(UIWebView&, const std::string& message)>;
    using ConfirmPanel = MethodHook<bool(UIWebView&, const std::string& message)>;
    static AlertPanel& runJavaScriptAlertPanelWithMessage();
    static ConfirmPanel& runJavaScriptConfirmPanelWithMessage();

    UIScrollView* contentScrollView() override;
    void layoutSubviews() override;

private:
    std::shared_ptr<UIWebView> self() const { return sharedAs<UIWebView>(); }
    void contentChanged();

    std::weak_ptr<UIWebViewDelegate> delegate_;
    std::shared_ptr<WebPage> page_;
    std::shared_ptr<WebScrollView> scrollView_;
    bool scalesPageToFit_ = false;
    const void* shownDocument_ = nullptr;  // to tell a new page from a new layout
};

VELMORA_PLATFORM_EXPORT_END
