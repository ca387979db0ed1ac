// Labels a little shorter than their text, as the app's rows are sized: what they show is
// whole glyphs, never a line cut through at the label's edge.

#include <gtest/gtest.h>

#include "PixelProbe.h"
#include "host/HeadlessHost.h"
#include "testing/UIDriver.h"
#include "uikit/UILabel.h"
#include "uikit/UIWindow.h"
#include "uikit/graphics/UIColor.h"
#include "uikit/graphics/UIFont.h"

namespace {

class ShortLabelTest : public testing::Test {
protected:
    // Inked rows of the label, in points from its top, over a white window.
    struct Ink {
        double top = -1, bottom = -1;
        bool atBottomEdge = false;
    };
    Ink inkOf(const std::string& text, CGFloat fontSize, CGRect frame, int lines) {
        host.window()->setBackgroundColor(UIColor::whiteColor());
        auto label = std::make_shared<UILabel>(frame);
        label->setFont(UIFont::systemFontOfSize(fontSize));
        label->setNumberOfLines(lines);
        label->setText(text);
        host.window()->addSubview(label);
        auto shot = driver.screenshot();
        label->removeFromSuperview();
        Ink ink;
        double step = 1.0 / shot->scale();
        for (double y = frame.minY(); y < frame.maxY(); y += step)
            for (double x = frame.minX(); x < frame.maxX(); x += step)
                if (!colorAt(shot, x, y).near(kWhite, 60)) {
                    if (ink.top < 0) ink.top = y - frame.minY();
                    ink.bottom = y - frame.minY();
                    ink.atBottomEdge = ink.atBottomEdge || y >= frame.maxY() - step;
                    break;
                }
        return ink;
    }
    HeadlessHost host;
    UIDriver driver{host};
};

TEST_F(ShortLabelTest, ShowsWholeGlyphsWhenTheTextIsTallerThanTheLabel) {
    struct Case {
        const char* what;
        const char* text;
        CGFloat fontSize;
        CGRect frame;
        int lines;
        double inkReaches;  // the ink goes at least this far down: the lines meant are there
    } cases[] = {
        {"a price in a row a little too low", "￥186.90", 18, {{15, 40}, {120, 20}}, 1, 14},
        {"a name in two lines, a little short of them", "小禾苗 升级版益生菌奶粉奶粉", 14, {{10, 100}, {145, 35}}, 2, 28},
        {"a text far longer than its label", "一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十",
         14, {{10, 200}, {145, 35}}, 0, 28},
    };
    for (const auto& c : cases) {
        auto ink = inkOf(c.text, c.fontSize, c.frame, c.lines);
        EXPECT_GE(ink.top, 0) << c.what;
        EXPECT_FALSE(ink.atBottomEdge) << c.what << ": the last line is cut at " << ink.bottom;
        EXPECT_GE(ink.bottom, c.inkReaches) << c.what;
    }
}

}  // namespace
