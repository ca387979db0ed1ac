// Clearing what pages leave behind: the cookies they were given and the pictures kept for
// later loads.

#include <cairo.h>

#include "BrowserTestSupport.h"
#include "net/NSHTTPCookieStorage.h"

namespace {

// The red share of a screen pixel (points), and whether the pixel is pure red.
bool isRedAt(UIImage& shot, CGFloat x, CGFloat y) {
    cairo_surface_t* surface = shot.surface();
    cairo_surface_flush(surface);
    int px = int(x * shot.scale()), py = int(y * shot.scale());
    auto p = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface) +
                                               py * cairo_image_surface_get_stride(surface))[px];
    return (p & 0xFFFFFF) == 0xFF0000;
}

TEST_F(BrowserTest, ClearCookiesForgetsWhatPagesWereGiven) {
    pushBrowser();
    auto visit = [this](const std::string& path) {
        browser->loadURLString(server.url(path));
        waitForPage();
        return pageTitle();
    };
    EXPECT_EQ(visit("/whoami.html"), "无");
    visit("/login.html");
    EXPECT_EQ(visit("/whoami.html"), "session=abc123");

    auto& storage = NSHTTPCookieStorage::sharedHTTPCookieStorage();
    auto cookies = storage.cookies();
    ASSERT_EQ(cookies.size(), 1u);
    EXPECT_EQ(cookies[0]->name, "session");
    EXPECT_EQ(cookies[0]->value, "abc123");
    EXPECT_EQ(cookies[0]->domain, "127.0.0.1");
    EXPECT_EQ(cookies[0]->path, "/");

    // One cookie goes, the other stays.
    NSHTTPCookie language;
    language.name = "lang";
    language.value = "zh";
    language.domain = "127.0.0.1";
    storage.setCookie(language);
    EXPECT_EQ(storage.cookies().size(), 2u);
    storage.deleteCookie(*cookies[0]);
    EXPECT_EQ(visit("/whoami.html"), "lang=zh");

    storage.setCookie(*cookies[0]);
    QXWebBrowser::clearCookies();
    EXPECT_TRUE(storage.cookies().empty());
    EXPECT_EQ(visit("/whoami.html"), "无");
}

TEST_F(BrowserTest, ClearURLCachedFetchesPicturesAgainAndKeepsTheShownOnes) {
    pushBrowser();
    browser->loadURLString(server.url("/gallery.html"));
    waitForPage();
    ASSERT_TRUE(driver.runUntil([this] { return servedCount("/pic.png") == 1; }));
    ASSERT_TRUE(driver.runUntil([this] { return isRedAt(*driver.screenshot(), 20, 64 + 20); }));

    // A picture is fetched once for every page that shows it...
    browser->uiWebView()->reload();
    waitForPage();
    host.advance(1);
    EXPECT_EQ(servedCount("/pic.png"), 1);

    // ...until the cache is cleared; the page on screen keeps drawing it.
    QXWebBrowser::clearURLCached();
    host.advance(1);
    EXPECT_TRUE(isRedAt(*driver.screenshot(), 20, 64 + 20));
    browser->uiWebView()->reload();
    waitForPage();
    ASSERT_TRUE(driver.runUntil([this] { return servedCount("/pic.png") == 2; }));
    EXPECT_EQ(servedCount("/gallery.html"), 3);
}

}  // namespace
