/*
 * Builds the row that shows one parameter of a goods page: a fixed-width name label and a wrapping
 * value label beside it. The constructor lays both out once for the screen width.
 * setDataParameterList then fills them from a VLParameterModel, and sets the value's height to the
 * model's own valueHeight rather than measuring the text.
 */
#include "Catalogue/GoodsDetail/VLParameterCell.h"

#include "AppCore/Base/VLScreen.h"
#include "Catalogue/Goods/VLParameterModel.h"
#include "uikit/UILabel.h"
#include "uikit/graphics/UIColor.h"
#include "uikit/graphics/UIFont.h"

namespace {

// Both labels share this look: a clear background, dark grey text and a 14-point system font.
std::shared_ptr<UILabel> rowLabel(CGRect frame) {
    auto label = std::make_shared<UILabel>(frame);
    label->setBackgroundColor(UIColor::clearColor());
    label->setTextColor(UIColor::darkGrayColor());
    label->setFont(UIFont::systemFontOfSize(14));
    return label;
}

}  // namespace

VLParameterCell::VLParameterCell(UITableViewCellStyle style, std::string reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier)) {
    CGFloat W = VLScreen::share().width();
    name_ = rowLabel(CGRectMake(15, 0, 100, 30));
    // The value starts 10 points right of the 100-wide name and stops 10 points short of the edge.
    // On a 375-wide screen that leaves it 240 wide.
    value_ = rowLabel(CGRectMake(125, 0, W - 125 - 10, 30));
    // The value wraps exactly as its model measured it.
    value_->setNumberOfLines(0);
    value_->setLineBreakMode(NSLineBreakByWordWrapping);
    contentView()->addSubview(name_);
    contentView()->addSubview(value_);
}

// A null model, or one without a name, shows an empty name.
void VLParameterCell::setDataParameterList(const std::shared_ptr<VLParameterModel>& parameter) {
    name_->setText(parameter && parameter->name ? *parameter->name : "");
    // When the value is missing or empty, only the text is cleared and the frame keeps whatever
    // height it had.
    if (parameter && parameter->value && !parameter->value->empty()) {
        auto frame = value_->frame();
        frame.size.height = parameter->valueHeight;
        value_->setFrame(frame);
        value_->setText(*parameter->value);
    } else {
        value_->setText("");
    }
}
