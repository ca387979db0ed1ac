#pragma once
// A board that shows web pages: a web view filling the view, a simulated progress bar along
// the bottom edge of the navigation bar while a page loads, a back item (and a close item
// once the page history allows going back) on the left of the bar. Only http and https
// addresses are loaded. The title is whatever the caller gives it.

#include "QXControls/QXControlsExport.h"
QXCONTROLS_EXPORT_BEGIN

#include <memory>
#include <string>

#include "QXControls/Utils/QXViewBoard/QXViewBoard.h"
#include "foundation/NSError.h"
#include "foundation/NSURLRequest.h"
#include "uikit/UIDevice.h"
#include "web/UIWebView.h"

class NSTimer;
class QXWebBrowser;
class UIColor;
class UIImage;
class UINavigationController;
class UIProgressView;

// Every operation is optional; the defaults do nothing.
class QXWebBrowserDelegate {
public:
    virtual ~QXWebBrowserDelegate() = default;
    // For every accepted request, before the web view loads it.
    virtual void webBrowserDidStartLoadingURL(QXWebBrowser& /*browser*/, const std::shared_ptr<NSURL>& /*url*/) {}
    // With the web view's current address, on each of its finish and failure calls.
    virtual void webBrowserDidFinishLoadingURL(QXWebBrowser& /*browser*/, const std::shared_ptr<NSURL>& /*url*/) {}
    virtual void webBrowserDidFailToLoadURL(QXWebBrowser& /*browser*/, const std::shared_ptr<NSURL>& /*url*/,
                                            const std::shared_ptr<NSError>& /*error*/) {}
    // From dismissAnimated, before the board leaves.
    virtual void webBrowserWillDismiss(QXWebBrowser& /*browser*/) {}
};

class QXWebBrowser : public QXViewBoard, public UIWebViewDelegate {
public:
    std::string className() const override { return "QXWebBrowser"; }

    static std::shared_ptr<QXWebBrowser> webBrowser() { return std::make_shared<QXWebBrowser>(); }
    // A new browser of the given class at the root of a new navigation controller, with a
    // Done item on its right; the caller presents the controller.
    template <class Browser = QXWebBrowser>
    static std::shared_ptr<UINavigationController> navigationControllerWithWebBrowser() {
        return navigationControllerWithBrowser(std::make_shared<Browser>());
    }
    static std::shared_ptr<UINavigationController> navigationControllerWithBrowser(
        const std::shared_ptr<QXWebBrowser>& browser);

    std::shared_ptr<QXWebBrowserDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<QXWebBrowserDelegate> delegate) { delegate_ = std::move(delegate); }

    // Made when the view loads.
    std::shared_ptr<UIWebView> uiWebView() const { return uiWebView_; }
    std::shared_ptr<UIProgressView> progressView() const { return progressView_; }

    // Colour of the bar-item images, the progress bar and the navigation bar's items; it
    // reaches only the views that exist when it is set, and the item images at their next
    // rebuild.
    std::shared_ptr<UIColor> tintColor() const { return tintColor_; }
    void setTintColor(std::shared_ptr<UIColor> color);
    std::shared_ptr<UIColor> barTintColor() const { return barTintColor_; }
    void setBarTintColor(std::shared_ptr<UIColor> color);

    // The address last handed to loadRequest; loaded when the view loads if it was set
    // before (the rest of such an early request is not kept).
    std::shared_ptr<NSURL> webUrl() const { return webUrl_; }
    void loadRequest(const std::shared_ptr<NSURLRequest>& request);
    void loadURL(const std::shared_ptr<NSURL>& url);
    void loadURLString(const std::string& text);
    // Any scheme but exactly "http" or "https" (as written) belongs to another app.
    static bool externalAppRequiredToOpenURL(const std::shared_ptr<NSURL>& url);

    // What web pages leave behind in the process: every cookie (then the user defaults are
    // written out), and the cached responses.
    static void clearCookies();
    static void clearURLCached();

    void doneButtonPressed();
    // Tells the delegate, then leaves (popBoard); the flag is not used.
    void dismissAnimated(bool animated);
    // A browser at the root of a navigation controller that was presented dismisses that
    // controller; otherwise as every board (pop, or dismiss when presented with
    // presentModalFrom).
    void popBoard() override;

    static UIInterfaceOrientationMask supportedInterfaceOrientations() { return UIInterfaceOrientationMaskAllButUpsideDown; }
    static bool shouldAutorotate() { return true; }

    bool uiWebViewIsLoading() const { return uiWebViewIsLoading_; }
    std::shared_ptr<NSURL> uiWebViewCurrentURL() const { return uiWebViewCurrentURL_; }
    bool previousNavigationControllerNavigationBarHidden() const { return previousNavigationBarHidden_; }
    std::shared_ptr<NSTimer> fakeProgressTimer() const { return fakeProgressTimer_; }

    ~QXWebBrowser() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // The left items: [fixed space, back] while the page cannot go back, else
    // [fixed space, back, close].
    void adjustLeftBarButtonItems();

    // The web view's delegate.
    bool webViewShouldStartLoadWithRequest(UIWebView& webView, const std::shared_ptr<NSURLRequest>& request,
                                           UIWebViewNavigationType navigationType) override;
    void webViewDidFinishLoad(UIWebView& webView) override;
    void webViewDidFailLoadWithError(UIWebView& webView, const std::shared_ptr<NSError>& error) override;

    // The simulated progress: a 60 Hz tick that runs fast at first, slows as the bar fills
    // and never passes about 0.95 on its own; a stop fills the bar and fades it out.
    void fakeProgressViewStartLoading();
    void fakeProgressTimerDidFire();
    void fakeProgressBarStopLoading();

private:
    std::shared_ptr<QXWebBrowser> self() const { return sharedAs<QXWebBrowser>(); }
    std::shared_ptr<UIImage> barItemImage(const std::string& name) const;
    void loadEnded();

    std::weak_ptr<QXWebBrowserDelegate> delegate_;
    std::shared_ptr<UIWebView> uiWebView_;
    std::shared_ptr<UIProgressView> progressView_;
    std::shared_ptr<UIColor> tintColor_;
    std::shared_ptr<UIColor> barTintColor_;
    std::shared_ptr<NSURL> webUrl_;
    std::shared_ptr<NSTimer> fakeProgressTimer_;
    bool previousNavigationBarHidden_ = false;
    bool uiWebViewIsLoading_ = false;
    std::shared_ptr<NSURL> uiWebViewCurrentURL_;
};

// UINavigationController(QXWebBrowser): the navigation controller's first board as a
// browser; nullptr for an empty stack or a root of another class.
std::shared_ptr<QXWebBrowser> rootWebBrowser(const UINavigationController& navigationController);

QXCONTROLS_EXPORT_END
