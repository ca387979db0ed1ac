/*
 * Builds a fixed after-sale form in the cell's content view at construction. wireUp then attaches
 * the handlers, which needs a shared owner, so cells must come from cell() and not from the
 * constructor alone. Type taps, the end of field editing, description changes and finished picture
 * picks are each turned into calls on the blocks the board installs. The add-picture button opens
 * the picker on the weakly held board. After showPickedPictures lays out the picks in kSlots, the
 * bottom hairline moves under the add button and the picture list is handed on.
 */
#include "Orders/AfterSale/VLApplyCell.h"

#include "AppCore/Base/VLScreen.h"
#include "Orders/Common/VLOrderStyle.h"
#include "QXControls/Categories/UIButton/UIButton+Block.h"
#include "kits/placeholder/PlaceholderTextView.h"
#include "uikit/CALayer.h"
#include "uikit/UIButton.h"
#include "uikit/UILabel.h"
#include "uikit/UITapGestureRecognizer.h"
#include "uikit/UIViewController.h"
#include "uikit/graphics/UIFont.h"
#include "uikit/graphics/UIImage.h"

namespace {

const VLPictureSlots kSlots{{90, 240}, 60, 70, 3};

void outline(UIView& view) {
    view.layer()->setBorderWidth(0.5);
    view.layer()->setBorderColor(orderstyle::hairlineGrey());
    view.layer()->setCornerRadius(3);
}

std::shared_ptr<UILabel> applyLabel(CGRect frame, const std::string& text, std::shared_ptr<UIColor> colour) {
    auto label = std::make_shared<UILabel>(frame);
    label->setBackgroundColor(UIColor::clearColor());
    label->setTextColor(std::move(colour));
    label->setFont(UIFont::systemFontOfSize(14));
    label->setText(text);
    return label;
}

std::shared_ptr<UITextField> numberField(CGRect frame, long tag, const std::string& placeholder) {
    auto field = std::make_shared<UITextField>(frame);
    field->setTag(tag);
    field->setBackgroundColor(UIColor::clearColor());
    field->setPlaceholder(placeholder);
    field->setTextAlignment(NSTextAlignmentCenter);
    field->setKeyboardType(UIKeyboardType::NumberPad);
    field->setFont(UIFont::systemFontOfSize(14));
    outline(*field);
    return field;
}

}  // namespace

std::shared_ptr<VLApplyCell> VLApplyCell::cell(const std::string& reuseIdentifier) {
    auto cell = std::make_shared<VLApplyCell>(reuseIdentifier);
    cell->wireUp();
    return cell;
}

VLApplyCell::VLApplyCell(const std::string& reuseIdentifier)
    : UITableViewCell(UITableViewCellStyle::Default, reuseIdentifier) {
    const CGFloat width = VLScreen::share().width();
    auto form = contentView();
    const char* rows[] = {"售后类型", "申请数量", "退款金额", "问题描述", "上传图片"};
    for (int n = 0; n < 5; ++n) {
        // Labels for rows 0 to 3 sit at y 15, 65, 115 and 165; "上传图片" sits at 245, below the
        // 60-high description. Hairlines for n 0 to 2 sit at 50, 100 and 150; n 3 is at 230 and n
        // 4 at 310.
        form->addSubview(applyLabel(CGRectMake(10, n <= 3 ? 50 * n + 15 : 245, 60, 20), rows[n], UIColor::darkGrayColor()));
        auto line = std::make_shared<UIView>(CGRectMake(0, n <= 2 ? 50 * n + 50 : 80 * n - 10, width, 0.5));
        line->setBackgroundColor(orderstyle::hairlineGrey());
        // Tagged kFirstLineTag+n so the last hairline (n 4) can be found and moved after a pick.
        line->setTag(kFirstLineTag + n);
        form->addSubview(line);
    }
    // The asterisk beside the type row marks the only entry that submit insists on.
    form->addSubview(applyLabel(CGRectMake(70, 23, 10, 10), "*", orderstyle::red()));

    const char* types[] = {"退货", "换货"};
    for (int k = 0; k < 2; ++k) {
        auto button = UIButton::buttonWithType(UIButtonType::Custom);
        // Buttons sit at x 90 and 190. The second button's tag, kReturnTag+1, equals kExchangeTag.
        button->setFrame(CGRectMake(90 + 100 * k, 10, 80, 30));
        button->setTag(kReturnTag + k);
        button->setBackgroundColor(UIColor::clearColor());
        button->setTitle(types[k]);
        button->setTitleColor(UIColor::darkGrayColor());
        button->titleLabel()->setFont(UIFont::systemFontOfSize(14));
        outline(*button);
        form->addSubview(button);
        typeButtons_.push_back(button);
    }

    // The count field fills the row between hairlines 50 and 100; the amount field fills the row
    // between 100 and 150.
    countField_ = numberField(CGRectMake(90, 55, 120, 40), kCountTag, "输入商品数量");
    form->addSubview(countField_);
    amountField_ = numberField(CGRectMake(90, 105, 140, 40), kAmountTag, "输入退款金额");
    form->addSubview(amountField_);
    form->addSubview(applyLabel(CGRectMake(235, 115, 20, 20), "元", UIColor::darkGrayColor()));

    // Starts at x 90 and leaves a 10-point right margin.
    description_ = std::make_shared<PlaceholderTextView>(CGRectMake(90, 160, width - 100, 60));
    description_->setPlaceholder("请详细描述问题");
    description_->setFont(UIFont::systemFontOfSize(14));
    description_->setBackgroundColor(UIColor::clearColor());
    outline(*description_);
    form->addSubview(description_);

    phoneButton_ = UIButton::buttonWithType(UIButtonType::Custom);
    phoneButton_->setFrame(kSlots.slot(0));
    phoneButton_->setBackgroundColor(UIColor::clearColor());
    phoneButton_->setImage(UIImage::imageNamed("icon_addpic"));
    phoneButton_->setAccessibilityLabel("添加图片");
    form->addSubview(phoneButton_);
}

// Delegates and handlers need the cell's shared owner, which exists only after construction.
void VLApplyCell::wireUp() {
    std::weak_ptr<VLApplyCell> weak = sharedAs<VLApplyCell>();
    for (auto& button : typeButtons_)
        addTouchUpInsideEventHandler(*button, [weak](UIButton& tapped) {
            if (auto self = weak.lock()) self->chooseType(tapped);
        });
    addTouchUpInsideEventHandler(*phoneButton_, [weak](UIButton&) {
        if (auto self = weak.lock()) self->pickPictures();
    });
    // The fields get a weak pointer, so they do not keep their own cell alive.
    countField_->setDelegate(weak);
    amountField_->setDelegate(weak);
    description_->setDelegate(weak);
    // A tap anywhere else on the form ends the editing of its fields; a tap into a field
    // or the description is that input's own.
    auto tap = std::make_shared<UITapGestureRecognizer>([weak](UIGestureRecognizer& recognizer) {
        auto self = weak.lock();
        if (!self || recognizer.state() != UIGestureRecognizerState::Ended) return;
        CGPoint point = recognizer.locationInView(self->contentView().get());
        // The inputs are direct subviews of the content view, so their frames and the tap point
        // are in the same coordinates.
        for (auto& input : {std::shared_ptr<UIView>(self->countField_), std::shared_ptr<UIView>(self->amountField_),
                            std::shared_ptr<UIView>(self->description_)})
            if (input->frame().contains(point)) return;
        for (auto& view : self->contentView()->subviews()) view->resignFirstResponder();
    });
    // Touches still reach buttons and fields after the recogniser sees them.
    tap->setCancelsTouchesInView(false);
    contentView()->addGestureRecognizer(tap);
}

void VLApplyCell::applyNumText(TextBlock num, TextBlock price, TextBlock content) {
    numBlock_ = std::move(num);
    priceBlock_ = std::move(price);
    contentBlock_ = std::move(content);
}

void VLApplyCell::chooseType(UIButton& button) {
    // Index 0 is return and 1 is exchange; tapping 换货 (tag 9688) gives 1 and reports "1". The
    // first tap always recolours, because selectIndex_ starts at kNoType. Tapping the current
    // choice again skips recolouring but reports the type once more.
    long index = button.tag() - kReturnTag;
    if (index != selectIndex_) {
        for (auto& other : typeButtons_) {
            other->setBackgroundColor(UIColor::clearColor());
            other->setTitleColor(UIColor::darkGrayColor());
        }
        button.setBackgroundColor(orderstyle::red());
        button.setTitleColor(UIColor::whiteColor());
    }
    selectIndex_ = index;
    if (actionTypeBlock_) actionTypeBlock_(std::to_string(selectIndex_));
}

// The field is on its way out of editing already; it only hands its text over here.
bool VLApplyCell::textFieldShouldEndEditing(UITextField& field) {
    // An empty field reports "", so the board's optional is set as soon as the field has ended
    // editing once.
    if (field.tag() == kCountTag && numBlock_) numBlock_(field.text());
    if (field.tag() == kAmountTag && priceBlock_) priceBlock_(field.text());
    return true;
}

bool VLApplyCell::textViewShouldChangeTextInRange(UITextView& view, NSRange, const std::string& text) {
    // The return key closes the keyboard; the line break still goes into the text.
    if (text == "\n") view.resignFirstResponder();
    return true;
}

void VLApplyCell::textViewDidChange(UITextView& view) {
    // The whole text is sent on every change, so the board always holds the latest description.
    if (contentBlock_) contentBlock_(view.text());
}

void VLApplyCell::pickPictures() {
    // The picker opens only while the board is alive, with this cell as its delegate.
    if (auto board = tableSelf_.lock()) presentPhotoPicker(*board, kMostPictures, sharedAs<VLApplyCell>());
}

void VLApplyCell::photoPickerDidFinishPickingAssets(PhotoPickerController&,
                                                    const std::vector<std::shared_ptr<PhotoAsset>>& assets) {
    std::weak_ptr<VLApplyCell> weak = sharedAs<VLApplyCell>();
    showPickedPictures(contentView(), assets, kSlots, imageArray_, removeArray_, phoneButton_, [weak] {
        auto self = weak.lock();
        if (!self) return;
        // The last line stays under the add-picture button.
        if (auto line = self->contentView()->viewWithTag(kFirstLineTag + 4)) {
            CGRect frame = line->frame();
            frame.origin.y = self->phoneButton_->frame().origin.y + 70;
            line->setFrame(frame);
        }
        // The same imageArray_ list is passed each time; the board restarts its uploads from it.
        if (self->pickBlock_) self->pickBlock_(self->imageArray_);
    });
}
