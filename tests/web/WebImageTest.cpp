/*
 * Tests how pictures in pages are fetched, decoded, cached and drawn. Each test installs a manual
 * clock and a fake fetcher that answers on a later main-loop turn, so nothing arrives until the
 * test drives the loop with runUntil and runPending. Laying out the page is what starts the
 * fetches. The shared WebImageCache, the fetcher and the log sink are global, so each test clears
 * the cache at its start and resets all three at its end.
 */
#include <gtest/gtest.h>

#include <cairo.h>

#include "../support/PictureBombs.h"
#include "foundation/Log.h"
#include "foundation/RunLoop.h"
#include "uikit/graphics/ImageCodec.h"
#include "web/WebDocument.h"
#include "web/WebFetcher.h"
#include "web/WebImageCache.h"

namespace {

// Paints a side by side square solid red and returns it as PNG bytes, the body the fake fetcher
// serves.
std::string redSquarePNG(int side) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, side, side);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    Bytes png = ImageCodec::encodePNG(surface);
    cairo_surface_destroy(surface);
    return std::string(png.begin(), png.end());
}

uint32_t pixelAt(const std::shared_ptr<WebDocument>& page, int x, int y) {
    // Draws the page at its origin onto a fresh white 200 by 200 surface and returns one pixel's
    // RGB; RGB24 has no alpha, and the mask drops the unused top byte.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 200, 200);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    page->draw(cr, {0, 0}, CGRectMake(0, 0, 200, 200));
    cairo_surface_flush(surface);
    auto* row = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface));
    uint32_t pixel = row[x] & 0xFFFFFF;
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return pixel;
}

TEST(WebImages, ArriveThroughTheFetcherOnceAndRelayoutThePage) {
    RunLoop::main().setClock(std::make_shared<ManualClock>());
    WebImageCache::shared().clear();
    std::vector<std::string> fetched;
    setWebFetcher([&](const std::string& url, double, WebFetchCompletion done) {
        fetched.push_back(url);
        RunLoop::main().dispatchAsync([url, done] {
            // Only red.png decodes; text.png arrives with a non-image type and gone.png with a
            // 404, so neither draws anything.
            if (url.ends_with("red.png")) done({200, url, "image/png", redSquarePNG(50)}, nullptr);
            else if (url.ends_with("text.png")) done({200, url, "text/plain", "not a picture"}, nullptr);
            else done({404, url, "text/html", "gone"}, nullptr);
        });
    });
    const char* html = "<body style='margin:0'><img src='img/red.png'><img src='text.png'><img src='gone.png'></body>";
    auto page = WebDocument::make(html, "http://shop.test/index.html");
    int changes = 0;
    page->setContentChanged([&] { ++changes; });
    page->layout(200, 200);
    // Before the run loop turns, no picture has arrived, so the spot is still white.
    EXPECT_EQ(pixelAt(page, 10, 10), 0xFFFFFFu);
    // Decoding happens off the main loop; the page changes once the picture is in.
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return changes > 0; }));
    // Draining the rest of the work first means the single change also shows that the two failed
    // pictures did not relayout the page.
    while (RunLoop::main().runPending()) {
    }
    EXPECT_EQ(changes, 1);
    EXPECT_GE(page->contentSize().height, 50);
    EXPECT_EQ(pixelAt(page, 10, 10), 0xFF0000u);

    // The second page draws red after only pending work, and each URL still appears once in the
    // fetch list, so neither the decoded picture nor the failed ones are fetched again.
    auto again = WebDocument::make(html, "http://shop.test/index.html");
    again->layout(200, 200);
    while (RunLoop::main().runPending()) {
    }
    EXPECT_EQ(pixelAt(again, 10, 10), 0xFF0000u);
    EXPECT_EQ(fetched, (std::vector<std::string>{"http://shop.test/img/red.png", "http://shop.test/text.png",
                                                 "http://shop.test/gone.png"}));
    setWebFetcher({});
    WebImageCache::shared().clear();
}

TEST(WebImages, APictureOfTooManyPixelsIsRefusedOnceAndLeavesItsPlaceEmpty) {
    RunLoop::main().setClock(std::make_shared<ManualClock>());
    WebImageCache::shared().clear();
    // Both img elements name the same URL, so the single log line shows the refusal happens once.
    const std::string bomb = picture_bombs::png(12000, 12000);
    setWebFetcher([&](const std::string& url, double, WebFetchCompletion done) {
        RunLoop::main().dispatchAsync([url, done, bomb] { done({200, url, "image/png", bomb}, nullptr); });
    });
    std::vector<std::string> lines;
    setLogSink([&](const std::string& line) { lines.push_back(line); });
    auto page = WebDocument::make("<body style='margin:0'><img src='bomb.png'><img src='bomb.png'></body>",
                                  "http://shop.test/index.html");
    page->layout(200, 200);
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return !lines.empty(); }));
    while (RunLoop::main().runPending()) {
    }
    setLogSink({});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("bomb.png"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("12000 x 12000 pixels"), std::string::npos) << lines[0];
    // Nothing is kept for the refused picture, and its place stays white.
    EXPECT_EQ(WebImageCache::shared().surface("http://shop.test/bomb.png"), nullptr);
    EXPECT_EQ(pixelAt(page, 10, 10), 0xFFFFFFu);
    setWebFetcher({});
    WebImageCache::shared().clear();
}

}  // namespace

namespace {

// Pictures of pages shown one after another: the cache keeps the most recently used within
// its byte limit, and a page keeps drawing the pictures it was laid out with.
TEST(WebImages, StayWithinTheirByteLimitAndPagesKeepWhatTheyDraw) {
    RunLoop::main().setClock(std::make_shared<ManualClock>());
    auto& cache = WebImageCache::shared();
    cache.clear();
    const std::size_t limit = cache.limit();
    // At four bytes a pixel a 50 by 50 picture costs 10000 bytes, so the 31024-byte limit fits
    // three pictures but not four.
    const std::size_t onePicture = 50 * 50 * 4;
    cache.setLimit(3 * onePicture + 1024);
    setWebFetcher([](const std::string& url, double, WebFetchCompletion done) {
        RunLoop::main().dispatchAsync([url, done] { done({200, url, "image/png", redSquarePNG(50)}, nullptr); });
    });
    auto pageWith = [](int picture) {
        auto page = WebDocument::make("<body style='margin:0'><img src='p" + std::to_string(picture) + ".png'></body>",
                                      "http://shop.test/index.html");
        // changes lives in this lambda's frame, so the handler that captures it is removed before
        // returning.
        int changes = 0;
        page->setContentChanged([&changes] { ++changes; });
        page->layout(200, 200);
        EXPECT_TRUE(RunLoop::main().runUntil([&] { return changes > 0; })) << picture;
        while (RunLoop::main().runPending()) {
        }
        page->setContentChanged({});
        return page;
    };
    // Only the first page is kept alive; each later page is dropped as soon as it is returned.
    auto first = pageWith(0);
    for (int picture = 1; picture < 10; ++picture) {
        pageWith(picture);
        // Another page asks for the first picture now and then, so it stays among the most used.
        if (picture % 2 == 0) {
            EXPECT_NE(cache.picture("http://shop.test/p0.png"), nullptr) << picture;
        }
        EXPECT_LE(cache.cost(), cache.limit()) << picture;
    }
    EXPECT_EQ(cache.count(), 3u);
    // p0 survives because it is touched every other page, while p1 is never used again after it
    // loads.
    EXPECT_EQ(cache.surface("http://shop.test/p1.png"), nullptr) << "the least recently used goes";
    EXPECT_NE(cache.surface("http://shop.test/p0.png"), nullptr);
    EXPECT_NE(cache.surface("http://shop.test/p9.png"), nullptr);

    // Let go by the cache, a picture still shows on the page laid out with it.
    cache.clear();
    // The page still draws red after the clear while the cost stays 0, so the page holds its own
    // picture and drawing puts nothing back in the cache.
    EXPECT_EQ(pixelAt(first, 10, 10), 0xFF0000u);
    EXPECT_EQ(cache.cost(), 0u);
    setWebFetcher({});
    // Restores the limit read at the start, since the cache is shared with other tests.
    cache.setLimit(limit);
}

}  // namespace
