/*
 * Builds the header view of one order section: a grey strip holding a white band with the order
 * number, the creation time and a state mark of picture and text. The mark is right-aligned and
 * sized by measuring its text, so it fits whatever state it shows. The band and labels take the
 * screen width at the time of building.
 */
#include "Orders/OrderList/VLOrderSectionHeader.h"

#include <algorithm>

#include "AppCore/Base/VLScreen.h"
#include "Orders/Common/VLOrderLabel.h"
#include "Orders/Common/VLOrderStyle.h"
#include "Orders/Order/VLOrderObj.h"
#include "uikit/UIButton.h"
#include "uikit/UILabel.h"
#include "uikit/graphics/NSStringDrawing.h"
#include "uikit/graphics/UIFont.h"
#include "uikit/graphics/UIImage.h"

namespace orderlist {

namespace {

constexpr CGFloat kGap = 5;  // between the state's picture and its text

// Only shows the state; it has no action.
std::shared_ptr<UIButton> makeStateMark(const VLOrderObj& order, CGFloat bandWidth) {
    auto mark = UIButton::buttonWithType(UIButtonType::Custom);
    // A state with no description gives empty text, and a missing picture counts as width 0.
    const std::string text = VLOrderObj::descByState(order.orderState).value_or("");
    auto picture = VLOrderObj::imageByState(order.orderState);
    auto font = UIFont::systemFontOfSize(12);
    const CGFloat pictureWidth = picture ? picture->size().width : 0;
    // Picture, gap and text, capped at 200: a 16-point picture with 36-point text gives 57.
    const CGFloat width = std::min<CGFloat>(200, pictureWidth + kGap + sizeWithFont(text, font).width);
    // Right-aligned 10 points from the band's edge: on a 375-wide screen, a 57-wide mark starts at
    // 308. It spans y 10 to 55, the lower part of the band.
    mark->setFrame(CGRectMake(bandWidth - 10 - width, 10, width, 45));
    mark->setImage(picture);
    mark->setTitle(text);
    mark->setTitleColor(UIColor::lightGrayColor());
    mark->titleLabel()->setFont(font);
    // Each inset moves the picture left and the title right by half the gap, which opens kGap
    // between them without changing the button's frame.
    mark->setImageEdgeInsets(UIEdgeInsetsMake(0, -kGap / 2, 0, kGap / 2));
    mark->setTitleEdgeInsets(UIEdgeInsetsMake(0, kGap / 2, 0, -kGap / 2));
    // The mark takes no touches, so they go to the views below it.
    mark->setUserInteractionEnabled(false);
    return mark;
}

}  // namespace

// Called once per section header, and it builds new views on every call.
std::shared_ptr<UIView> makeOrderSectionHeader(const VLOrderObj& order) {
    const CGFloat width = VLScreen::share().width();
    // kHeaderHeight 65 is the 10-point grey gap above plus the 55-point white band.
    auto header = std::make_shared<UIView>(CGRectMake(0, 0, width, kHeaderHeight));
    header->setBackgroundColor(orderstyle::pageGrey());
    auto band = std::make_shared<UIView>(CGRectMake(0, 10, width, 55));
    band->setBackgroundColor(UIColor::whiteColor());
    header->addSubview(band);
    band->addSubview(orderstyle::label(CGRectMake(10, 5, width - 20, 20), "订单编号: " + order.orderNo,
                                       UIFont::systemFontOfSize(14), UIColor::blackColor()));
    band->addSubview(orderstyle::label(CGRectMake(10, 30, width - 20, 20), "创建时间: " + order.createTime,
                                       UIFont::systemFontOfSize(12), UIColor::lightGrayColor()));
    band->addSubview(makeStateMark(order, width));
    return header;
}

}  // namespace orderlist
