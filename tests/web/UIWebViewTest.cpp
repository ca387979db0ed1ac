/*
 * Loads pages from a local HTTP server into a web view and checks what the delegate is told, in
 * order. First comes the should-start question with the URL's tail and a navigation type number,
 * then start, then either finish with the page title or fail with an error code. SetUp swaps the
 * JavaScript alert hook for one that records messages and routes log lines into a vector; TearDown
 * restores both. Loads complete through the main run loop, so tests wait with runUntil or drain
 * pending work before reading events. Later tests cover drag scrolling, the confirm hook, and
 * dropping the web view from inside its own callbacks.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>

#include "../net/LocalServer.h"
#include "foundation/Log.h"
#include "foundation/RunLoop.h"
#include "uikit/UIWindow.h"
#include "web/UIWebView.h"

namespace {

// The script raises one alert and then calls a function the page never defines. The body stacks
// three 44-point links from the top: one to another page on the server, an sms link, and one in
// the app's scheme. Taps at 20, 66 and 110 below the view's top hit them in turn.
constexpr const char* kIndex = R"(<html><head><title>积分规则</title>
<script>alert('欢迎光临'); if_this_were_js()</script></head>
<body style="margin:0">
<a href="/next.html" style="display:block;height:44px">下一页</a>
<a href="sms:10086" style="display:block;height:44px">短信</a>
<a href="vlm://%7B%22ActionType%22:40%7D" style="display:block;height:44px">商品</a>
</body></html>)";

// What the delegate was told, in order; it refuses the addresses it is given.
class RecordingDelegate : public UIWebViewDelegate {
public:
    bool webViewShouldStartLoadWithRequest(UIWebView&, const std::shared_ptr<NSURLRequest>& request,
                                           UIWebViewNavigationType type) override {
        std::string url = request->URL()->absoluteString();
        // Only the text after the last '/' is kept. For "sms:10086" there is no slash, so npos + 1
        // wraps to 0 and the whole URL is kept.
        events.push_back("should " + url.substr(url.find_last_of('/') + 1) + " " + std::to_string(type));
        // Any URL not in refused may load.
        return refused.count(url) == 0;
    }
    void webViewDidStartLoad(UIWebView&) override { events.push_back("start"); }
    void webViewDidFinishLoad(UIWebView& webView) override {
        events.push_back("finish " + webView.stringByEvaluatingJavaScriptFromString("document.title"));
    }
    void webViewDidFailLoadWithError(UIWebView&, const std::shared_ptr<NSError>& error) override {
        events.push_back("fail " + std::to_string(error->code()));
    }
    // take returns the events and empties the list, so each check sees only what happened since
    // the previous one.
    std::vector<std::string> take() { return std::exchange(events, {}); }

    std::vector<std::string> events;
    std::set<std::string> refused;
};

class UIWebViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Each handler records the requested path under the mutex, because the server answers on
        // its own threads while the test reads served.
        auto serve = [this](const char* html) {
            return [this, html](const httplib::Request& req, httplib::Response& res) {
                {
                    std::lock_guard lock(mutex);
                    served.push_back(req.path);
                }
                res.set_content(html, "text/html; charset=utf-8");
            };
        };
        server.http().Get("/index.html", serve(kIndex));
        server.http().Get("/next.html", serve("<title>下一页</title><p>第二页</p>"));
        // This path serves bytes that are not a well-formed page, to check that such a load still
        // ends.
        server.http().Get("/garbage", serve("\x01\x02<<<\xff\xfe<a href=>"));
        server.start();
        UIWebView::runJavaScriptAlertPanelWithMessage().exchange(
            [this](UIWebView&, const std::string& message) { alerts.push_back(message); });
        setLogSink([this](const std::string& line) { log.push_back(line); });
        RunLoop::main().setClock(std::make_shared<ManualClock>());
        window->makeKeyAndVisible();
        webView = std::make_shared<UIWebView>(CGRectMake(0, 64, 375, 603));
        webView->setDelegate(delegate);
        window->addSubview(webView);
    }
    void TearDown() override {
        UIWebView::runJavaScriptAlertPanelWithMessage().restore();
        setLogSink({});
    }

    void loadAndWait(const std::string& url) {
        webView->loadRequest(NSURLRequest::requestWithURL(NSURL::URLWithString(url)));
        waitForLoad();
    }
    // Fails the test unless loading stops within the limit of 20 passed to runUntil.
    void waitForLoad() { ASSERT_TRUE(RunLoop::main().runUntil([this] { return !webView->isLoading(); }, 20)); }
    void tap(CGPoint point) {
        window->touchBegan(point);
        window->touchEnded(point);
    }
    void runPending() {
        // Runs until runPending reports that nothing was left to do.
        while (RunLoop::main().runPending()) {
        }
    }
    std::vector<std::string> servedPaths() {
        std::lock_guard lock(mutex);
        return served;
    }

    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
    LocalServer server;
    std::mutex mutex;
    std::vector<std::string> served;
    std::vector<std::string> alerts;
    std::vector<std::string> log;
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
    std::shared_ptr<UIWebView> webView;
};

TEST_F(UIWebViewTest, ShowsAServedPageWithItsTitleAndScriptAlert) {
    loadAndWait(server.url("/index.html"));
    EXPECT_EQ(delegate->take(), (std::vector<std::string>{"should index.html 5", "start", "finish 积分规则"}));
    EXPECT_EQ(alerts, (std::vector<std::string>{"欢迎光临"}));
    EXPECT_EQ(webView->request()->URL()->absoluteString(), server.url("/index.html"));
    EXPECT_FALSE(webView->canGoBack());
}

TEST_F(UIWebViewTest, ALinkTapGoesThroughTheDelegate) {
    loadAndWait(server.url("/index.html"));
    delegate->take();
    delegate->refused.insert(server.url("/next.html"));
    // 64 is the web view's top in the window, so this lands in the first link.
    tap({40, 64 + 20});
    runPending();
    // The refused link yields only its should event: no start, no load, and the title is
    // unchanged.
    EXPECT_EQ(delegate->take(), (std::vector<std::string>{"should next.html 0"}));
    EXPECT_FALSE(webView->isLoading());
    EXPECT_EQ(webView->stringByEvaluatingJavaScriptFromString("document.title"), "积分规则");

    delegate->refused.clear();
    tap({40, 64 + 20});
    waitForLoad();
    EXPECT_EQ(delegate->take(), (std::vector<std::string>{"should next.html 0", "start", "finish 下一页"}));
    EXPECT_EQ(servedPaths(), (std::vector<std::string>{"/index.html", "/next.html"}));
    ASSERT_TRUE(webView->canGoBack());
    webView->goBack();
    waitForLoad();
    // Going back asks the delegate again, with a different type number from a link tap, and
    // reloads the first page.
    EXPECT_EQ(delegate->take(), (std::vector<std::string>{"should index.html 2", "start", "finish 积分规则"}));
}

TEST_F(UIWebViewTest, OtherSchemesAreRefusedAndTheAppSchemeIsLeftToTheDelegate) {
    loadAndWait(server.url("/index.html"));
    delegate->take();
    tap({40, 64 + 66});  // sms:
    tap({40, 64 + 110});  // vlm://
    webView->loadRequest(NSURLRequest::requestWithURL(NSURL::URLWithString("ftp://127.0.0.1/file")));
    runPending();
    // The sms link and the ftp load each end in a fail after their should. The app-scheme link
    // gets only its should and is left to the delegate. The server saw only the first page.
    EXPECT_EQ(delegate->take(), (std::vector<std::string>{"should sms:10086 0", "fail -1002",
                                                          "should %7B%22ActionType%22:40%7D 0",
                                                          "should file 5", "fail -1002"}));
    EXPECT_EQ(servedPaths().size(), 1u);
    EXPECT_EQ(webView->stringByEvaluatingJavaScriptFromString("document.title"), "积分规则");
}

TEST_F(UIWebViewTest, APageThatDoesNotLoadOrParseHasADefinedEnd) {
    // The load goes to the port given by closedPort(). It must end with a fail as the third event
    // and a log line containing "not loaded".
    loadAndWait("http://127.0.0.1:" + std::to_string(closedPort()) + "/index.html");
    auto events = delegate->take();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[2], "fail -1004");
    EXPECT_NE(std::find_if(log.begin(), log.end(), [](const std::string& l) { return l.find("not loaded") != std::string::npos; }),
              log.end());

    loadAndWait(server.url("/garbage"));
    // The unparseable page still finishes, with an empty title.
    EXPECT_EQ(delegate->take(), (std::vector<std::string>{"should garbage 5", "start", "finish "}));
}

}  // namespace

namespace {

TEST_F(UIWebViewTest, DragScrollsThePageAndATapHitsWhatIsUnderTheFinger) {
    webView->loadHTMLString("<body style='margin:0'><div style='height:1000px'>top</div>"
                            "<a href='http://shop.test/far.html' style='display:block;height:44px'>far</a>"
                            "<div style='height:1000px'></div></body>",
                            NSURL::URLWithString("http://shop.test/"));
    delegate->refused.insert("http://shop.test/far.html");
    delegate->take();
    window->touchBegan({100, 600});
    for (int y = 580; y >= 100; y -= 20) window->touchMoved({100, double(y)});
    window->touchEnded({100, 100});
    // The drag moves the finger from y 600 to 100, so the content scrolls by 500.
    EXPECT_EQ(webView->scrollView()->contentOffset().y, 500);
    EXPECT_TRUE(delegate->take().empty());  // a drag is no tap
    // The link starts 1000 points into the page. After the 500-point scroll it sits at 64 + 1000 -
    // 500 in the window, and 20 more lands inside its 44 points.
    tap({100, 64 + 1000 - 500 + 20});
    EXPECT_EQ(delegate->take(), (std::vector<std::string>{"should far.html 0"}));
    // Content height is 1000 + 44 + 1000 = 2044.
    EXPECT_EQ(webView->scrollView()->contentSize().height, 2044);
}

TEST_F(UIWebViewTest, TheConfirmPanelIsAReplaceableHook) {
    std::vector<std::string> asked;
    // The replacement answers true only for the first message, so the concatenated title becomes
    // "truefalse".
    UIWebView::runJavaScriptConfirmPanelWithMessage().exchange([&](UIWebView&, const std::string& message) {
        asked.push_back(message);
        return message == "保存?";
    });
    webView->loadHTMLString("<script>document.title = confirm('保存?') + confirm('删除?')</script>", nullptr);
    // Restoring right after the load relies on the script having run inside loadHTMLString, as the
    // next check shows.
    UIWebView::runJavaScriptConfirmPanelWithMessage().restore();
    EXPECT_EQ(asked, (std::vector<std::string>{"保存?", "删除?"}));
    EXPECT_EQ(webView->stringByEvaluatingJavaScriptFromString("document.title"), "truefalse");
    // With the hook restored, the default panel answers false.
    EXPECT_EQ(webView->stringByEvaluatingJavaScriptFromString("confirm('x')"), "false");  // the platform's own panel
}

// A delegate that closes the screen (dropping the web view) as soon as a load starts.
class ClosingDelegate : public UIWebViewDelegate {
public:
    // Detaches the view and drops the last owning pointer while the web view is still inside its
    // own call.
    void webViewDidStartLoad(UIWebView& webView) override {
        webView.removeFromSuperview();
        owner.reset();
    }
    std::shared_ptr<UIWebView> owner;
};

TEST_F(UIWebViewTest, TheWebViewMayBeDroppedFromInsideACall) {
    auto closing = std::make_shared<ClosingDelegate>();
    std::weak_ptr<UIWebView> watched = webView;
    webView->setDelegate(closing);
    // The fixture's pointer moves to the delegate, so once the view leaves the window, owner holds
    // the only strong reference.
    closing->owner = std::exchange(webView, nullptr);
    closing->owner->loadHTMLString("<p>closed at once", nullptr);
    EXPECT_TRUE(watched.expired());

    // The same from the alert panel of a page that arrived from the network, with more
    // script and the end of the load still to come.
    auto view = std::make_shared<UIWebView>(CGRectMake(0, 0, 320, 480));
    watched = view;
    // view was never added to a window, so resetting it inside the alert hook destroys it while
    // its page load is still under way.
    UIWebView::runJavaScriptAlertPanelWithMessage().exchange([&](UIWebView&, const std::string&) { view.reset(); });
    view->loadRequest(NSURLRequest::requestWithURL(NSURL::URLWithString(server.url("/index.html"))));
    EXPECT_TRUE(RunLoop::main().runUntil([&] { return watched.expired(); }, 20));
    // Drains any work the load still had queued after the view was gone, before the test ends.
    runPending();
}

}  // namespace
