/*
 * Implements the web board. Requests pass webViewShouldStartLoadWithRequest, which refuses any
 * scheme other than http and https. An accepted request starts the simulated progress tick and
 * schedules a delayed rebuild of the left bar items. The finish and failure calls stop the bar
 * only once the web view has stopped loading. The appearance calls attach the web view's delegate
 * and the progress bar on the way in. On the way out they detach both, stop any running tick and
 * restore the navigation bar's hidden state recorded when the view loaded.
 */
#include "QXControls/Utils/QXWebBoard/QXWebBrowser.h"

#include "QXControls/Categories/UIBarButtonItem/UIBarButtonItem+Expand.h"
#include "QXControls/Categories/UIImage/UIImage+Tint.h"
#include "foundation/NSBundle.h"
#include "foundation/RunLoop.h"
#include "foundation/UserDefaults.h"
#include "net/NSHTTPCookieStorage.h"
#include "uikit/UIBarButtonItem.h"
#include "uikit/UIButton.h"
#include "uikit/UINavigationBar.h"
#include "uikit/UINavigationController.h"
#include "uikit/UINavigationItem.h"
#include "uikit/UIProgressView.h"
#include "uikit/graphics/UIColor.h"
#include "uikit/graphics/UIImage.h"
#include "web/NSURLCache.h"

namespace {

// The platform's 1/60 s taken in single precision, as the tick was always scheduled.
constexpr double kProgressTick = static_cast<double>(1.0f / 60.0f);
// Seconds between the last accepted request start and the rebuild of the left items.
constexpr double kItemRebuildDelay = 0.5;

// The scheme as the address writes it: NSURL answers it lower-cased.
std::string writtenScheme(const NSURL& url) {
    return url.absoluteString().substr(0, url.scheme().size());
}

}  // namespace

// The Done item captures the browser weakly. The browser's own navigation item holds the item, so
// a strong capture would keep the browser alive through its own bar item.
std::shared_ptr<UINavigationController> QXWebBrowser::navigationControllerWithBrowser(
    const std::shared_ptr<QXWebBrowser>& browser) {
    if (!browser) return nullptr;
    std::weak_ptr<QXWebBrowser> weak = browser;
    browser->navigationItem()->setRightBarButtonItem(
        UIBarButtonItem::initWithBarButtonSystemItem(UIBarButtonSystemItem::Done, [weak](UIBarButtonItem&) {
            if (auto living = weak.lock()) living->doneButtonPressed();
        }));
    return UINavigationController::initWithRootViewController(browser);
}

// The cast gives nullptr when the root board is not a QXWebBrowser.
std::shared_ptr<QXWebBrowser> rootWebBrowser(const UINavigationController& navigationController) {
    const auto& boards = navigationController.viewControllers();
    return boards.empty() ? nullptr : std::dynamic_pointer_cast<QXWebBrowser>(boards.front());
}

// Stops the progress tick and cancels any item rebuild still queued under this board's address.
QXWebBrowser::~QXWebBrowser() {
    if (fakeProgressTimer_) fakeProgressTimer_->invalidate();
    RunLoop::main().cancelPerforms(this);
}

// MARK: - Loading

void QXWebBrowser::loadRequest(const std::shared_ptr<NSURLRequest>& request) {
    // Kept even before the view loads, when uiWebView_ is still null. viewDidLoad then loads this
    // address, without the rest of the request.
    webUrl_ = request ? request->URL() : nullptr;
    if (uiWebView_) uiWebView_->loadRequest(request);
}

void QXWebBrowser::loadURL(const std::shared_ptr<NSURL>& url) { loadRequest(NSURLRequest::requestWithURL(url)); }

void QXWebBrowser::loadURLString(const std::string& text) { loadURL(NSURL::URLWithString(text)); }

bool QXWebBrowser::externalAppRequiredToOpenURL(const std::shared_ptr<NSURL>& url) {
    // A missing address counts as external, so requests without one are refused.
    if (!url) return true;
    std::string scheme = writtenScheme(*url);
    return scheme != "http" && scheme != "https";
}

// MARK: - Clearing

void QXWebBrowser::clearCookies() {
    auto& storage = NSHTTPCookieStorage::sharedHTTPCookieStorage();
    // Deletes each cookie in the shared store one by one.
    for (const auto& cookie : storage.cookies()) storage.deleteCookie(*cookie);
    NSUserDefaults::standardUserDefaults().synchronize();
}

void QXWebBrowser::clearURLCached() { NSURLCache::sharedURLCache().removeAllCachedResponses(); }

// MARK: - Appearance

void QXWebBrowser::setTintColor(std::shared_ptr<UIColor> color) {
    // Reaches only the progress view and navigation bar that exist now. Item images pick the
    // colour up at the next adjustLeftBarButtonItems.
    tintColor_ = std::move(color);
    if (progressView_) progressView_->setTintColor(tintColor_);
    if (auto nav = navigationController()) nav->navigationBar()->setTintColor(tintColor_);
}

void QXWebBrowser::setBarTintColor(std::shared_ptr<UIColor> color) {
    barTintColor_ = std::move(color);
    if (auto nav = navigationController()) nav->navigationBar()->setBarTintColor(barTintColor_);
}

std::shared_ptr<UIImage> QXWebBrowser::barItemImage(const std::string& name) const {
    // Images come from QXControls.bundle in the main bundle. The result is null when the bundle or
    // the file cannot be found.
    std::string bundle = NSBundle::mainBundle()->pathForResource("QXControls", "bundle");
    if (bundle.empty()) return nullptr;
    auto image = UIImage::imageWithContentsOfFile(bundle + "/" + name);
    if (!image) return nullptr;
    // Unset, the artwork keeps its own dark colour.
    return tintColor_ ? imageWithTintColor(*image, tintColor_) : image;
}

// MARK: - Leaving

void QXWebBrowser::doneButtonPressed() { dismissAnimated(true); }

void QXWebBrowser::dismissAnimated(bool) {
    // Holds the board until popBoard returns, even if the delegate drops its own reference.
    auto keep = self();
    if (auto d = delegate()) d->webBrowserWillDismiss(*this);
    popBoard();
}

void QXWebBrowser::popBoard() {
    auto nav = navigationController();
    // True for a board that was not presented with presentModalFrom, sits first on its stack, and
    // whose controller was presented, as a controller from navigationControllerWithBrowser is.
    // Dismissing is then the way to leave, since popping the root does nothing.
    bool presentedRoot = transitType() == 0 && nav && !nav->viewControllers().empty() &&
                         nav->viewControllers().front().get() == this && nav->presentingViewController();
    if (presentedRoot) nav->dismissViewController(true);
    else QXViewBoard::popBoard();
}

// MARK: - View

void QXWebBrowser::viewDidLoad() {
    // The base class sets the bar opaque; this board sets it back to translucent afterwards, so
    // the order matters.
    QXViewBoard::viewDidLoad();
    auto nav = navigationController();
    if (nav) {
        nav->navigationBar()->setTranslucent(true);
        // Recorded once, when the view loads; viewWillDisappear restores it each time the board
        // leaves.
        previousNavigationBarHidden_ = nav->isNavigationBarHidden();
    }

    // The web view fills the view and resizes with it; the board is its delegate.
    uiWebView_ = std::make_shared<UIWebView>(view()->bounds());
    uiWebView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    uiWebView_->setDelegate(sharedAs<UIWebViewDelegate>());
    uiWebView_->setMultipleTouchEnabled(true);
    uiWebView_->setAutoresizesSubviews(true);
    uiWebView_->setScalesPageToFit(true);
    uiWebView_->scrollView()->setAlwaysBounceVertical(true);
    view()->addSubview(uiWebView_);

    progressView_ = std::make_shared<UIProgressView>(UIProgressViewStyle::Default);
    progressView_->setTrackTintColor(UIColor::colorWithWhite(1, 0));
    // Places the bar on the bottom edge of the navigation bar. For example, a 44-point bar and a
    // 2-point progress view give y = 42. The flexible top margin keeps it on that edge when the
    // bar's height changes.
    CGFloat height = progressView_->frame().size.height;
    CGFloat barHeight = nav ? nav->navigationBar()->frame().size.height : UINavigationBar::kBarHeight;
    progressView_->setFrame(CGRectMake(0, barHeight - height, view()->frame().size.width, height));
    progressView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleTopMargin);

    if (webUrl_ && !webUrl_->absoluteString().empty()) loadURL(webUrl_);
}

void QXWebBrowser::viewWillAppear(bool animated) {
    QXViewBoard::viewWillAppear(animated);
    // Leaving the screen detached the board from its web view; without this a board that
    // was covered once would no longer refuse foreign schemes or show its progress.
    if (uiWebView_) uiWebView_->setDelegate(sharedAs<UIWebViewDelegate>());
    // Rebuilds the items because the page history may have changed while the board was covered.
    // Then it shows the bar and puts the progress view back into it.
    adjustLeftBarButtonItems();
    if (auto nav = navigationController()) {
        nav->setNavigationBarHidden(false, true);
        if (progressView_) nav->navigationBar()->addSubview(progressView_);
    }
}

void QXWebBrowser::viewWillDisappear(bool animated) {
    QXViewBoard::viewWillDisappear(animated);
    if (auto nav = navigationController()) nav->setNavigationBarHidden(previousNavigationBarHidden_, animated);
    if (uiWebView_) uiWebView_->setDelegate({});
    // No finish call reaches the board any more: a running tick would go on for ever.
    if (fakeProgressTimer_) {
        uiWebViewIsLoading_ = false;
        fakeProgressBarStopLoading();
    }
    // Taken out of the navigation bar so it does not show over the next board.
    if (progressView_) progressView_->removeFromSuperview();
}

void QXWebBrowser::adjustLeftBarButtonItems() {
    std::weak_ptr<QXWebBrowser> weak = self();
    // The negative fixed space pulls the items towards the bar's leading edge.
    auto space = UIBarButtonItemExpand::fixedSpaceItemWithWidth(-10);
    // Back goes back in the page history while there is one, and leaves the board otherwise.
    auto back = UIBarButtonItemExpand::itemWithImage(barItemImage("backItem"), [weak](UIButton&) {
        auto living = weak.lock();
        if (!living) return;
        if (living->uiWebView_ && living->uiWebView_->canGoBack()) living->uiWebView_->goBack();
        else living->popBoard();
    });
    if (!uiWebView_ || !uiWebView_->canGoBack()) {
        navigationItem()->setLeftBarButtonItems({space, back});
        return;
    }
    auto close = UIBarButtonItemExpand::itemWithImage(barItemImage("closeItem"), [weak](UIButton&) {
        if (auto living = weak.lock()) living->popBoard();
    });
    // Shifts the close image 10 points to the left, towards the back item.
    if (auto button = std::dynamic_pointer_cast<UIButton>(close->customView()))
        button->setImageEdgeInsets(UIEdgeInsetsMake(0, -10, 0, 10));
    navigationItem()->setLeftBarButtonItems({space, back, close});
}

// MARK: - Web view delegate

bool QXWebBrowser::webViewShouldStartLoadWithRequest(UIWebView&, const std::shared_ptr<NSURLRequest>& request,
                                                     UIWebViewNavigationType) {
    auto url = request ? request->URL() : nullptr;
    // Returning false keeps the web view from loading the address at all, so it also starts no
    // progress.
    if (externalAppRequiredToOpenURL(url)) return false;

    // A burst of starts rebuilds the items once, after the last of them.
    RunLoop::main().cancelPerforms(this);
    // Example: three starts within 0.5 s cancel the first two rebuilds, and one rebuild runs 0.5 s
    // after the third.
    std::weak_ptr<QXWebBrowser> weak = self();
    RunLoop::main().perform(this, kItemRebuildDelay, [weak] {
        if (auto living = weak.lock()) living->adjustLeftBarButtonItems();
    });
    uiWebViewCurrentURL_ = url;
    // Set before the tick starts, because the tick does nothing while this flag is false.
    uiWebViewIsLoading_ = true;
    fakeProgressViewStartLoading();
    if (auto d = delegate()) d->webBrowserDidStartLoadingURL(*this, url);
    return true;
}

void QXWebBrowser::loadEnded() {
    // The web view may still be loading after one finish or failure call. The bar stops only when
    // isLoading reports false.
    if (uiWebView_ && !uiWebView_->isLoading()) {
        uiWebViewIsLoading_ = false;
        fakeProgressBarStopLoading();
    }
}

void QXWebBrowser::webViewDidFinishLoad(UIWebView& webView) {
    // Holds the board while the delegate is told, for the same reason as in dismissAnimated.
    auto keep = self();
    loadEnded();
    auto request = webView.request();
    if (auto d = delegate()) d->webBrowserDidFinishLoadingURL(*this, request ? request->URL() : nullptr);
}

void QXWebBrowser::webViewDidFailLoadWithError(UIWebView& webView, const std::shared_ptr<NSError>& error) {
    auto keep = self();
    loadEnded();
    auto request = webView.request();
    if (auto d = delegate()) d->webBrowserDidFailToLoadURL(*this, request ? request->URL() : nullptr, error);
}

// MARK: - Simulated progress

void QXWebBrowser::fakeProgressViewStartLoading() {
    if (progressView_) {
        // Every start resets the bar to empty and visible, even when a tick is already running.
        progressView_->setProgress(0, false);
        progressView_->setAlpha(1);
    }
    // One tick at a time: further starts reuse the running timer.
    if (fakeProgressTimer_) return;
    std::weak_ptr<QXWebBrowser> weak = self();
    fakeProgressTimer_ = NSTimer::scheduledTimer(kProgressTick, true, [weak](NSTimer&) {
        if (auto living = weak.lock()) living->fakeProgressTimerDidFire();
    });
}

void QXWebBrowser::fakeProgressTimerDidFire() {
    if (!progressView_) return;
    float progress = progressView_->progress();
    // The step shrinks as the bar fills. At 0 it is 0.005 / 0.2 = 0.025 per tick; at 0.5 it is
    // 0.005 / 0.7 ≈ 0.0071.
    float step = 0.005f / (progress + 0.2f);
    // The timer keeps firing, but adds nothing while no load is running.
    if (!uiWebViewIsLoading_) return;
    // From 0.75 on, each tick adds 0.0005. At 60 ticks a second, getting from 0.75 to 0.95 takes
    // 400 ticks, about 6.7 s.
    float next = progress < 0.75f ? progress + step : progress + 0.0005f;
    if (progress < 0.95f) progressView_->setProgress(next, true);
}

void QXWebBrowser::fakeProgressBarStopLoading() {
    if (fakeProgressTimer_) {
        // Cleared so that the next start makes a new timer rather than returning early.
        fakeProgressTimer_->invalidate();
        fakeProgressTimer_ = nullptr;
    }
    if (!progressView_) return;
    progressView_->setProgress(1, true);
    std::weak_ptr<UIProgressView> bar = progressView_;
    // The full bar waits 0.3 s, fades out over 0.3 s, and is then reset to 0. The weak capture
    // lets the bar go if the board releases it during the animation.
    UIView::animateWithDuration(
        0.3, 0.3, UIViewAnimationOptionCurveEaseOut,
        [bar] {
            if (auto living = bar.lock()) living->setAlpha(0);
        },
        [bar](bool) {
            if (auto living = bar.lock()) living->setProgress(0, false);
        });
}
