/*
 * Draws a separator line with a small white dot at its middle, the "第三方登录" caption over it, and
 * three equal round-less image buttons spaced evenly beneath. A tap turns the button's tag into a
 * way number for the select block.
 */
#include "AppCore/Account/QNThirdLoginView.h"

#include "AppCore/Account/AccountForm.h"
#include "uikit/CALayer.h"
#include "uikit/UIButton.h"
#include "uikit/UILabel.h"
#include "uikit/graphics/UIColor.h"
#include "uikit/graphics/UIFont.h"
#include "uikit/graphics/UIImage.h"

using accountform::separatorColor;

namespace {
const CGFloat kButtonSize = 41;
}  // namespace

QNThirdLoginView::QNThirdLoginView(CGRect frame, SelectBlock block) : UIView(frame), block_(std::move(block)) {
    const CGFloat width = frame.size.width;

    auto line = CALayer::layer();
    // The line sits inside the dot's 5-point height, so the dot appears to sit on the line.
    line->setFrame(CGRectMake(0, 2.25, width, 0.5));
    line->setBackgroundColor(separatorColor());
    layer()->addSublayer(line);
    auto dot = std::make_shared<UIView>(CGRectMake((width - 5) / 2, 0.25, 5, 5));
    dot->setBackgroundColor(UIColor::whiteColor());
    dot->layer()->setBorderWidth(0.5);
    dot->layer()->setBorderColor(separatorColor());
    addSubview(dot);

    auto title = std::make_shared<UILabel>(CGRectMake(0, 0, width, 60));
    title->setText("第三方登录");
    title->setFont(UIFont::systemFontOfSize(12));
    title->setTextColor(UIColor::grayColor());
    title->setTextAlignment(NSTextAlignmentCenter);
    addSubview(title);

    const char* images[] = {"qq", "微信", "微博"};
    // Four equal gaps surround the three buttons. With a width of 320, each gap is (320 - 123) / 4
    // = 49.25, which puts the buttons at x 49.25, 139.5 and 229.75.
    const CGFloat gap = (width - 3 * kButtonSize) / 4;
    for (int i = 0; i < 3; ++i) {
        auto button = UIButton::buttonWithType(UIButtonType::Custom);
        button->setFrame(CGRectMake(gap + (gap + kButtonSize) * i, 60, kButtonSize, kButtonSize));
        button->setImage(UIImage::imageNamed(images[i]));
        // The tags run from kFirstTag to kFirstTag + 2, in the same order as the images.
        button->setTag(kFirstTag + i);
        button->setAccessibilityLabel(images[i]);
        button->addTarget(this, [this](UIControl& sender) { onButtonClicked(static_cast<UIButton&>(sender)); },
                          UIControlEventTouchUpInside);
        addSubview(button);
    }
}

void QNThirdLoginView::onButtonClicked(UIButton& button) {
    // Subtracting kFirstTag - 1 maps the tags to 1, 2 and 3. An empty block ignores the tap.
    if (block_) block_(static_cast<int>(button.tag() - (kFirstTag - 1)));
}
