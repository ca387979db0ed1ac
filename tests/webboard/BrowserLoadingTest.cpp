// Loading pages from a loopback server: the address given early, what the delegate hears,
// the refused schemes and the simulated progress.

#include "BrowserTestSupport.h"
#include "foundation/RunLoop.h"

namespace {

// The address is stored in webUrl while the view is not loaded. It is loaded once the push brings
// the view in, with one request and one start/finish pair.
TEST_F(BrowserTest, AnAddressGivenBeforeTheViewLoadsIsLoadedWithIt) {
    browser->setDelegate(delegate);
    browser->loadURLString(server.url("/one.html"));
    EXPECT_FALSE(browser->isViewLoaded());
    ASSERT_TRUE(browser->webUrl());
    EXPECT_EQ(browser->webUrl()->absoluteString(), server.url("/one.html"));

    pushBrowser();
    waitForPage();
    EXPECT_EQ(pageTitle(), "第一页");
    EXPECT_EQ(delegate->take(), (std::vector<std::string>{"start /one.html", "finish /one.html"}));
    EXPECT_EQ(servedPaths(), (std::vector<std::string>{"/one.html"}));
    EXPECT_EQ(browser->uiWebViewCurrentURL()->absoluteString(), server.url("/one.html"));

    // A link tap goes through the same decision.
    ASSERT_TRUE(driver.tapPoint({60, 64 + 100}));
    waitForPage();
    EXPECT_EQ(pageTitle(), "第二页");
    EXPECT_EQ(delegate->take(), (std::vector<std::string>{"start /two.html", "finish /two.html"}));
    EXPECT_EQ(browser->webUrl()->absoluteString(), server.url("/one.html")) << "only loadRequest sets webUrl";
}

// Without an address, showing the board starts no request, no progress timer and no delegate call.
TEST_F(BrowserTest, ABrowserWithNoAddressLoadsNothing) {
    browser->setDelegate(delegate);
    pushBrowser();
    host.advance(1);
    EXPECT_FALSE(browser->webUrl());
    EXPECT_FALSE(browser->uiWebView()->request());
    EXPECT_TRUE(delegate->events.empty());
    EXPECT_FALSE(browser->fakeProgressTimer());
}

// The scheme is compared as written, so uppercase or mixed-case http counts as external. A null
// URL counts as external too.
TEST_F(BrowserTest, OnlyHttpAndHttpsAsWrittenAreLoaded) {
    struct Case {
        std::string address;
        bool external;
    };
    const std::vector<Case> cases = {
        {server.url("/two.html"), false},
        {"https://127.0.0.1:1/secure", false},
        {"HTTP://127.0.0.1/two.html", true},
        {"Https://127.0.0.1/two.html", true},
        {"mailto:kefu@velmora.example", true},
        {"tel:10086", true},
        {"sms:10086", true},
        {"vlm://%7B%22ActionType%22:40%7D", true},
        {"weixin://dl/business", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QXWebBrowser::externalAppRequiredToOpenURL(NSURL::URLWithString(c.address)), c.external) << c.address;
    EXPECT_TRUE(QXWebBrowser::externalAppRequiredToOpenURL(nullptr));

    // Refused addresses leave no trace: no delegate call, no request, no progress.
    browser->setDelegate(delegate);
    pushBrowser();
    for (const auto& c : cases)
        if (c.external) browser->loadURLString(c.address);
    // An address that is not a URL is refused the same way as the external ones.
    browser->loadURLString("not a url");
    host.advance(1);
    EXPECT_TRUE(delegate->take().empty());
    EXPECT_FALSE(browser->uiWebViewIsLoading());
    EXPECT_FALSE(browser->fakeProgressTimer());

    // And so is a tapped link to one.
    browser->loadURLString(server.url("/one.html"));
    waitForPage();
    delegate->take();
    // The point 64 + 300 falls in the second 200-pixel link, the tel: one. The server log still
    // holds only /one.html.
    ASSERT_TRUE(driver.tapPoint({60, 64 + 300}));
    host.advance(1);
    EXPECT_TRUE(delegate->take().empty());
    EXPECT_EQ(pageTitle(), "第一页");
    EXPECT_EQ(servedPaths(), (std::vector<std::string>{"/one.html"}));
}

TEST_F(BrowserTest, AFailedLoadIsToldToTheDelegateOnly) {
    browser->setDelegate(delegate);
    pushBrowser();
    std::string address = "http://127.0.0.1:" + std::to_string(closedPort()) + "/gone.html";
    browser->loadURLString(address);
    // Up to 20 s is allowed for the refused connection to come back as start followed by fail.
    ASSERT_TRUE(driver.runUntil([this] { return delegate->events.size() == 2; }, 20));
    EXPECT_EQ(delegate->take(), (std::vector<std::string>{"start /gone.html", "fail /gone.html -1004"}));
    EXPECT_FALSE(browser->uiWebViewIsLoading());
    EXPECT_FALSE(browser->fakeProgressTimer());
    // After a failure the bar stands full at 1 with its timer stopped, and no alert view is shown.
    EXPECT_FLOAT_EQ(browser->progressView()->progress(), 1);
    EXPECT_TRUE(driver.findAllByClass("UIAlertView").empty());
}

TEST_F(BrowserTest, TheProgressRunsFastThenCreepsAndFillsWhenThePageArrives) {
    pushBrowser();
    auto bar = browser->progressView();
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->superview(), nav->navigationBar());
    // The bar sits on the lower edge of the navigation bar and spans its full 375-point width.
    EXPECT_DOUBLE_EQ(bar->frame().origin.y, nav->navigationBar()->frame().size.height - bar->frame().size.height);
    EXPECT_DOUBLE_EQ(bar->frame().size.width, 375);

    browser->loadURLString(server.url("/slow.html"));
    ASSERT_TRUE(driver.runUntil([this] { return !servedPaths().empty(); }));
    EXPECT_FLOAT_EQ(bar->progress(), 0);
    EXPECT_DOUBLE_EQ(bar->alpha(), 1);
    ASSERT_TRUE(browser->fakeProgressTimer());
    // The timer ticks at 60 per second.
    EXPECT_FLOAT_EQ(browser->fakeProgressTimer()->timeInterval(), 1.0f / 60.0f);

    host.advance(0.5);
    float early = bar->progress();
    host.advance(0.5);
    float second = bar->progress() - early;
    // After 0.5 s the bar is between 0.3 and 0.45. The next 0.5 s adds less than that.
    EXPECT_GT(early, 0.3);
    EXPECT_LT(early, 0.45);
    EXPECT_LT(second, early) << "it slows as it fills";

    // From 0.75 on it creeps, and on its own it stops just past 0.95.
    host.advance(30);
    // Sixty seconds with the page held leave the bar between 0.95 and 0.951, so on its own it
    // stops there.
    EXPECT_GE(bar->progress(), 0.95f);
    EXPECT_LT(bar->progress(), 0.951f);
    host.advance(30);
    EXPECT_LT(bar->progress(), 0.951f);

    server.release();
    waitForPage();
    EXPECT_EQ(pageTitle(), "慢页");
    EXPECT_FALSE(browser->fakeProgressTimer());
    EXPECT_FLOAT_EQ(bar->progress(), 1);
    host.advance(0.7);  // 0.3 s wait, 0.3 s fade
    EXPECT_DOUBLE_EQ(bar->alpha(), 0);
    // After the fade the value goes back to 0, ready for the next load.
    EXPECT_FLOAT_EQ(bar->progress(), 0);
}

TEST_F(BrowserTest, ALaterPageRunsTheProgressAgainFromZero) {
    pushBrowser();
    browser->loadURLString(server.url("/one.html"));
    waitForPage();
    host.advance(1);
    auto bar = browser->progressView();
    EXPECT_DOUBLE_EQ(bar->alpha(), 0);

    // The second page is held so that its progress can be watched.
    browser->loadURLString(server.url("/slow.html"));
    ASSERT_TRUE(driver.runUntil([this] { return servedPaths().size() == 2; }));
    EXPECT_FLOAT_EQ(bar->progress(), 0);
    EXPECT_DOUBLE_EQ(bar->alpha(), 1);
    // The timer is kept so its identity can be compared after the restart below.
    auto timer = browser->fakeProgressTimer();
    host.advance(0.2);
    EXPECT_GT(bar->progress(), 0);

    // A start while loading resets the bar and keeps the running tick.
    browser->loadURLString(server.url("/one.html"));
    // A new start while loading sets progress back to 0 at once, without waiting for a tick.
    EXPECT_FLOAT_EQ(bar->progress(), 0);
    EXPECT_EQ(browser->fakeProgressTimer(), timer);
    server.release();
    waitForPage();
    EXPECT_EQ(pageTitle(), "第一页");
}

}  // namespace
