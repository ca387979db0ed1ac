/*
 * Tests that a parsed and laid-out document reports its title, inline scripts, links under a point
 * and content size. It also checks that the document paints backgrounds where layout put them,
 * breaks lines at each spelling of the line break element, and still gives a page for malformed
 * input. Most tests go through laidOut, which parses against a fixed page URL and lays out before
 * the page is asked anything.
 */
#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "web/WebDocument.h"

namespace {

// Three 40 px blocks are stacked from the top: a red linked block, a plain paragraph, and a link
// in the app's own scheme whose quotes are HTML-escaped.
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

// Returns null when parsing fails, so callers check before use. The base URL makes relative hrefs
// resolve under /help/.
std::shared_ptr<WebDocument> laidOut(const char* html, CGFloat width = 320) {
    auto page = WebDocument::make(html, "http://shop.test/help/index.html");
    if (page) page->layout(width, 480);
    return page;
}

TEST(WebDocument, ReadsTitleScriptsAndLinks) {
    auto page = laidOut(kPage);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->title(), "积分规则");
    // Only inline script text comes back, in document order and verbatim with its newlines; the
    // external script is not listed.
    EXPECT_EQ(page->inlineScripts(), (std::vector<std::string>{"alert('one')", "\ndocument.title\n"}));
    // y 20 lies in the first block, y 60 in the unlinked paragraph, y 130 in the app-scheme link
    // and y 1000 below everything.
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
    // The surface is painted white first, so a spot with no background reads as white.
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    page->draw(cr, {0, 0}, CGRectMake(0, 0, 320, 200));
    cairo_surface_flush(surface);
    auto pixel = [&](int x, int y) {
        auto* row = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface) +
                                                y * cairo_image_surface_get_stride(surface));
        // Cairo's ARGB32 pixel is a native 32-bit word with alpha in the top byte; the mask keeps
        // only the RGB.
        return row[x] & 0xFFFFFF;
    };
    EXPECT_EQ(pixel(300, 20), 0xEF2E2Au);  // the link's background
    EXPECT_EQ(pixel(300, 60), 0xFFFFFFu);  // the paragraph has none
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

// A line break element ends the line, however it is written; two in a row leave an empty line.
TEST(WebDocument, LineBreaksStartANewLine) {
    constexpr CGFloat kLine = 20;
    auto lines = [](const std::string& text) -> long {
        const std::string html = "<body style=\"margin:0\"><div style=\"font-size:14px;line-height:20px\">" + text + "</div></body>";
        auto page = laidOut(html.c_str());
        // The line count is the height divided by the 20 px line height and rounded, so 60 px
        // gives 3; -1 marks a page that failed to parse.
        return page ? std::lround(page->contentSize().height / kLine) : -1;
    };
    struct Case { const char* text; long lines; };
    // A trailing break adds no line, and a break inside bold text still ends the line.
    for (Case c : {Case{"客服热线 400-820-6688", 1}, Case{"客服热线<br>400-820-6688", 2}, Case{"客服热线<br/>400-820-6688", 2},
                   Case{"客服热线<br />400-820-6688", 2}, Case{"客服热线<BR>400-820-6688", 2}, Case{"客服热线<br>电话<br>邮箱", 3},
                   Case{"客服热线<br><br>邮箱", 3}, Case{"<b>客服热线<br></b>邮箱", 2}, Case{"客服热线<br>", 1}})
        EXPECT_EQ(lines(c.text), c.lines) << c.text;
}

// The shop's about page: its contact block is three lines, two taller than it would be run together.
TEST(WebDocument, TheAboutPageContactLinesStandApart) {
    std::ifstream file(std::string(VELMORA_SOURCE_DIR) + "/server/demo/pages/wap/aboutus1.html");
    std::stringstream read;
    read << file.rdbuf();
    const std::string about = read.str();
    ASSERT_NE(about.find("<br>"), std::string::npos);
    std::string runTogether = about;
    // Each pass replaces the first remaining lowercase <br>; the space put in its place holds
    // none, so the loop ends.
    for (std::size_t at; (at = runTogether.find("<br>")) != std::string::npos;) runTogether.replace(at, 4, " ");
    // Wide enough for the block's text to fit on one line when run together.
    auto broken = laidOut(about.c_str(), 2000), joined = laidOut(runTogether.c_str(), 2000);
    ASSERT_TRUE(broken && joined);
    // The block's lines are 13 px text at 1.6 times its size.
    EXPECT_NEAR(broken->contentSize().height - joined->contentSize().height, 2 * 13 * 1.6, 2);
}

TEST(WebDocument, OddInputStillGivesAPage) {
    const char* inputs[] = {"", "<<<>>><a href=", "\xff\xfe\xfd binary", "<table><tr><td>unclosed", "plain text"};
    for (const char* input : inputs) {
        auto page = laidOut(input);
        ASSERT_NE(page, nullptr) << input;
        EXPECT_EQ(page->title(), "");
    }
    std::string error;
    // The length is given explicitly so the NUL byte stays in the string; such input gives no page
    // and fills in the error.
    EXPECT_EQ(WebDocument::make(std::string("a\0b", 3), "http://shop.test/", &error), nullptr);
    EXPECT_FALSE(error.empty());
}

}  // namespace
