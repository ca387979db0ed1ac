/*
 * Free helpers that each create one view, style it and add it to the given content view, returning
 * the views the row fills later. optionText builds the colour and style text from a line's colour
 * model.
 */
#include "Orders/Order/VLGoodsLineViews.h"

#include "AppCore/Base/VLScreen.h"
#include "AppCore/Widgets/Small/UICustomLineLabel.h"
#include "Catalogue/Goods/VLDetailsColorModel.h"
#include "Orders/Common/VLOrderStyle.h"
#include "Orders/Order/VLProduct.h"
#include "uikit/CALayer.h"
#include "uikit/UIImageView.h"
#include "uikit/graphics/UIFont.h"

namespace goodsline {

void addTopSeparator(UIView& content) {
    // The width is the screen's at the time of the call, not the content view's.
    auto separator = std::make_shared<UIView>(CGRectMake(0, 0, VLScreen::share().width(), 0.5));
    separator->setBackgroundColor(orderstyle::lineGrey());
    content.addSubview(separator);
}

std::shared_ptr<UIImageView> addPicture(UIView& content, CGRect frame) {
    auto picture = std::make_shared<UIImageView>(frame);
    picture->setBackgroundColor(UIColor::clearColor());
    // The 1-point grey border outlines the picture even before an image has loaded.
    picture->layer()->setBorderWidth(1);
    picture->layer()->setBorderColor(orderstyle::lineGrey());
    content.addSubview(picture);
    return picture;
}

std::shared_ptr<UICustomLineLabel> addOldPrice(UIView& content, CGRect frame) {
    auto label = std::make_shared<UICustomLineLabel>(frame);
    label->setFont(UIFont::systemFontOfSize(12));
    label->setTextColor(UIColor::lightGrayColor());
    label->setBackgroundColor(UIColor::clearColor());
    label->setLineType(UICustomLineLabel::LineTypeMiddle);
    content.addSubview(label);
    return label;
}

std::string optionText(const VLProduct& line) {
    // Without a colour model both parts are empty, leaving "颜色分类: " followed by a single space.
    const auto& color = line.color;
    return "颜色分类: " + (color ? color->color_Nm.value_or("") : "") + " " +
           (color ? color->style_Nm.value_or("") : "");
}

}  // namespace goodsline
