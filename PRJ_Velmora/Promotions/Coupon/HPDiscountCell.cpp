/*
 * Builds a coupon ticket cell whose shape is fixed by discountType_ in the constructor and whose
 * texts are filled per coupon by setDataDiscount. Every frame hangs off B, the screen width minus
 * 110. The constructor first lays out all views in the claim-button shape, then the type branch
 * hides, moves, recolours or adds views. setDataDiscount wires the buttons to the two blocks and
 * overwrites the placeholder texts from the model. VLNoDisCell is a fixed one-label placeholder
 * row.
 */
#include "Promotions/Coupon/HPDiscountCell.h"

#include "AppCore/Base/VLScreen.h"
#include "Catalogue/VLCatalogueColors.h"
#include "Promotions/Coupon/VLDiscountModel.h"
#include "QXControls/Categories/UIButton/UIButton+Block.h"
#include "uikit/CALayer.h"
#include "uikit/UIButton.h"
#include "uikit/UIImageView.h"
#include "uikit/UILabel.h"
#include "uikit/graphics/NSAttributedString.h"
#include "uikit/graphics/UIFont.h"
#include "uikit/graphics/UIImage.h"

namespace {

// How far a text may shrink to fit its ticket.
constexpr CGFloat kSmallestScale = 0.4;

// The grey of the expired look; each call makes a new colour object.
std::shared_ptr<UIColor> greyColor() { return UIColor::colorWithRed(184 / 255.0, 184 / 255.0, 184 / 255.0, 1); }

// Transparent so the ticket body shows through, and shrinking down to kSmallestScale of its font
// when the text is too wide.
std::shared_ptr<UILabel> clearCouponLabel(CGRect frame) {
    auto label = std::make_shared<UILabel>(frame);
    label->setBackgroundColor(UIColor::clearColor());
    label->setAdjustsFontSizeToFitWidth(true);
    label->setMinimumScaleFactor(kSmallestScale);
    return label;
}

std::shared_ptr<UIImageView> picture(CGRect frame, const char* name) {
    auto view = std::make_shared<UIImageView>(frame);
    view->setImage(UIImage::imageNamed(name));
    return view;
}

// "￥50" with a small currency sign.
std::shared_ptr<NSAttributedString> amountText(const std::string& price, CGFloat signSize) {
    // The smaller bold font is applied to the range starting at 0 with length 1, where the sign
    // sits; the amount after it keeps the label's own font.
    auto text = std::make_shared<NSMutableAttributedString>("￥" + price);
    NSTextAttributes sign;
    sign.font = UIFont::boldSystemFontOfSize(signSize);
    text->addAttributes(sign, NSMakeRange(0, 1));
    return text;
}

}  // namespace

HPDiscountCell::HPDiscountCell(std::string reuseIdentifier, std::string discountType)
    : UITableViewCell(UITableViewCellStyle::Default, std::move(reuseIdentifier)), discountType_(std::move(discountType)) {
    // On a 375-point screen B is 265: the left edge image covers 5 to 10, the body 10 to 275, the
    // right edge image 275 to 280, the stub edge 280 to 285 and the stub 285 to 370.
    CGFloat B = VLScreen::share().width() - 110;
    auto content = contentView();
    content->setBackgroundColor(vlPageGreyColor());

    whiteImageView_ = std::make_shared<UIImageView>(CGRectMake(10, 0, B, 75));
    whiteImageView_->setBackgroundColor(UIColor::whiteColor());
    content->addSubview(whiteImageView_);
    content->addSubview(picture(CGRectMake(5, 0, 5, 75), "whiteLeft"));
    content->addSubview(picture(CGRectMake(B + 10, 0, 5, 75), "whiteRight"));

    // Its "￥50" placeholder shows only until setDataDiscount puts in the coupon's price.
    priceLable_ = clearCouponLabel(CGRectMake(10, 7, 60, 40));
    priceLable_->setTextColor(vlAccentColor());
    priceLable_->setFont(UIFont::boldSystemFontOfSize(28));
    priceLable_->setTextAlignment(NSTextAlignmentCenter);
    priceLable_->setAttributedText(amountText("50", 12));
    content->addSubview(priceLable_);

    // The scope label sits under the price, white text on the accent colour.
    currencyLable_ = std::make_shared<UILabel>(CGRectMake(10, 47, 60, 20));
    currencyLable_->setBackgroundColor(vlAccentColor());
    currencyLable_->setTextColor(UIColor::whiteColor());
    currencyLable_->setFont(UIFont::systemFontOfSize(14));
    currencyLable_->setTextAlignment(NSTextAlignmentCenter);
    currencyLable_->setAdjustsFontSizeToFitWidth(true);
    currencyLable_->setMinimumScaleFactor(kSmallestScale);
    currencyLable_->setText("全场通用");
    content->addSubview(currencyLable_);

    // The title and the validity both run from x 75 to the body's right edge.
    titleLabel_ = clearCouponLabel(CGRectMake(75, 20, B - 75, 20));
    titleLabel_->setTextColor(vlAccentColor());
    titleLabel_->setText("订单满1000元使用");
    content->addSubview(titleLabel_);
    timeLable_ = clearCouponLabel(CGRectMake(75, 40, B - 75, 20));
    timeLable_->setTextColor(UIColor::darkGrayColor());
    timeLable_->setText("使用期2016.06.15-2015.12.16");
    content->addSubview(timeLable_);

    // Rounded on the right only: the fill reaches 5 points left of the clipping stub.
    stub_ = std::make_shared<UIView>(CGRectMake(B + 20, 0, 85, 75));
    stub_->setClipsToBounds(true);
    stubFill_ = std::make_shared<UIView>(CGRectMake(-5, 0, 90, 75));
    stubFill_->setBackgroundColor(vlAccentColor());
    stubFill_->layer()->setCornerRadius(5);
    stub_->addSubview(stubFill_);
    content->addSubview(stub_);
    // The 5-point image between body and stub; the expired and select shapes swap its image.
    stubEdge_ = picture(CGRectMake(B + 15, 0, 5, 75), "redLeft");
    content->addSubview(stubEdge_);

    // It covers the top 40 points of the stub; the shapes without a pill move it to y 17.5, which
    // centres it in the 75-point height.
    redPriceLabel_ = clearCouponLabel(CGRectMake(B + 20, 0, 85, 40));
    redPriceLabel_->setTextColor(UIColor::whiteColor());
    redPriceLabel_->setFont(UIFont::boldSystemFontOfSize(28));
    redPriceLabel_->setTextAlignment(NSTextAlignmentCenter);
    redPriceLabel_->setText("￥50");
    content->addSubview(redPriceLabel_);

    // A translucent black rounded strip under the price, holding the white claim button inset 3
    // points on each side (69 by 20 inside 75 by 26).
    pill_ = std::make_shared<UIView>(CGRectMake(B + 25, 40, 75, 26));
    pill_->setBackgroundColor(UIColor::colorWithWhite(0, 0.3));
    pill_->layer()->setCornerRadius(13);
    content->addSubview(pill_);
    buttonLabel_ = UIButton::buttonWithType(UIButtonType::Custom);
    buttonLabel_->setFrame(CGRectMake(3, 3, 69, 20));
    buttonLabel_->setBackgroundColor(UIColor::whiteColor());
    buttonLabel_->setTitle("点击领取", UIControlStateNormal);
    buttonLabel_->setTitleColor(vlAccentColor(), UIControlStateNormal);
    buttonLabel_->titleLabel()->setFont(UIFont::systemFontOfSize(12));
    buttonLabel_->layer()->setCornerRadius(10);
    pill_->addSubview(buttonLabel_);

    // The "to collect" shape ("4") changes nothing built above except adding the taken stamp;
    // every other branch hides the pill.
    if (discountType_ == "1") {
        pill_->setHidden(true);
        redPriceLabel_->setFrame(CGRectMake(B + 20, 17.5, 85, 40));
    } else if (discountType_ == "2") {
        redPriceLabel_->setHidden(true);
        pill_->setHidden(true);
        content->addSubview(picture(CGRectMake(B + 25, 0, 73, 64), "used"));
    } else if (discountType_ == "3") {
        stubFill_->setBackgroundColor(greyColor());
        timeLable_->setTextColor(greyColor());
        titleLabel_->setTextColor(greyColor());
        priceLable_->setTextColor(greyColor());
        currencyLable_->setBackgroundColor(greyColor());
        stubEdge_->setImage(UIImage::imageNamed("grayLeft"));
        redPriceLabel_->setFrame(CGRectMake(B + 20, 17.5, 85, 40));
        pill_->setHidden(true);
    } else if (discountType_ == "4") {
        // The stamp straddles body and stub, and stays hidden until setDataDiscount shows it for a
        // coupon already received; only this shape has takenImageView_.
        takenImageView_ = picture(CGRectMake(B - 30, 0, 73, 47), "taken");
        takenImageView_->setHidden(true);
        content->addSubview(takenImageView_);
    } else {
        // Only this branch creates selectedButton_, which setDataDiscount tests before wiring or
        // selecting it.
        redPriceLabel_->setHidden(true);
        pill_->setHidden(true);
        stubFill_->setBackgroundColor(UIColor::whiteColor());
        stubEdge_->setImage(UIImage::imageNamed("whiteLeft"));
        selectedButton_ = UIButton::buttonWithType(UIButtonType::Custom);
        selectedButton_->setImage(UIImage::imageNamed("selected_no"), UIControlStateNormal);
        selectedButton_->setImage(UIImage::imageNamed("selected"), UIControlStateSelected);
        // 17.5 points in from the row's right edge, inside the stub.
        const CGFloat rowWidth = B + 110;
        // On a 375-point screen x is 307.5, so the button spans 307.5 to 357.5 inside the stub's
        // 285 to 370.
        selectedButton_->setFrame(CGRectMake(rowWidth - 17.5 - 50, 12.5, 50, 50));
        content->addSubview(selectedButton_);
    }
}

// Reading the fill's background gives the branch's colour: the accent colour, grey, or white.
std::shared_ptr<UIColor> HPDiscountCell::stubColor() const { return stubFill_->backgroundColor(); }

void HPDiscountCell::selectClick(UIButton& button) {
    // With no select block set, a tap does nothing.
    if (selectBtnBlock_) selectBtnBlock_(button);
}

void HPDiscountCell::setDataDiscount(const std::shared_ptr<VLDiscountModel>& coupon) {
    // The buttons reach the cell weakly, so a reused cell's blocks are its current ones.
    std::weak_ptr<HPDiscountCell> weak = std::static_pointer_cast<HPDiscountCell>(shared_from_this());
    // The handler looks up disBlock_ at tap time, so a block set after this call still takes
    // effect.
    addTouchUpInsideEventHandler(*buttonLabel_, [weak](UIButton& button) {
        if (auto self = weak.lock(); self && self->disBlock_) self->disBlock_(button);
    });
    if (selectedButton_)
        addTouchUpInsideEventHandler(*selectedButton_, [weak](UIButton& button) {
            if (auto self = weak.lock()) self->selectClick(button);
        });
    // With no coupon the buttons are wired but the labels keep their earlier texts.
    if (!coupon) return;
    // Only the "4" shape has takenImageView_, so the stamp and the claim title are touched only
    // under this test.
    bool collecting = discountType_ == "4";
    if (collecting) {
        takenImageView_->setHidden(!coupon->isReceived);
        buttonLabel_->setTitle(coupon->isReceived ? "已领取" : "点击领取", UIControlStateNormal);
    }
    if (selectedButton_) selectedButton_->setSelected(coupon->isSelected);
    // A missing price leaves the sign alone, "￥".
    auto price = coupon->price.value_or("");
    // Both amounts get a 14-point sign here, against 12 in the constructor's placeholder.
    redPriceLabel_->setAttributedText(amountText(price, 14));
    priceLable_->setAttributedText(amountText(price, 14));
    titleLabel_->setText(coupon->title.value_or(""));
    // The collect list reads the ticket times, every other type the plain ones; with both missing
    // the line is the prefix followed by "-".
    auto begin = collecting ? coupon->ticketBeginTime : coupon->beginTime;
    auto end = collecting ? coupon->ticketEndTime : coupon->endTime;
    currencyLable_->setText(coupon->ticketType.value_or(""));
    timeLable_->setText("使用期" + begin.value_or("") + "-" + end.value_or(""));
}

// One white label, full screen width and 80 high, 10 points down on the grey page.
VLNoDisCell::VLNoDisCell(std::string reuseIdentifier)
    : UITableViewCell(UITableViewCellStyle::Default, std::move(reuseIdentifier)) {
    contentView()->setBackgroundColor(vlPageGreyColor());
    auto label = std::make_shared<UILabel>(CGRectMake(0, 10, VLScreen::share().width(), 80));
    label->setText("暂无抵用券可用");
    label->setFont(UIFont::boldSystemFontOfSize(16));
    label->setTextColor(vlLineGreyColor());
    label->setBackgroundColor(UIColor::whiteColor());
    label->setTextAlignment(NSTextAlignmentCenter);
    contentView()->addSubview(label);
}
