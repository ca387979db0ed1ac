#pragma once
// Estimates how far a web view's page has loaded. It stands as the web view's delegate,
// passes every web-view call on to the proxied delegate, and reports progress from 0 to 1
// to its progress delegate (and block): 0 when a new page is asked for, 0.1 when it starts,
// halfway towards 0.5 for each further load that ends while others run, 1 when all ended.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <functional>
#include <memory>

#include "web/UIWebView.h"

class WebViewProgress;

class WebViewProgressDelegate {
public:
    virtual ~WebViewProgressDelegate() = default;
    virtual void webViewProgressUpdateProgress(WebViewProgress& progress, float value) = 0;
};

class WebViewProgress : public UIWebViewDelegate {
public:
    static constexpr float kInitialProgress = 0.1f;
    static constexpr float kInteractiveProgress = 0.5f;
    static constexpr float kFinalProgress = 1.0f;

    std::shared_ptr<UIWebViewDelegate> webViewProxyDelegate() const { return proxy_.lock(); }
    void setWebViewProxyDelegate(std::weak_ptr<UIWebViewDelegate> delegate) { proxy_ = std::move(delegate); }
    std::shared_ptr<WebViewProgressDelegate> progressDelegate() const { return progressDelegate_.lock(); }
    void setProgressDelegate(std::weak_ptr<WebViewProgressDelegate> delegate) { progressDelegate_ = std::move(delegate); }
    void setProgressBlock(std::function<void(float)> block) { progressBlock_ = std::move(block); }

    float progress() const { return progress_; }
    // Back to 0, reported.
    void reset();

    bool webViewShouldStartLoadWithRequest(UIWebView& webView, const std::shared_ptr<NSURLRequest>& request,
                                           UIWebViewNavigationType navigationType) override;
    void webViewDidStartLoad(UIWebView& webView) override;
    void webViewDidFinishLoad(UIWebView& webView) override;
    void webViewDidFailLoadWithError(UIWebView& webView, const std::shared_ptr<NSError>& error) override;

private:
    void setProgress(float progress);
    void loadEnded();

    std::weak_ptr<UIWebViewDelegate> proxy_;
    std::weak_ptr<WebViewProgressDelegate> progressDelegate_;
    std::function<void(float)> progressBlock_;
    float progress_ = 0;
    int loadingCount_ = 0;
    int maxLoadCount_ = 0;
};

VELMORA_PLATFORM_EXPORT_END
