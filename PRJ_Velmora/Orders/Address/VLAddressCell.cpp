/*
 * Builds and fills one address card of the list. The constructor places every subview once at
 * fixed positions, with the address label zero high and the bottom-row buttons at the top of the
 * card. setAddress then fills the labels, sizes the address label, and moves the button row and
 * its hairline under the text. heightWithObj makes the same measurement as setAddress, so the
 * table's row height and the card's layout agree. Taps are reported through the two blocks the
 * owner sets: each passes the cell's current address, and the default toggle also passes the row
 * given to setRow.
 */
#include "Orders/Address/VLAddressCell.h"

#include "AppCore/Base/UIView+ZWUtil.h"
#include "AppCore/Base/VLScreen.h"
#include "Orders/Address/VLAddressModel.h"
#include "Orders/Address/VLEntity.h"
#include "Orders/Common/VLOrderStyle.h"
#include "QXControls/Categories/UIButton/UIButton+Block.h"
#include "QXControls/Categories/UIButton/UIButton+IMGPosition.h"
#include "uikit/UIButton.h"
#include "uikit/UILabel.h"
#include "uikit/graphics/NSStringDrawing.h"
#include "uikit/graphics/UIFont.h"
#include "uikit/graphics/UIImage.h"

namespace {

// Height of the bottom row. heightWithObj adds it to the total, and setAddress subtracts it again
// to find the row's top.
constexpr CGFloat kButtonRowHeight = 36;

CGFloat cellScreenWidth() { return VLScreen::share().width(); }

std::string addressText(const VLAddressModel& address) {
    // Region names are joined with nothing between them, and the detail text follows directly. The
    // same string is shown and measured, so both stay in step.
    return regionName(address.province()) + regionName(address.city()) + regionName(address.area()) + regionName(address.street()) +
           address.detailAddr();
}

CGFloat addressTextHeight(const std::string& text) {
    NSTextAttributes attributes;
    attributes.font = UIFont::systemFontOfSize(13);
    // Measured with the address label's 13-point font, at its width: the screen width less 15
    // points on each side. 1000 is only the height cap.
    return boundingRectWithSize(text, CGSizeMake(cellScreenWidth() - 30, 1000), NSStringDrawingUsesLineFragmentOrigin,
                                attributes)
        .size.height;
}

std::shared_ptr<UILabel> makeAddressLabel(CGRect frame, CGFloat fontSize) {
    auto label = std::make_shared<UILabel>(frame);
    label->setBackgroundColor(UIColor::clearColor());
    label->setTextColor(UIColor::darkGrayColor());
    label->setFont(UIFont::systemFontOfSize(fontSize));
    return label;
}

// The small buttons of the bottom row: an image left of a 12-point title, 9 points apart.
std::shared_ptr<UIButton> makeRowButton(CGRect frame, const std::string& image, const std::string& title) {
    auto button = UIButton::buttonWithType(UIButtonType::Custom);
    button->setFrame(frame);
    button->setBackgroundColor(UIColor::clearColor());
    button->setTitleColor(orderstyle::buttonText());
    button->titleLabel()->setFont(UIFont::systemFontOfSize(12));
    button->setImage(UIImage::imageNamed(image));
    button->setTitle(title);
    setImagePosition(*button, 0, 9);
    return button;
}

}  // namespace

VLAddressCell::VLAddressCell(UITableViewCellStyle style, const std::string& reuseIdentifier)
    : UITableViewCell(style, reuseIdentifier) {
    buildViews();
}

void VLAddressCell::buildViews() {
    const CGFloat width = cellScreenWidth();
    // The name and phone rows are 15 points high in the layout; their labels get a few points
    // more around the same middle so the 15-point glyphs are not cut.
    nameLabel_ = makeAddressLabel(CGRectMake(15, 10, 150, 19), 15);
    contentView()->addSubview(nameLabel_);
    phoneLabel_ = makeAddressLabel(CGRectMake(width - 135, 10, 120, 19), 15);
    phoneLabel_->setTextAlignment(NSTextAlignmentRight);
    contentView()->addSubview(phoneLabel_);
    // Starts zero high; setAddress gives it the measured height of its text.
    addressLabel_ = makeAddressLabel(CGRectMake(15, 39, width - 30, 0), 13);
    addressLabel_->setNumberOfLines(2);
    contentView()->addSubview(addressLabel_);

    // Starts in the unselected look, and showDefault switches it for each address. setAddress
    // moves its y, and that of the other buttons, to the row's top.
    defaultButton_ = makeRowButton(CGRectMake(15, 0, 72, kButtonRowHeight), "selected_no", "设为默认");
    addTouchUpInsideEventHandler(*defaultButton_, [this](UIButton&) {
        // Copies: the board reloads the table from the block, which may give this cell another address.
        auto address = address_;
        if (setDefaultBlock_) setDefaultBlock_(address, row_);
    });
    contentView()->addSubview(defaultButton_);

    const std::pair<const char*, const char*> actions[] = {{"edit", "编辑"}, {"delete", "删除"}};
    // Edit sits at width − 140 and delete at width − 70, each 60 wide. The tags tell the shared
    // handler which button was tapped and let setAddress find them again.
    for (long i = 0; i < 2; ++i) {
        auto button = makeRowButton(CGRectMake(width - 140 + 70 * i, 0, 60, kButtonRowHeight), actions[i].first,
                                    actions[i].second);
        button->setTag(kEditTag + i);
        addTouchUpInsideEventHandler(*button, [this](UIButton& tapped) {
            auto address = address_;
            if (updateBlock_) updateBlock_(address, tapped.tag() == kEditTag ? "edit" : "delete");
        });
        contentView()->addSubview(button);
    }
}

CGFloat VLAddressCell::heightWithObj(const std::shared_ptr<VLAddressModel>& address) {
    const CGFloat textHeight = address ? addressTextHeight(addressText(*address)) : 0;
    // Address text starts at y 39, then comes a 12-point gap and the button row. A text measuring
    // 32 gives 32 + 39 + 12 + 36 = 119; no address gives 87.
    return textHeight + 39 + 12 + kButtonRowHeight;
}

void VLAddressCell::showDefault(bool selected) {
    defaultButton_->setTitle(selected ? "默认地址" : "设为默认");
    defaultButton_->setImage(UIImage::imageNamed(selected ? "selected" : "selected_no"));
    defaultButton_->setTitleColor(selected ? orderstyle::red() : orderstyle::buttonText());
    defaultButton_->setSelected(selected);
    // Run again after the title and image change, so the spacing between image and title is laid
    // out for the new content.
    setImagePosition(*defaultButton_, 0, 9);
}

void VLAddressCell::setAddress(std::shared_ptr<VLAddressModel> address) {
    address_ = std::move(address);
    // With no address, the labels, the toggle and the layout keep whatever an earlier call left.
    if (!address_) return;
    const CGFloat width = cellScreenWidth();
    nameLabel_->setText(address_->name());
    phoneLabel_->setText(address_->mobile());
    const std::string text = addressText(*address_);
    addressLabel_->setText(text);
    addressLabel_->setFrame(CGRectMake(15, 39, width - 30, addressTextHeight(text)));
    showDefault(address_->is_default());

    const CGFloat height = heightWithObj(address_);
    // This equals the text height plus 51, the same sum heightWithObj makes, so the row sits at
    // the card's bottom.
    const CGFloat rowTop = height - kButtonRowHeight;
    // The hairline at the row's top is redrawn on every call, because a reused cell receives one
    // address after another.
    undrawLine(*contentView());
    drawLineInRect(*contentView(), CGRectMake(0, rowTop, width, 0.6), orderstyle::hairlineGrey());
    const std::shared_ptr<UIView> rowViews[] = {defaultButton_, contentView()->viewWithTag(kEditTag),
                                                contentView()->viewWithTag(kEditTag + 1)};
    for (const auto& view : rowViews) {
        if (!view) continue;
        auto frame = view->frame();
        frame.origin.y = rowTop;
        view->setFrame(frame);
    }
}
