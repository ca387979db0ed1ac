// The back and close items with their bundle images, leaving the board, the navigation
// controller factories and the colours.

#include <cairo.h>

#include <filesystem>

#include "BrowserTestSupport.h"
#include "foundation/NSBundle.h"
#include "foundation/Sandbox.h"
#include "uikit/UINavigationBar.h"
#include "uikit/graphics/UIColor.h"
#include "uikit/graphics/UIImage.h"

namespace {

// Channels from 0 to 255. The zero defaults make the value returned when no pixel is opaque all
// zeros, alpha included.
struct Pixel {
    int r = 0, g = 0, b = 0, a = 0;
};
// The fully opaque pixels of an image all share one colour; this is the first of them.
Pixel firstOpaquePixel(const UIImage& image) {
    cairo_surface_t* surface = image.surface();
    // The flush writes any pending drawing into the surface memory before the raw bytes are read
    // below.
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    // Row y starts at data + y * stride. The stride can be more than four bytes times the width,
    // so rows are never reached by multiplying the width.
    int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < image.pixelHeight(); ++y)
        for (int x = 0; x < image.pixelWidth(); ++x) {
            auto p = reinterpret_cast<const uint32_t*>(data + y * stride)[x];
            // Each pixel is one native 32-bit word with alpha in the top byte, then red, green and
            // blue. cairo stores colour premultiplied, so only fully opaque pixels carry the
            // unscaled tint. For example, 0xFFFF0000 gives {255, 0, 0, 255}.
            if ((p >> 24) == 255) return {int(p >> 16 & 255), int(p >> 8 & 255), int(p & 255), 255};
        }
    // When no pixel is opaque, all zeros come back, so a check for r == 255 fails instead of
    // reading past the image.
    return {};
}

// The address is given before the push, so the first page loads as the view appears. Each item
// change is checked after the half-second rebuild delay.
TEST_F(BrowserTest, TheItemsFollowThePageHistory) {
    browser->loadURLString(server.url("/one.html"));
    pushBrowser();
    waitForPage();

    // The load hook's own -15 space stands in front of the board's -10 one.
    EXPECT_EQ(leftSpaces(), (std::vector<double>{-15, -10}));
    // leftButtons skips the fixed spaces, so on the first page only the back button is counted.
    ASSERT_EQ(leftButtons().size(), 1u);
    auto back = leftButtons()[0];
    ASSERT_TRUE(back->currentImage());
    // A non-placeholder image means the bundle picture was found.
    EXPECT_FALSE(back->currentImage()->isPlaceholder());

    // The point 64 + 100 is 100 points into the page below the 64-point inset. That lands in the
    // first 200-pixel link, which leads to /two.html.
    ASSERT_TRUE(driver.tapPoint({60, 64 + 100}));
    waitForPage();
    EXPECT_EQ(pageTitle(), "第二页");
    host.advance(0.5);
    ASSERT_EQ(leftButtons().size(), 2u);
    auto close = leftButtons()[1];
    // The close button's image is shifted 10 points to the left inside its frame.
    EXPECT_EQ(close->imageEdgeInsets(), UIEdgeInsetsMake(0, -10, 0, 10));
    ASSERT_TRUE(close->currentImage());

    // Back goes back one page while there is one; the items follow half a second later.
    ASSERT_TRUE(driver.tap(leftButtons()[0]));
    waitForPage();
    EXPECT_EQ(pageTitle(), "第一页");
    host.advance(0.5);
    EXPECT_EQ(leftButtons().size(), 1u);

    // On the first page, back leaves the board.
    ASSERT_TRUE(driver.tap(leftButtons()[0]));
    host.advance(1);
    // One second covers the pop, after which the plain root board is on top again.
    EXPECT_EQ(nav->topViewController(), root);
}

// The delegate is set only after both pages have loaded, so take() holds just what closing
// produced. Closing through the item must not call webBrowserWillDismiss.
TEST_F(BrowserTest, CloseLeavesFromAnyPage) {
    browser->loadURLString(server.url("/one.html"));
    pushBrowser();
    waitForPage();
    ASSERT_TRUE(driver.tapPoint({60, 64 + 100}));
    waitForPage();
    host.advance(0.5);
    ASSERT_EQ(leftButtons().size(), 2u);
    browser->setDelegate(delegate);
    ASSERT_TRUE(driver.tap(leftButtons()[1]));
    host.advance(1);
    EXPECT_EQ(nav->topViewController(), root);
    EXPECT_TRUE(delegate->take().empty()) << "the items leave without telling the delegate";
}

// Starts come at 0 s and 0.3 s. At 0.6 s the items are unchanged, although more than 0.5 s has
// passed since the first start. At 0.85 s, 0.55 s after the last start, they are rebuilt, so each
// start restarts the wait.
TEST_F(BrowserTest, ABurstOfStartsRebuildsTheItemsOnceAfterTheLast) {
    pushBrowser();
    auto before = browser->navigationItem()->leftBarButtonItems();
    browser->loadURLString(server.url("/slow.html"));
    host.advance(0.3);
    browser->loadURLString(server.url("/two.html"));
    host.advance(0.3);
    EXPECT_EQ(browser->navigationItem()->leftBarButtonItems(), before) << "0.5 s after the first start";
    host.advance(0.25);
    auto after = browser->navigationItem()->leftBarButtonItems();
    EXPECT_NE(after, before);
    // The later /two.html load takes over from the held /slow.html, so the second page's title is
    // what ends up shown.
    host.advance(2);
    waitForPage();
    EXPECT_EQ(pageTitle(), "第二页");
}

// The bar starts hidden here, so the test can see the browser record that state, show a
// translucent bar and hide it again when it is covered.
TEST_F(BrowserTest, LeavingRestoresTheBarAndComingBackWorksAsBefore) {
    root = std::make_shared<UIViewController>();
    nav = UINavigationController::initWithRootViewController(root);
    nav->setNavigationBarHidden(true);
    host.window()->setRootViewController(nav);
    host.runPending();
    browser->setDelegate(delegate);
    browser->loadURLString(server.url("/one.html"));
    nav->pushViewController(browser, false);
    host.runPending();
    EXPECT_TRUE(browser->previousNavigationControllerNavigationBarHidden());
    EXPECT_FALSE(nav->isNavigationBarHidden()) << "the browser shows the bar";
    EXPECT_TRUE(nav->navigationBar()->isTranslucent());
    waitForPage();
    // This drops the start and finish of /one.html, so later expectations see only what follows.
    delegate->take();

    // Covered by another board: the bar goes back to hidden and the progress bar leaves it.
    auto cover = std::make_shared<UIViewController>();
    nav->pushViewController(cover, false);
    host.runPending();
    EXPECT_TRUE(nav->isNavigationBarHidden());
    // While covered, the progress view is off the bar and the web view has no delegate, so loads
    // are not reported.
    EXPECT_FALSE(browser->progressView()->superview());
    EXPECT_FALSE(browser->uiWebView()->delegate());

    // Back again, the board hears its web view once more.
    nav->popViewControllerAnimated(false);
    host.runPending();
    EXPECT_EQ(browser->progressView()->superview(), nav->navigationBar());
    ASSERT_TRUE(driver.tapPoint({60, 64 + 100}));
    waitForPage();
    EXPECT_EQ(delegate->take(), (std::vector<std::string>{"start /two.html", "finish /two.html"}));
    // On the second page this point has no link. The tel: address is refused, so neither step may
    // reach the delegate.
    ASSERT_TRUE(driver.tapPoint({60, 64 + 100}));  // no link there on the second page
    browser->loadURLString("tel:10086");
    host.advance(1);
    EXPECT_TRUE(delegate->take().empty());
}

TEST_F(BrowserTest, LeavingInTheMiddleOfALoadStopsTheTick) {
    pushBrowser();
    browser->loadURLString(server.url("/slow.html"));
    ASSERT_TRUE(driver.runUntil([this] { return !servedPaths().empty(); }));
    ASSERT_TRUE(browser->fakeProgressTimer());
    // The weak pointer watches the browser without keeping it alive, so after the fixture's
    // pointer is reset only other holders could keep it.
    std::weak_ptr<QXWebBrowser> weak = browser;
    nav->popViewControllerAnimated(false);
    host.runPending();
    // Popping during a load must drop the progress timer, or its ticks would go on after the board
    // has left.
    EXPECT_FALSE(browser->fakeProgressTimer());
    browser.reset();
    host.advance(1);
    EXPECT_TRUE(weak.expired()) << "nothing keeps a board that has left";
}

TEST_F(BrowserTest, APresentedBrowserLeavesThroughDoneAndItsItems) {
    root = std::make_shared<UIViewController>();
    nav = UINavigationController::initWithRootViewController(root);
    host.window()->setRootViewController(nav);
    host.runPending();

    // The presenter is the outermost controller: the navigation controller.
    for (const std::string leaveBy : {"done", "back", "dismiss"}) {
        SCOPED_TRACE(leaveBy);
        auto presented = QXWebBrowser::navigationControllerWithWebBrowser();
        browser = rootWebBrowser(*presented);
        ASSERT_TRUE(browser);
        browser->setDelegate(delegate);
        auto done = browser->navigationItem()->rightBarButtonItem();
        ASSERT_TRUE(done);
        EXPECT_EQ(done->systemItem(), UIBarButtonSystemItem::Done);
        root->presentViewController(presented, false);
        host.advance(1);
        ASSERT_EQ(nav->presentedViewController(), presented);

        if (leaveBy == "done") done->sendAction();
        else if (leaveBy == "back") ASSERT_TRUE(driver.tap(leftButtons()[0]));
        else browser->dismissAnimated(false);
        host.advance(1);
        EXPECT_FALSE(nav->presentedViewController());
        // Done and dismissAnimated tell the delegate "dismiss"; leaving through the back item
        // tells it nothing.
        EXPECT_EQ(delegate->take(), leaveBy == "back" ? std::vector<std::string>{} : std::vector<std::string>{"dismiss"});
    }
}

// rootWebBrowser returns null when the navigation root is not a browser, and the same browser
// instance when it is.
TEST_F(BrowserTest, RootWebBrowserAnswersOnlyABrowser) {
    auto other = UINavigationController::initWithRootViewController(std::make_shared<UIViewController>());
    EXPECT_FALSE(rootWebBrowser(*other));
    auto own = QXWebBrowser::navigationControllerWithBrowser(browser);
    EXPECT_EQ(rootWebBrowser(*own), browser);
}

TEST_F(BrowserTest, TheTintColoursWhatExistsWhenItIsSet) {
    auto red = UIColor::colorWithRed(1, 0, 0, 1);
    auto blue = UIColor::colorWithRed(0, 0, 1, 1);
    nav = UINavigationController::initWithRootViewController(browser);
    // The navigation controller already holds the browser, so the bar takes both colours at once,
    // before anything is on screen.
    browser->setTintColor(red);
    browser->setBarTintColor(blue);
    EXPECT_EQ(nav->navigationBar()->tintColor(), red);
    EXPECT_EQ(nav->navigationBar()->barTintColor(), blue);
    host.window()->setRootViewController(nav);
    host.runPending();

    ASSERT_EQ(leftButtons().size(), 1u);
    // The back image is drawn in the tint, so its first opaque pixel is pure red: r is 255 and g +
    // b is 0.
    Pixel pixel = firstOpaquePixel(*leftButtons()[0]->currentImage());
    EXPECT_EQ(pixel.r, 255);
    EXPECT_EQ(pixel.g + pixel.b, 0);

    auto green = UIColor::colorWithRed(0, 1, 0, 1);
    browser->setTintColor(green);
    EXPECT_EQ(browser->progressView()->tintColor(), green);
    EXPECT_EQ(nav->navigationBar()->tintColor(), green);
    // The progress view and the bar follow a new tint at once, but the item image is drawn again
    // only once the items are rebuilt.
    browser->adjustLeftBarButtonItems();
    pixel = firstOpaquePixel(*leftButtons()[0]->currentImage());
    EXPECT_EQ(pixel.g, 255);
}

TEST_F(BrowserTest, TheImagesComeFromTheFrameworksBundle) {
    std::string bundle = NSBundle::mainBundle()->pathForResource("QXControls", "bundle");
    ASSERT_FALSE(bundle.empty()) << "the build puts the bundle among the resources";
    for (const char* name : {"backItem", "closeItem"}) {
        auto image = UIImage::imageWithContentsOfFile(bundle + "/" + name);
        ASSERT_TRUE(image) << name;
        // Both item images load at scale 2 from a path with no extension. A name missing from the
        // bundle gives null.
        EXPECT_EQ(image->scale(), 2);
    }
    EXPECT_FALSE(UIImage::imageWithContentsOfFile(bundle + "/nothing"));

    // Without the bundle the items are still there, with no picture.
    std::string saved = Sandbox::resourcePath();
    std::string empty = Sandbox::temporaryDirectory() + "no-resources";
    std::filesystem::create_directories(empty);
    Sandbox::setResourcePath(empty);
    pushBrowser();
    Sandbox::setResourcePath(saved);
    ASSERT_EQ(leftButtons().size(), 1u);
    EXPECT_FALSE(leftButtons()[0]->currentImage());
    // Without a picture the button still works and leaves the board.
    ASSERT_TRUE(driver.tap(leftButtons()[0]));
    host.advance(1);
    EXPECT_EQ(nav->topViewController(), root);
}

TEST_F(BrowserTest, RotationSparesOnlyUpsideDown) {
    EXPECT_EQ(QXWebBrowser::supportedInterfaceOrientations(), 26u);
    EXPECT_TRUE(QXWebBrowser::shouldAutorotate());
}

}  // namespace

namespace {

// A second page with its progress half way, for a look (VELMORA_SCREENSHOT_DIR).
TEST_F(BrowserTest, Screenshot) {
    browser->setTitle("网页");
    browser->setTintColor(UIColor::colorWithRed(239 / 255.0, 46 / 255.0, 42 / 255.0, 1));
    browser->loadURLString(server.url("/one.html"));
    pushBrowser();
    waitForPage();
    ASSERT_TRUE(driver.tapPoint({60, 64 + 100}));
    waitForPage();
    host.advance(1);
    browser->loadURLString(server.url("/slow.html"));
    // The three requests are /one.html, /two.html and /slow.html. The held /slow.html keeps the
    // progress running for the 0.8 s before the shot.
    ASSERT_TRUE(driver.runUntil([this] { return servedPaths().size() == 3; }));
    host.advance(0.8);
    ASSERT_EQ(leftButtons().size(), 2u);
    EXPECT_TRUE(driver.isVisible(*browser->progressView()));
    auto shot = driver.screenshot();
    ASSERT_TRUE(shot);
    // The picture is written only when the environment variable names a directory; otherwise the
    // shot is just taken.
    if (const char* dir = std::getenv("VELMORA_SCREENSHOT_DIR")) driver.writeScreenshot(std::string(dir) + "/webboard.png");
    // Releasing the held request lets its load end before the test does.
    server.release();
    waitForPage();
}

}  // namespace

namespace {

// The page starts under the translucent bar, not behind it.
TEST_F(BrowserTest, ThePageStartsUnderTheBar) {
    pushBrowser();
    auto scroll = browser->uiWebView()->scrollView();
    // The web view starts at the top, behind the bar. A 64-point top inset with an offset of -64
    // puts the start of the page just below the bar.
    EXPECT_DOUBLE_EQ(browser->uiWebView()->frame().origin.y, 0);
    EXPECT_DOUBLE_EQ(scroll->contentInset().top, 64);
    EXPECT_DOUBLE_EQ(scroll->contentOffset().y, -64);
}

}  // namespace
