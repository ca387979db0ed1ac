/*
 * Drives a WebPage through loads, link taps, history and inline HTML, and checks the order of
 * client callbacks. The fixture's fetcher records each URL and answers on a later main-loop turn,
 * with the stored HTML or with a cannot-connect error for any URL not in pages. The client writes
 * every callback into events as a string and refuses any URL in refused. load runs the loop until
 * idle; direct calls on the page show only what happened synchronously until settle runs.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <utility>

#include "foundation/RunLoop.h"
#include "web/WebFetcher.h"
#include "web/WebPage.h"

namespace {

// A page client that writes down what it is told, and a fetcher that serves fixed pages.
class WebPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        RunLoop::main().setClock(std::make_shared<ManualClock>());
        setWebFetcher([this](const std::string& url, double, WebFetchCompletion done) {
            fetched.push_back(url);
            RunLoop::main().dispatchAsync([this, url, done] {
                auto it = pages.find(url);
                if (it == pages.end()) {
                    // An unknown URL fails like a refused connection, which the client records as
                    // fail:-1004.
                    done({}, NSError::withDescription(NSURLErrorDomain, NSURLErrorCannotConnectToHost, "refused"));
                } else {
                    done({200, url, "text/html", it->second}, nullptr);
                }
            });
        });
        WebPage::Client client;
        client.shouldStartLoad = [this](const std::shared_ptr<NSURLRequest>& r, UIWebViewNavigationType type) {
            std::string url = r->URL()->absoluteString();
            events.push_back("should:" + url + ":" + std::to_string(type));
            return refused.count(url) == 0;
        };
        client.didStartLoad = [this] { events.push_back("start"); };
        client.didFinishLoad = [this] { events.push_back("finish"); };
        client.didFailLoad = [this](const std::shared_ptr<NSError>& e) { events.push_back("fail:" + std::to_string(e->code())); };
        client.alert = [this](const std::string& m) { events.push_back("alert:" + m); };
        client.confirm = [this](const std::string& m) {
            events.push_back("confirm:" + m);
            // Confirm always answers yes, which is why b.html's title becomes the text true.
            return true;
        };
        page = std::make_unique<WebPage>(client);
        page->setViewport({320, 480});
    }
    void TearDown() override { setWebFetcher({}); }

    void load(const std::string& url) {
        page->loadRequest(NSURLRequest::requestWithURL(NSURL::URLWithString(url)));
        settle();
    }
    void settle() {
        while (RunLoop::main().runPending()) {
        }
    }
    // Returns the events recorded since the last call and leaves the list empty.
    std::vector<std::string> take() { return std::exchange(events, {}); }

    // a.html stacks four 40 px links from y 0: a relative page link, an sms link, an app-scheme
    // link and a script link.
    std::map<std::string, std::string> pages{
        {"http://shop.test/a.html",
         "<title>A</title><body style='margin:0'><a href='b.html' style='display:block;height:40px'>B</a>"
         "<a href='sms:10086' style='display:block;height:40px'>sms</a>"
         "<a href='vlm://%7B%7D' style='display:block;height:40px'>app</a>"
         "<a href=\"javascript:alert('链接 脚本')\" style='display:block;height:40px'>js</a></body>"},
        {"http://shop.test/b.html", "<title>B</title><script>alert('欢迎'); document.title = confirm('ok?')</script>"},
    };
    std::set<std::string> refused;
    std::vector<std::string> fetched;
    std::vector<std::string> events;
    std::unique_ptr<WebPage> page;
};

TEST_F(WebPageTest, LoadsAPageAndFollowsALink) {
    load("http://shop.test/a.html");
    // A direct load is asked about with navigation type 5, while a tapped link below is asked
    // about with 0.
    EXPECT_EQ(take(), (std::vector<std::string>{"should:http://shop.test/a.html:5", "start", "finish"}));
    EXPECT_EQ(page->evaluateScript("document.title"), "A");
    EXPECT_FALSE(page->isLoading());

    EXPECT_TRUE(page->tapAt({10, 10}));
    // The tap only starts the load, which stays in progress until the fetch reply runs.
    EXPECT_TRUE(page->isLoading());
    settle();
    EXPECT_EQ(take(), (std::vector<std::string>{"should:http://shop.test/b.html:0", "start", "alert:欢迎",
                                                "confirm:ok?", "finish"}));
    EXPECT_EQ(page->evaluateScript("document.title"), "true");
    EXPECT_TRUE(page->canGoBack());
    EXPECT_EQ(page->request()->URL()->absoluteString(), "http://shop.test/b.html");
}

TEST_F(WebPageTest, ARefusedLinkLoadsNothing) {
    load("http://shop.test/a.html");
    take();
    refused.insert("http://shop.test/b.html");
    EXPECT_TRUE(page->tapAt({10, 10}));
    settle();
    // A refused link gets no start, no fetch and no history entry.
    EXPECT_EQ(take(), (std::vector<std::string>{"should:http://shop.test/b.html:0"}));
    EXPECT_EQ(fetched, (std::vector<std::string>{"http://shop.test/a.html"}));
    EXPECT_EQ(page->evaluateScript("document.title"), "A");
    EXPECT_FALSE(page->canGoBack());
    EXPECT_FALSE(page->tapAt({10, 400}));  // no link there
}

TEST_F(WebPageTest, OnlyWebAndAppSchemesAreLoaded) {
    load("http://shop.test/a.html");
    take();
    page->tapAt({10, 50});  // sms:
    // A scheme the page does not load is asked about and then fails with -1002, with no start and
    // no fetch.
    EXPECT_EQ(take(), (std::vector<std::string>{"should:sms:10086:0", "fail:-1002"}));
    page->tapAt({10, 90});  // the app's own scheme: the client's to handle
    // The app's scheme is asked about and then left alone, with neither a start nor a failure.
    EXPECT_EQ(take(), (std::vector<std::string>{"should:vlm://%7B%7D:0"}));
    page->tapAt({10, 130});  // a script link: no navigation at all
    // A script link runs its script without consulting shouldStartLoad.
    EXPECT_EQ(take(), (std::vector<std::string>{"alert:链接 脚本"}));
    load("ftp://shop.test/file");
    EXPECT_EQ(take(), (std::vector<std::string>{"should:ftp://shop.test/file:5", "fail:-1002"}));
    EXPECT_EQ(page->evaluateScript("document.title"), "A");
    EXPECT_EQ(fetched.size(), 1u);
}

TEST_F(WebPageTest, AFailedLoadKeepsThePage) {
    load("http://shop.test/a.html");
    take();
    load("http://shop.test/missing.html");
    // The failed load starts but leaves the shown page and its history as they were.
    EXPECT_EQ(take(), (std::vector<std::string>{"should:http://shop.test/missing.html:5", "start", "fail:-1004"}));
    EXPECT_FALSE(page->isLoading());
    EXPECT_EQ(page->evaluateScript("document.title"), "A");
    EXPECT_FALSE(page->canGoBack());
}

TEST_F(WebPageTest, HistoryBackForwardReloadAndStop) {
    load("http://shop.test/a.html");
    load("http://shop.test/b.html");
    take();
    page->goBack();
    settle();
    // Going back is asked about with type 2 and fetches a.html again.
    EXPECT_EQ(take(), (std::vector<std::string>{"should:http://shop.test/a.html:2", "start", "finish"}));
    EXPECT_TRUE(page->canGoForward());
    EXPECT_FALSE(page->canGoBack());
    page->goForward();
    settle();
    // Going forward runs b.html's script again, so the title is again the confirm answer.
    EXPECT_EQ(page->evaluateScript("document.title"), "true");
    take();
    page->reload();
    page->stopLoading();
    settle();
    // Reload is asked about with type 3, and stopping it before the reply runs ends it with -999.
    EXPECT_EQ(take(), (std::vector<std::string>{"should:http://shop.test/b.html:3", "start", "fail:-999"}));
    EXPECT_FALSE(page->isLoading());
    page->goBack();
    load("http://shop.test/b.html");  // interrupts the load going back
    EXPECT_EQ(take(), (std::vector<std::string>{"should:http://shop.test/a.html:2", "start", "should:http://shop.test/b.html:5",
                                                "fail:-999", "start", "alert:欢迎", "confirm:ok?", "finish"}));
}

TEST_F(WebPageTest, HTMLTextIsShownAtOnce) {
    page->loadHTMLString("<title>本地</title><a href='x.html'>x</a>", nullptr);
    // HTML text without a base URL is asked about as about:blank and finishes without the run loop
    // turning.
    EXPECT_EQ(take(), (std::vector<std::string>{"should:about:blank:5", "start", "finish"}));
    EXPECT_EQ(page->evaluateScript("document.title"), "本地");
    page->loadHTMLString("<p>no title", NSURL::URLWithString("http://shop.test/"));
    EXPECT_EQ(page->evaluateScript("document.title"), "");
    // Each loadHTMLString adds a history entry, and none of them fetches anything.
    EXPECT_TRUE(page->canGoBack());
    EXPECT_TRUE(fetched.empty());
}

}  // namespace
