/*
 * Covers UICustomLineLabel, which places a line against its text by line type and alignment, and
 * the block helpers that keep one handler on a UIControl. Line geometry is read straight from
 * lineRect; colours are read from a screenshot at two pixels per point, with a plain label and a
 * VLScrollerView drawn beside the lined label.
 */
#include "WidgetFixture.h"

#include "../support/ImagePixels.h"
#include "AppCore/Widgets/Small/UIControl+Blocks.h"
#include "AppCore/Widgets/Small/UICustomLineLabel.h"
#include "AppCore/Widgets/Small/VLScrollerView.h"
#include "uikit/UIButton.h"
#include "uikit/graphics/NSStringDrawing.h"
#include "uikit/graphics/UIColor.h"
#include "uikit/graphics/UIFont.h"

namespace {

using SmallWidgetsTest = WidgetTest;

TEST_F(SmallWidgetsTest, TheLineSitsUnderTheTextByAlignmentAndType) {
    auto label = std::make_shared<UICustomLineLabel>(CGRectMake(0, 0, 100, 20));
    label->setText("¥128.00");
    // The line is as wide as the text and starts where the alignment puts it: (100 - tw) / 2 when
    // centred, 100 - tw on the right, 0 on the left.
    CGFloat tw = sizeWithFont("¥128.00", label->font()).width;
    struct Case { NSTextAlignment alignment; std::int32_t type; CGRect line; };
    // In a 20-point-high label, type 2 puts the line at y 10, type 1 at y 2 and type 3 at y 18;
    // type 7 gets type 1's place, and type 0 gets no line.
    for (const Case& c : {Case{NSTextAlignmentCenter, 2, CGRectMake((100 - tw) / 2, 10, tw, 1)},
                          Case{NSTextAlignmentRight, 1, CGRectMake(100 - tw, 2, tw, 1)},
                          Case{NSTextAlignmentLeft, 3, CGRectMake(0, 18, tw, 1)},
                          Case{NSTextAlignmentCenter, 7, CGRectMake((100 - tw) / 2, 2, tw, 1)},
                          Case{NSTextAlignmentCenter, 0, CGRectZero}}) {
        SCOPED_TRACE(c.type);
        label->setTextAlignment(c.alignment);
        label->setLineType(c.type);
        EXPECT_EQ(label->lineRect({100, 20}), c.line);
    }
}

TEST_F(SmallWidgetsTest, TheStrikeIsDrawnOpaqueInItsColour) {
    // Big enough to read a pixel of the line: 200 x 40 points, the text 60-odd points wide.
    auto label = std::make_shared<UICustomLineLabel>(CGRectMake(0, 100, 200, 40));
    label->setText("¥128");
    label->setFont(UIFont::systemFontOfSize(30));
    label->setTextAlignment(NSTextAlignmentCenter);
    label->setTextColor(UIColor::lightGrayColor());
    // The line colour is half transparent, yet the pixel read below is full red.
    auto red = UIColor::colorWithRed(1, 0, 0, 0.5);
    label->setLineColor(red);
    label->setLineType(UICustomLineLabel::LineTypeMiddle);
    host.window()->addSubview(label);
    auto plain = std::make_shared<UICustomLineLabel>(CGRectMake(0, 200, 200, 40));
    plain->setText("¥128");
    plain->setFont(UIFont::systemFontOfSize(30));
    plain->setTextAlignment(NSTextAlignmentCenter);
    host.window()->addSubview(plain);
    host.window()->addSubview(std::make_shared<VLScrollerView>(CGRectMake(0, 300, 50, 50)));
    host.runPending();
    auto shot = host.screenshot();
    keepScreenshot("line-label");
    CGRect line = label->lineRect({200, 40});
    // Two pixels per point: the line's middle row, at the left end of the text (outside the glyphs).
    int y = static_cast<int>((100 + line.origin.y) * 2);
    EXPECT_EQ(pixel(*shot, static_cast<int>(line.origin.x * 2) + 1, y), (RGBA{255, 0, 0, 255}));
    // lineType 0 draws the text only: the same row is white there.
    EXPECT_EQ(pixel(*shot, static_cast<int>(line.origin.x * 2) + 1, y + 200), (RGBA{255, 255, 255, 255}));
    // Pixel (50, 650) is point (25, 325), inside the VLScrollerView placed at 0, 300 with a size
    // of 50 × 50.
    EXPECT_EQ(pixel(*shot, 50, 650), (RGBA{255, 0, 0, 255}));
}

TEST_F(SmallWidgetsTest, AControlCallsItsOneKeptBlockWithTheSender) {
    auto button = UIButton::buttonWithType(UIButtonType::Custom);
    button->setFrame(CGRectMake(10, 100, 100, 44));
    button->setTitle("确定", UIControlStateNormal);
    host.window()->addSubview(button);
    callActionHandler(*button, *button);  // nothing kept yet: nothing happens

    std::vector<std::string> calls;
    addEventHandler(*button, [&](UIControl& sender) { calls.push_back("first " + sender.className()); },
                    UIControlEventTouchUpInside);
    // The second addEventHandler replaces the first, so one tap logs only the second block, with
    // the button as its sender.
    addEventHandler(*button, [&](UIControl& sender) { calls.push_back("second " + sender.className()); },
                    UIControlEventTouchUpInside);
    ASSERT_TRUE(driver.tapText("确定"));
    EXPECT_EQ(calls, std::vector<std::string>{"second UIButton"});
}

}  // namespace
