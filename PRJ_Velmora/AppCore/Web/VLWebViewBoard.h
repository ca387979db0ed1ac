#pragma once
// The web board of web-page content and the about page: loads the page with the app's
// client mark ("?client=ios"), takes its title from the page, steps back through the page
// history before leaving, and opens "vlm://" links (a content record after the scheme) in
// the app through the router. No link leaves the app from here.

#include <memory>

#include "AppCore/Web/HZWebViewBrowser.h"

class VLWebUrlModel;

class VLWebViewBoard : public HZWebViewBrowser {
public:
    std::string className() const override { return "VLWebViewBoard"; }

    // Set before the board is pushed.
    std::shared_ptr<VLWebUrlModel> webModel() const { return webModel_; }
    void setWebModel(std::shared_ptr<VLWebUrlModel> model) { webModel_ = std::move(model); }

    // Opens the content record of a JSON text; nothing for a text that is not one.
    void hadleBtnActionWithString(const std::string& json);
    // Back a page while there is one, else the board leaves.
    void popBoard() override;

    void viewDidLoad() override;
    void webViewDidFinishLoad(UIWebView& webView) override;
    bool webViewShouldStartLoadWithRequest(UIWebView& webView, const std::shared_ptr<NSURLRequest>& request,
                                           UIWebViewNavigationType navigationType) override;

private:
    std::shared_ptr<VLWebUrlModel> webModel_;
};
