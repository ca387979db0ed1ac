/*
 * Builds the option sheet. The constructor lays out a fixed-height panel with its caption and
 * quantity label. Each fillSetDataChoice rebuilds the option buttons, the quantity stepper and the
 * two purchase buttons, and grows the panel to fit the rows of options. Taps are reported only
 * through the three blocks set by clickClicePurchaseButton. Every handler captures a weak pointer,
 * so the buttons do not keep the sheet alive. The sheet must be owned by a shared_ptr before a
 * fill, because the fill calls shared_from_this. btnTag_ holds the selected option's index, and
 * LONG_MAX means none is selected.
 */
#include "Catalogue/GoodsDetail/VLChoiceView.h"

#include "AppCore/Base/QXViewBoard+HUD.h"
#include "AppCore/Base/VLScreen.h"
#include "Catalogue/Goods/VLDetailsColorModel.h"
#include "Catalogue/Goods/VLGoodsText.h"
#include "Catalogue/GoodsDetail/VLGoodsPageBoard.h"
#include "Catalogue/VLCatalogueColors.h"
#include "QXControls/Categories/UIButton/UIButton+Block.h"
#include "QXServices/Categories/NSObject/NSObject+TypeConversion.h"
#include "kits/textsize/TextMeasure.h"
#include "uikit/CALayer.h"
#include "uikit/UIButton.h"
#include "uikit/UILabel.h"
#include "uikit/graphics/UIFont.h"

namespace {

// The grey drawn around the quantity label and the two stepper buttons.
std::shared_ptr<UIColor> borderGrey() { return UIColor::colorWithRed(217 / 255.0, 217 / 255.0, 217 / 255.0, 1); }

std::shared_ptr<UILabel> blackLabel(const std::string& text) {
    auto label = std::make_shared<UILabel>();
    label->setText(text);
    label->setTextColor(UIColor::blackColor());
    label->setFont(UIFont::systemFontOfSize(14));
    label->setBackgroundColor(UIColor::clearColor());
    return label;
}

}  // namespace

VLChoiceView::VLChoiceView(CGRect frame) : UIView(frame) {
    CGFloat W = VLScreen::share().width(), H = VLScreen::share().height();
    // The panel is pinned to the bottom of the screen until the first fill; with W 375 and H 667
    // it is 284.375 high and starts at y 382.625.
    choiceView_ = std::make_shared<UIView>(CGRectMake(0, H - W / 1.6 - 50, W, W / 1.6 + 50));
    choiceView_->setBackgroundColor(UIColor::whiteColor());
    addSubview(choiceView_);
    auto caption = blackLabel("选择");
    caption->setFrame(CGRectMake(15, 10, 40, 20));
    choiceView_->addSubview(caption);
    auto font = UIFont::systemFontOfSize(14);
    // The caption's measured width, capped at 70, is kept so each fill can place numLabel_ without
    // measuring again.
    numSize_ = CGSizeMake(TextMeasure::width("购买数量:", font, 70), 20);
    numLabel_ = blackLabel("购买数量:");
    choiceView_->addSubview(numLabel_);
    // numView_ has no size until a fill places it under the divider line.
    numView_ = std::make_shared<UIView>(CGRectZero);
    numView_->setBackgroundColor(UIColor::clearColor());
    choiceView_->addSubview(numView_);
}

// All three blocks are replaced together. A block left empty makes its taps do nothing, because
// each one is checked before it is called.
void VLChoiceView::clickClicePurchaseButton(PurchaseBlock purchase, OptionBlock option, NumberBlock number) {
    cliceBlock_ = std::move(purchase);
    colorBlock_ = std::move(option);
    numberBlock_ = std::move(number);
}

std::vector<std::shared_ptr<UIButton>> VLChoiceView::optionButtons() const {
    std::vector<std::shared_ptr<UIButton>> buttons;
    // Only the UIButton children of the current option area count, so the list is empty before the
    // first fill.
    if (colorView_)
        for (auto& view : colorView_->subviews())
            if (auto button = std::dynamic_pointer_cast<UIButton>(view)) buttons.push_back(button);
    return buttons;
}

std::shared_ptr<UIButton> VLChoiceView::purchaseButton(long index) const {
    // Returns null for any index other than 0 or 1, since only those two tags are set.
    return std::dynamic_pointer_cast<UIButton>(choiceView_->viewWithTag(kPurchaseTag + index));
}

void VLChoiceView::fillSetDataChoice(const std::shared_ptr<VLDetailsColorModel>& options,
                                     const std::shared_ptr<VLShopping>&, long index) {
    CGFloat W = VLScreen::share().width(), H = VLScreen::share().height();
    // The quantity restarts from the host's number on every fill; when the host is gone, the
    // previous num_ is kept.
    if (auto board = parentBoard()) num_ = board->number();
    if (colorView_) colorView_->removeFromSuperview();
    if (lineView_) lineView_->removeFromSuperview();
    // The subviews are iterated over a copy, because removeFromSuperview changes the list being
    // walked.
    for (auto view : std::vector<std::shared_ptr<UIView>>(numView_->subviews())) view->removeFromSuperview();
    colorView_ = std::make_shared<UIView>(CGRectMake(0, 40, W, 0));
    colorView_->setBackgroundColor(UIColor::clearColor());
    choiceView_->addSubview(colorView_);
    // A null model gives an empty list, so no option buttons are made.
    btnArray_ = options ? options->colorArray : Value::array();

    // Buttons flow left to right and wrap onto the next row when the title does not fit.
    CGFloat M = W - 20, B = (W - 20 - 45) * 0.25 / 3, R = B + 10, x = 0;
    // With W 375: M is 355, each button is about 25.8 high, and rows are about 35.8 apart, so the
    // third row starts near y 71.7.
    long row = 0;
    auto font = UIFont::systemFontOfSize(14);
    // A list that is not an array produces no buttons, and the panel keeps the frame it had.
    std::size_t count = btnArray_.isArray() ? btnArray_.count() : 0;
    // shared_from_this requires that a shared_ptr already owns this sheet.
    std::weak_ptr<VLChoiceView> weak = std::static_pointer_cast<VLChoiceView>(shared_from_this());
    for (std::size_t i = 0; i < count; ++i) {
        Value option = asNSDictionary(btnArray_[i]);
        // Missing names read as empty, so an option with neither name is titled " ".
        auto title = vlgoods::text(option["Color_Nm"]) + " " + vlgoods::text(option["Style_Nm"]);
        CGFloat N = TextMeasure::width(title, font, M);
        // Wrapping is judged on the text width alone, before the button's padding is added.
        if (x + N > M) {
            row += 1;
            x = 0;
        }
        auto button = UIButton::buttonWithType(UIButtonType::Custom);
        button->setFrame(CGRectMake(x + 10, R * CGFloat(row), N + 5, B));
        // The button is N + 5 wide and the next one starts N + 15 further on, which leaves a
        // 10-point gap between buttons.
        x += N + 15;
        button->setTitle(title, UIControlStateNormal);
        button->setTitleColor(UIColor::lightGrayColor(), UIControlStateNormal);
        button->setTitleColor(UIColor::whiteColor(), UIControlStateSelected);
        button->setBackgroundColor(vlPageGreyColor());
        button->titleLabel()->setFont(font);
        button->layer()->setCornerRadius(3);
        button->setClipsToBounds(true);
        // The tag carries the option's index in btnArray_, which clickColorBtn recovers by
        // subtracting kOptionTag.
        button->setTag(kOptionTag + long(i));
        addTouchUpInsideEventHandler(*button, [weak](UIButton& tapped) {
            if (auto self = weak.lock()) self->clickColorBtn(tapped);
        });
        colorView_->addSubview(button);
        colorView_->setFrame(CGRectMake(0, 40, W, R * CGFloat(row + 1)));
        CGFloat areaHeight = colorView_->frame().size.height;
        // The panel's top is H − area − 200 and its height is area + 240, so its bottom lies 40
        // points below H; the purchase buttons, ending 40 above the panel's bottom, then end
        // exactly at H.
        choiceView_->setFrame(CGRectMake(0, H - areaHeight - 200, W, areaHeight + 240));
    }
    // The purchase buttons are added after the loop because they are placed from the panel's final
    // height.
    addPurchaseButtons();

    // A new label is made on each fill, because the loop above removed every child of numView_.
    numberLabel_ = std::make_shared<UILabel>(CGRectMake(30, 0, 60, 30));
    numberLabel_->layer()->setBorderWidth(0.5);
    numberLabel_->layer()->setBorderColor(borderGrey());
    numberLabel_->setText(std::to_string(num_));
    numberLabel_->setTextColor(UIColor::lightGrayColor());
    numberLabel_->setFont(font);
    numberLabel_->setTextAlignment(NSTextAlignmentCenter);
    numView_->addSubview(numberLabel_);
    const char* titles[] = {"-", "+"};
    for (int i = 0; i < 2; ++i) {
        auto button = UIButton::buttonWithType(UIButtonType::Custom);
        button->setFrame(CGRectMake(i == 0 ? 0 : 90, 0, 30, 30));
        button->setBackgroundColor(UIColor::clearColor());
        button->setTitle(titles[i], UIControlStateNormal);
        button->setTitleColor(UIColor::lightGrayColor(), UIControlStateNormal);
        button->layer()->setBorderWidth(0.5);
        button->layer()->setBorderColor(borderGrey());
        // The "-" button steps by −1 and the "+" button by +1.
        int step = i == 0 ? -1 : 1;
        addTouchUpInsideEventHandler(*button, [weak, step](UIButton&) {
            if (auto self = weak.lock()) self->changeCount(step);
        });
        numView_->addSubview(button);
    }

    // The line sits 20 below the option area, and the caption and stepper stack under it, so all
    // three depend on the height the loop gave colorView_.
    lineView_ = std::make_shared<UIView>(CGRectMake(0, colorView_->frame().maxY() + 20, W, 0.5));
    lineView_->setBackgroundColor(vlLineGreyColor());
    choiceView_->addSubview(lineView_);
    numLabel_->setFrame(CGRectMake(10, lineView_->frame().maxY() + 10, numSize_.width, 20));
    numView_->setFrame(CGRectMake(10, numLabel_->frame().maxY() + 15, 120, 30));

    // Clearing the selection first makes clickColorBtn restyle the preselected button. The index ≥
    // 0 check stops a negative index from matching some other view whose tag is below kOptionTag.
    btnTag_ = LONG_MAX;
    if (auto button = std::dynamic_pointer_cast<UIButton>(colorView_->viewWithTag(kOptionTag + index)); button && index >= 0)
        clickColorBtn(*button);
}

// Exactly two purchase buttons at the panel's bottom after every fill.
void VLChoiceView::addPurchaseButtons() {
    CGFloat W = VLScreen::share().width();
    CGFloat height = choiceView_->frame().size.height;
    // Any status other than 2 gives the cart and buy texts with the orange left button.
    bool group = groupStatus_ == 2;
    const char* titles[2] = {group ? "组团成功" : "加入购物车", group ? "马上抢!!!" : "立即购买"};
    auto left = group ? UIColor::colorWithRed(57 / 255.0, 58 / 255.0, 59 / 255.0, 1)
                      : UIColor::colorWithRed(241 / 255.0, 137 / 255.0, 61 / 255.0, 1);
    std::shared_ptr<UIColor> colors[2] = {left, vlAccentColor()};
    std::weak_ptr<VLChoiceView> weak = std::static_pointer_cast<VLChoiceView>(shared_from_this());
    for (long i = 0; i < 2; ++i) {
        while (auto old = choiceView_->viewWithTag(kPurchaseTag + i)) old->removeFromSuperview();
        auto button = UIButton::buttonWithType(UIButtonType::Custom);
        // With W 375, the left button covers x 0 to 187.5 and the right one covers 187.5 to 375,
        // each 90 above the panel's bottom.
        button->setFrame(CGRectMake(CGFloat(i) * W / 2, height - 90, W / 2, 50));
        button->setTag(kPurchaseTag + i);
        button->setTitle(titles[i], UIControlStateNormal);
        button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
        button->titleLabel()->setFont(UIFont::systemFontOfSize(15));
        button->setBackgroundColor(colors[i]);
        addTouchUpInsideEventHandler(*button, [weak, i](UIButton&) {
            // The block gets 0 for the left button and 1 for the right one.
            if (auto self = weak.lock(); self && self->cliceBlock_) self->cliceBlock_(i);
        });
        choiceView_->addSubview(button);
    }
}

void VLChoiceView::clickColorBtn(UIButton& button) {
    // Buttons are restyled only when a different option is tapped; tapping the selected one again
    // still reports it below.
    if (button.tag() - kOptionTag != btnTag_) {
        for (auto& other : optionButtons()) {
            other->setSelected(false);
            other->setBackgroundColor(vlPageGreyColor());
        }
        button.setSelected(true);
        button.setBackgroundColor(vlAccentColor());
    }
    btnTag_ = button.tag() - kOptionTag;
    // Button tags are made from this same list on each fill, so the index falls inside it.
    Value option = asNSDictionary(btnArray_[std::size_t(btnTag_)]);
    // The block receives the values as the server sent them, which may be missing.
    if (colorBlock_) colorBlock_(option["Color_ID"], option["Color_Nm"], btnTag_, option["Style_Nm"], option["Style_ID"]);
}

void VLChoiceView::changeCount(int step) {
    auto board = parentBoard();
    // The quantity stays between 1 and kMostCount. A step past either end shows a message on the
    // host, if it still exists, and changes nothing and calls no block; at 99, "+" only shows the
    // stock message.
    if (step > 0 && num_ >= kMostCount) {
        if (board) showError(*board, "商品不能超出库存");
        return;
    }
    if (step < 0 && num_ <= 1) {
        if (board) showError(*board, "商品不能小于一件");
        return;
    }
    num_ += step;
    numberLabel_->setText(std::to_string(num_));
    // The host is told the new count after the label already shows it.
    if (numberBlock_) numberBlock_(num_);
}
