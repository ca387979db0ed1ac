/*
 * Builds the recommendation header inside a view the caller gives. It adds a label sized to its
 * title and centred on the screen's width, a hairline on each side that stops short of the label,
 * and an ornament at each hairline's inner end. Every position is computed once, from the view's
 * bounds at the time of the call. After that, autoresizing keeps the pieces centred vertically and
 * lets the right hairline stretch.
 */
#include "AppCore/Base/VLSection.h"

#include <algorithm>
#include <string>

#include "AppCore/Base/VLScreen.h"
#include "uikit/UIImageView.h"
#include "uikit/UILabel.h"
#include "uikit/graphics/NSStringDrawing.h"
#include "uikit/graphics/UIColor.h"
#include "uikit/graphics/UIFont.h"
#include "uikit/graphics/UIImage.h"

namespace {

constexpr CGFloat kEdgeInset = 15;     // from the view's sides to the outer hairline ends
constexpr CGFloat kTitleGap = 10;      // from a hairline's inner end to the title
constexpr CGFloat kOrnamentSize = 7.5;
constexpr CGFloat kHairline = 0.5;

// The header keeps its look when the view is resized: everything stays centred
// vertically and the right hairline stretches with the width.
constexpr UIViewAutoresizing kCentredVertically =
    UIViewAutoresizingFlexibleTopMargin | UIViewAutoresizingFlexibleBottomMargin;

std::shared_ptr<UIView> hairline(CGRect frame, UIViewAutoresizing mask) {
    auto line = std::make_shared<UIView>(frame);
    line->setBackgroundColor(UIColor::colorWithRed(220 / 255.0, 220 / 255.0, 220 / 255.0, 1));
    line->setAutoresizingMask(mask | kCentredVertically);
    return line;
}

std::shared_ptr<UIImageView> ornament(CGFloat x, CGFloat midY, UIViewAutoresizing mask) {
    auto image = std::make_shared<UIImageView>(CGRectMake(x, midY - kOrnamentSize / 2, kOrnamentSize, kOrnamentSize));
    image->setImage(UIImage::imageNamed("lineImage"));
    image->setAutoresizingMask(mask | kCentredVertically);
    return image;
}

}  // namespace

std::shared_ptr<UIView> VLSection::sctionHeaderView(std::shared_ptr<UIView> view) {
    // A null view is answered as it came, with nothing added.
    if (!view) return view;
    const std::string title = "尔莫推荐";
    const std::string subtitle;  // the header has no subtitle: only its width counts
    const CGSize limit{250, 1e6};
    // The label's width is the wider of the two measured texts plus 10 points of slack. The
    // subtitle is empty, so this is in effect the bold title's width plus 10.
    const CGFloat titleWidth = std::max(sizeWithFontConstrainedToSize(title, UIFont::boldSystemFontOfSize(16), limit).width,
                                        sizeWithFontConstrainedToSize(subtitle, UIFont::systemFontOfSize(12), limit).width) +
                               10;
    const CGRect bounds = view->bounds();
    const CGFloat midY = bounds.size.height / 2;
    // The title centres on the screen's width, not the view's, so in a view narrower than the
    // screen or offset from it, the title is not at the view's middle.
    const CGFloat centreX = VLScreen::share().width() / 2;

    // The label is 20 points high and centred on the view's vertical middle: in a view 40 points
    // high, midY is 20 and the label spans y 10 to 30.
    auto label = std::make_shared<UILabel>(CGRectMake(centreX - titleWidth / 2, midY - 10, titleWidth, 20));
    label->setBackgroundColor(UIColor::clearColor());
    label->setText(title);
    label->setFont(UIFont::boldSystemFontOfSize(16));
    label->setTextColor(UIColor::blackColor());
    label->setTextAlignment(NSTextAlignmentCenter);
    label->setAutoresizingMask(kCentredVertically);
    view->addSubview(label);

    // The left hairline runs from the 15-point inset to 10 points short of the label. When the
    // label starts left of x 25, leftEnd clamps to 15 and the line gets zero width instead of a
    // negative one.
    const CGFloat leftEnd = std::max(kEdgeInset, label->frame().origin.x - kTitleGap);
    view->addSubview(hairline(CGRectMake(kEdgeInset, midY - kHairline / 2, leftEnd - kEdgeInset, kHairline),
                              UIViewAutoresizingNone));
    const CGFloat rightStart = label->frame().origin.x + label->frame().size.width + kTitleGap;
    // The right hairline starts 10 points past the label's right edge. When the label ends within
    // 25 points of the view's right side, the clamp gives it zero width.
    const CGFloat rightEnd = std::max(rightStart, bounds.size.width - kEdgeInset);
    view->addSubview(hairline(CGRectMake(rightStart, midY - kHairline / 2, rightEnd - rightStart, kHairline),
                              UIViewAutoresizingFlexibleWidth));

    // The ornaments sit in the gaps, against the hairlines' inner ends.
    view->addSubview(ornament(leftEnd, midY, UIViewAutoresizingNone));
    // Each ornament is 7.5 points wide, so it fills its 10-point gap except for the 2.5 points
    // next to the label.
    view->addSubview(ornament(rightStart - kOrnamentSize, midY, UIViewAutoresizingNone));
    return view;
}
