#include <gtest/gtest.h>

#include <cairo.h>

#include "web/WebDocument.h"

namespace {

constexpr const char* kPage = R"(<!DOCTYPE html>
<html><head><title>积分规则</title>
<script>alert('one')</script><script src="http://cdn.test/app.js"></script></head>
<body style="margin:0">
<a id="next" href="next.html" style="display:block;height:40px;background:#EF2E2A">下一页</a>
<p style="height:40px">plain text</p>
<a href="vlm://{&quot;ActionType&quot;:40}" style="display:block;height:40px">goods</a>
<script>
document.title
</script>
</body></html>)";

std::shared_ptr<WebDocument> laidOut(const char* html, CGFloat width = 320) {
    auto page = WebDocument::make(html, "http://shop.test/help/index.html");
    if (page) page->layout(width, 480);
    return page;
}

TEST(WebDocument, ReadsTitleScriptsAndLinks) {
    auto page = laidOut(kPage);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->title(), "积分规则");
    EXPECT_EQ(page->inlineScripts(), (std::vector<std::string>{"alert('one')", "\ndocument.title\n"}));
    EXPECT_EQ(page->linkAt({20, 20}), "http://shop.test/help/next.html");
    EXPECT_EQ(page->linkAt({20, 60}), "");
    EXPECT_EQ(page->linkAt({20, 130}), "vlm://%7B%22ActionType%22:40%7D");
    EXPECT_EQ(page->linkAt({20, 1000}), "");
    EXPECT_EQ(page->contentSize().width, 320);
    EXPECT_GE(page->contentSize().height, 150);
}

TEST(WebDocument, DrawsTheLaidOutPage) {
    auto page = laidOut(kPage);
    ASSERT_NE(page, nullptr);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 320, 200);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    page->draw(cr, {0, 0}, CGRectMake(0, 0, 320, 200));
    cairo_surface_flush(surface);
    auto pixel = [&](int x, int y) {
        auto* row = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface) +
                                                y * cairo_image_surface_get_stride(surface));
        return row[x] & 0xFFFFFF;
    };
    EXPECT_EQ(pixel(300, 20), 0xEF2E2Au);  // the link's background
    EXPECT_EQ(pixel(300, 60), 0xFFFFFFu);  // the paragraph has none
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

TEST(WebDocument, OddInputStillGivesAPage) {
    const char* inputs[] = {"", "<<<>>><a href=", "\xff\xfe\xfd binary", "<table><tr><td>unclosed", "plain text"};
    for (const char* input : inputs) {
        auto page = laidOut(input);
        ASSERT_NE(page, nullptr) << input;
        EXPECT_EQ(page->title(), "");
    }
    std::string error;
    EXPECT_EQ(WebDocument::make(std::string("a\0b", 3), "http://shop.test/", &error), nullptr);
    EXPECT_FALSE(error.empty());
}

}  // namespace
