#pragma once
// A headless window, the UI driver and a loopback server with a few pages for the web
// browser board; a delegate that writes down what it is told.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "../net/LocalServer.h"
#include "QXControls/Utils/QXWebBoard/QXWebBrowser.h"
#include "host/HeadlessHost.h"
#include "testing/UIDriver.h"
#include "uikit/UIBarButtonItem.h"
#include "uikit/UIButton.h"
#include "uikit/UINavigationController.h"
#include "uikit/UINavigationItem.h"
#include "uikit/UIProgressView.h"
#include "uikit/UIWindow.h"
#include "uikit/graphics/UIColor.h"
#include "uikit/graphics/UIGraphics.h"
#include "uikit/graphics/UIImage.h"

// Two tall links, so a tap lands on one wherever the page starts under the bar.
inline constexpr const char* kFirstPage = R"(<html><head><title>第一页</title></head>
<body style="margin:0">
<a href="/two.html" style="display:block;height:200px">去第二页</a>
<a href="tel:10086" style="display:block;height:200px">打电话</a>
</body></html>)";
inline constexpr const char* kSecondPage = "<title>第二页</title><p>第二页的内容</p>";
inline constexpr const char* kGalleryPage =
    R"(<title>图片</title><body style="margin:0"><img src="/pic.png" width="40" height="40"></body>)";

// A red square of 40 by 40 pixels, as PNG bytes.
inline std::string redSquarePNG() {
    UIGraphicsBeginImageContextWithOptions(CGSizeMake(40, 40), true, 1);
    if (auto context = UIGraphicsGetCurrentContext()) {
        context->setFillColor(UIColor::colorWithRed(1, 0, 0, 1));
        context->fillRect(CGRectMake(0, 0, 40, 40));
    }
    auto image = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    Bytes png = UIImagePNGRepresentation(image);
    return std::string(png.begin(), png.end());
}

class RecordingBrowserDelegate : public QXWebBrowserDelegate {
public:
    void webBrowserDidStartLoadingURL(QXWebBrowser&, const std::shared_ptr<NSURL>& url) override {
        events.push_back("start " + path(url));
    }
    void webBrowserDidFinishLoadingURL(QXWebBrowser&, const std::shared_ptr<NSURL>& url) override {
        events.push_back("finish " + path(url));
    }
    void webBrowserDidFailToLoadURL(QXWebBrowser&, const std::shared_ptr<NSURL>& url,
                                    const std::shared_ptr<NSError>& error) override {
        events.push_back("fail " + path(url) + " " + std::to_string(error ? error->code() : 0));
    }
    void webBrowserWillDismiss(QXWebBrowser&) override { events.push_back("dismiss"); }

    std::vector<std::string> take() { return std::exchange(events, {}); }
    static std::string path(const std::shared_ptr<NSURL>& url) { return url ? url->path() : "(none)"; }

    std::vector<std::string> events;
};

class BrowserTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto serve = [this](const char* html) {
            return [this, html](const httplib::Request& request, httplib::Response& response) {
                record(request.path);
                response.set_content(html, "text/html; charset=utf-8");
            };
        };
        server.http().Get("/one.html", serve(kFirstPage));
        server.http().Get("/two.html", serve(kSecondPage));
        server.http().Get("/gallery.html", serve(kGalleryPage));
        server.http().Get("/pic.png", [this, png = redSquarePNG()](const httplib::Request& request,
                                                                  httplib::Response& response) {
            record(request.path);
            response.set_content(png, "image/png");
        });
        // A page that sets a cookie, and one that shows the cookies it was sent as its title.
        server.http().Get("/login.html", [this](const httplib::Request& request, httplib::Response& response) {
            record(request.path);
            response.set_header("Set-Cookie", "session=abc123; Path=/");
            response.set_content("<title>登录</title>", "text/html; charset=utf-8");
        });
        server.http().Get("/whoami.html", [this](const httplib::Request& request, httplib::Response& response) {
            record(request.path);
            std::string cookies = request.get_header_value("Cookie");
            response.set_content("<title>" + (cookies.empty() ? std::string("无") : cookies) + "</title>",
                                 "text/html; charset=utf-8");
        });
        // Answers only once the test lets it.
        server.http().Get("/slow.html", [this](const httplib::Request& request, httplib::Response& response) {
            record(request.path);
            server.holdUntilReleased();
            response.set_content("<title>慢页</title><p>终于到了</p>", "text/html; charset=utf-8");
        });
        server.start();
    }

    // A plain board at the root, the browser pushed over it.
    void pushBrowser() {
        root = std::make_shared<UIViewController>();
        root->setTitle("首页");
        nav = UINavigationController::initWithRootViewController(root);
        host.window()->setRootViewController(nav);
        host.runPending();
        nav->pushViewController(browser, false);
        host.runPending();
    }
    // Runs the loop until the browser's page has arrived and its load ended.
    void waitForPage() {
        ASSERT_TRUE(driver.runUntil([this] {
            return browser->uiWebView() && !browser->uiWebView()->isLoading() && !browser->uiWebViewIsLoading();
        }, 20));
        host.runPending();
    }
    std::string pageTitle() { return browser->uiWebView()->stringByEvaluatingJavaScriptFromString("document.title"); }

    // The buttons of the left items, in order (the spaces have none).
    std::vector<std::shared_ptr<UIButton>> leftButtons() {
        std::vector<std::shared_ptr<UIButton>> buttons;
        for (auto& item : browser->navigationItem()->leftBarButtonItems())
            if (auto button = std::dynamic_pointer_cast<UIButton>(item->customView())) buttons.push_back(button);
        return buttons;
    }
    // The widths of the fixed spaces among the left items, in order.
    std::vector<double> leftSpaces() {
        std::vector<double> widths;
        for (auto& item : browser->navigationItem()->leftBarButtonItems())
            if (item->systemItem() == UIBarButtonSystemItem::FixedSpace) widths.push_back(item->width());
        return widths;
    }

    void record(const std::string& path) {
        std::lock_guard lock(mutex);
        served.push_back(path);
    }
    std::vector<std::string> servedPaths() {
        std::lock_guard lock(mutex);
        return served;
    }
    long servedCount(const std::string& path) {
        std::lock_guard lock(mutex);
        return std::count(served.begin(), served.end(), path);
    }

    HeadlessHost host;
    UIDriver driver{host};
    // Before the server: its threads record into them until it has stopped.
    std::mutex mutex;
    std::vector<std::string> served;
    LocalServer server;
    std::shared_ptr<QXWebBrowser> browser = QXWebBrowser::webBrowser();
    std::shared_ptr<RecordingBrowserDelegate> delegate = std::make_shared<RecordingBrowserDelegate>();
    std::shared_ptr<UIViewController> root;
    std::shared_ptr<UINavigationController> nav;
};
