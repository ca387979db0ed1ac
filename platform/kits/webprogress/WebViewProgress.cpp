#include "kits/webprogress/WebViewProgress.h"

#include <algorithm>

#include "foundation/NSURL.h"

void WebViewProgress::setProgress(float progress) {
    // Progress only grows within a page; a reset is the one way back.
    if (progress > progress_ || progress == 0) {
        progress_ = progress;
        if (auto delegate = progressDelegate()) delegate->webViewProgressUpdateProgress(*this, progress);
        if (progressBlock_) progressBlock_(progress);
    }
}

void WebViewProgress::reset() {
    loadingCount_ = 0;
    maxLoadCount_ = 0;
    setProgress(0);
}

bool WebViewProgress::webViewShouldStartLoadWithRequest(UIWebView& webView, const std::shared_ptr<NSURLRequest>& request,
                                                        UIWebViewNavigationType navigationType) {
    bool load = true;
    if (auto proxy = webViewProxyDelegate()) load = proxy->webViewShouldStartLoadWithRequest(webView, request, navigationType);
    // A jump within the page loads nothing.
    bool samePage = false;
    if (request && request->URL() && webView.request() && webView.request()->URL()) {
        auto asked = request->URL()->absoluteString(), shown = webView.request()->URL()->absoluteString();
        auto withoutFragment = [](const std::string& text) { return text.substr(0, text.find('#')); };
        samePage = asked.find('#') != std::string::npos && withoutFragment(asked) == withoutFragment(shown);
    }
    if (load && !samePage) reset();
    return load;
}

void WebViewProgress::webViewDidStartLoad(UIWebView& webView) {
    if (auto proxy = webViewProxyDelegate()) proxy->webViewDidStartLoad(webView);
    ++loadingCount_;
    maxLoadCount_ = std::max(maxLoadCount_, loadingCount_);
    setProgress(std::max(progress_, kInitialProgress));
}

void WebViewProgress::loadEnded() {
    loadingCount_ = std::max(0, loadingCount_ - 1);
    if (loadingCount_ == 0) {
        setProgress(kFinalProgress);
        return;
    }
    // Each load that ends while others run closes half the gap to the interactive mark.
    setProgress(progress_ + (kInteractiveProgress - progress_) / 2);
}

void WebViewProgress::webViewDidFinishLoad(UIWebView& webView) {
    if (auto proxy = webViewProxyDelegate()) proxy->webViewDidFinishLoad(webView);
    loadEnded();
}

void WebViewProgress::webViewDidFailLoadWithError(UIWebView& webView, const std::shared_ptr<NSError>& error) {
    if (auto proxy = webViewProxyDelegate()) proxy->webViewDidFailLoadWithError(webView, error);
    // A load cancelled by the one that replaced it ends nothing: the count began anew.
    if (error && error->code() == NSURLErrorCancelled) return;
    loadEnded();
}
