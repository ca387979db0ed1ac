/*
 * Builds the payment overlay: a dimmed layer over the whole window with a white card pinned to its
 * bottom edge. The card holds a title bar in the tint colour, the subject, the amount, a status
 * line and the cancel and pay buttons. Only one sheet is tracked at a time, through a weak static
 * pointer, and present dismisses any earlier sheet before adding a new one to the key window.
 * Either button hands out the stored Answer once: it is moved out and cleared before being called,
 * so later taps find nothing to call.
 */
#include "kits/payment/PaymentSheet.h"

#include "uikit/UIApplication.h"
#include "uikit/UIButton.h"
#include "uikit/UILabel.h"
#include "uikit/UIWindow.h"
#include "uikit/graphics/UIColor.h"
#include "uikit/graphics/UIFont.h"

namespace {

constexpr double kPayCardHeight = 300;
constexpr double kPayButtonHeight = 48;

// Weak, so the window's subview list owns the sheet. Once the sheet is removed and released,
// current() returns null.
std::weak_ptr<PaymentSheet>& currentSheet() {
    static std::weak_ptr<PaymentSheet> sheet;
    return sheet;
}

std::shared_ptr<UILabel> label(CGRect frame, const std::string& text, double size, bool bold) {
    auto label = std::make_shared<UILabel>(frame);
    label->setText(text);
    label->setFont(bold ? UIFont::boldSystemFontOfSize(size) : UIFont::systemFontOfSize(size));
    label->setTextAlignment(NSTextAlignmentCenter);
    label->setBackgroundColor(UIColor::clearColor());
    return label;
}

}  // namespace

PaymentSheet::PaymentSheet(CGRect frame, const std::string& providerName, const std::string& subject,
                           const std::string& amount, const std::string& payTitle, std::shared_ptr<UIColor> tint,
                           Answer answer)
    : UIView(frame), answer_(std::move(answer)) {
    setAccessibilityIdentifier("PaymentSheet");
    setBackgroundColor(UIColor::colorWithWhite(0, 0.4));
    setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    const double width = frame.size.width;
    // The card's top sits at the frame height minus 300. The flexible top margin keeps the card on
    // the bottom edge when the window resizes.
    card_ = std::make_shared<UIView>(CGRectMake(0, frame.size.height - kPayCardHeight, width, kPayCardHeight));
    card_->setBackgroundColor(UIColor::whiteColor());
    card_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleTopMargin);
    addSubview(card_);

    auto bar = std::make_shared<UIView>(CGRectMake(0, 0, width, 48));
    bar->setBackgroundColor(tint);
    card_->addSubview(bar);
    auto title = label(CGRectMake(0, 0, width, 48), providerName, 17, true);
    title->setTextColor(UIColor::whiteColor());
    bar->addSubview(title);
    auto goods = label(CGRectMake(20, 64, width - 40, 40), subject, 14, false);
    goods->setNumberOfLines(2);
    goods->setTextColor(UIColor::grayColor());
    card_->addSubview(goods);
    // The amount text is shown exactly as passed, after the yuan sign.
    amountLabel_ = label(CGRectMake(20, 110, width - 40, 44), "￥" + amount, 32, true);
    amountLabel_->setAccessibilityIdentifier("PaymentSheetAmount");
    card_->addSubview(amountLabel_);
    statusLabel_ = label(CGRectMake(20, 160, width - 40, 24), "", 13, false);
    statusLabel_->setTextColor(UIColor::grayColor());
    card_->addSubview(statusLabel_);

    // With a card 300 high, the buttons start at y 232 and leave a 20-point bottom margin. At
    // width 375 each button is 157.5 wide: cancel from 20 and pay from 197.5, with 20-point gaps.
    const double top = kPayCardHeight - kPayButtonHeight - 20;
    cancelButton_ = makeButton(CGRectMake(20, top, (width - 60) / 2, kPayButtonHeight), "取消", false);
    cancelButton_->setTitleColor(UIColor::darkGrayColor());
    cancelButton_->layer()->setBorderWidth(0.5);
    cancelButton_->layer()->setBorderColor(UIColor::colorWithWhite(0.8, 1));
    payButton_ = makeButton(CGRectMake(40 + (width - 60) / 2, top, (width - 60) / 2, kPayButtonHeight), payTitle, true);
    payButton_->setTitleColor(UIColor::whiteColor());
    payButton_->setBackgroundColor(tint);
    for (auto& button : {cancelButton_, payButton_}) button->layer()->setCornerRadius(4);
}

// The button is added to card_, so card_ must exist before this is called.
std::shared_ptr<UIButton> PaymentSheet::makeButton(CGRect frame, const std::string& title, bool pay) {
    auto button = std::make_shared<UIButton>(frame);
    button->setTitle(title);
    button->titleLabel()->setFont(UIFont::systemFontOfSize(17));
    button->addTarget(
        this,
        [this, pay](UIControl&) {
            // Holding a shared pointer keeps the sheet alive while its answer runs, even if the
            // answer dismisses it.
            auto self = sharedAs<PaymentSheet>();  // the answer may remove the sheet
            Answer answer = std::move(answer_);
            // A moved-from std::function is left in an unspecified state, so it is cleared
            // explicitly. This makes any later tap do nothing.
            answer_ = nullptr;
            if (answer) answer(pay);
        },
        UIControlEventTouchUpInside);
    card_->addSubview(button);
    return button;
}

// Nothing here enables the buttons again, so a working sheet waits until it is dismissed.
void PaymentSheet::setWorking(const std::string& status) {
    statusLabel_->setText(status);
    payButton_->setEnabled(false);
    cancelButton_->setEnabled(false);
}

std::shared_ptr<PaymentSheet> PaymentSheet::present(const std::string& providerName, const std::string& subject,
                                                    const std::string& amount, const std::string& payTitle,
                                                    std::shared_ptr<UIColor> tint, Answer answer) {
    auto window = UIApplication::sharedApplication()->keyWindow();
    // With no key window, no sheet is made and the answer is never called.
    if (!window) return nullptr;
    // The earlier sheet is removed without its own answer being called.
    if (auto earlier = current()) earlier->dismiss();
    auto sheet = std::make_shared<PaymentSheet>(window->bounds(), providerName, subject, amount, payTitle,
                                                std::move(tint), std::move(answer));
    window->addSubview(sheet);
    currentSheet() = sheet;
    return sheet;
}

std::shared_ptr<PaymentSheet> PaymentSheet::current() { return currentSheet().lock(); }

void PaymentSheet::dismiss() {
    removeFromSuperview();
    // The slot is cleared only when this sheet is the tracked one, so dismissing an older sheet
    // leaves a newer one in current().
    if (current().get() == this) currentSheet().reset();
}
