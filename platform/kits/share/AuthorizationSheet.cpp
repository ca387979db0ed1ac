/*
 * Builds a dimmed view over its whole frame holding a centred white card with a title, the request
 * message, the account's nickname, and a row of two buttons under a hairline. Each button's tap
 * hands the answer callback its granted flag and then drops the callback, so the sheet answers at
 * most once. Taking the sheet off screen is left to whoever receives the answer.
 */
#include "kits/share/AuthorizationSheet.h"

#include "uikit/UIButton.h"
#include "uikit/UILabel.h"
#include "uikit/graphics/UIColor.h"
#include "uikit/graphics/UIFont.h"

namespace {

constexpr double kCardWidth = 280;
constexpr double kCardHeight = 190;
constexpr double kButtonHeight = 48;

std::shared_ptr<UIColor> rgb(int r, int g, int b) { return UIColor::colorWithRed(r / 255.0, g / 255.0, b / 255.0, 1); }

}  // namespace

AuthorizationSheet::AuthorizationSheet(CGRect frame, const std::string& networkName, const std::string& appName,
                                       const std::string& nickname, Answer answer)
    : UIView(frame), answer_(std::move(answer)) {
    setAccessibilityIdentifier("SocialAuthorizationSheet");
    // A 40% black veil over whatever lies beneath.
    setBackgroundColor(UIColor::colorWithWhite(0, 0.4));
    // The veil follows its superview's size, and the card's flexible margins below keep it centred
    // as that size changes.
    setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);

    // The card is centred in the frame: on a 320 by 480 frame its origin is (20, 145).
    card_ = std::make_shared<UIView>(CGRectMake((frame.size.width - kCardWidth) / 2,
                                                (frame.size.height - kCardHeight) / 2, kCardWidth, kCardHeight));
    card_->setBackgroundColor(UIColor::whiteColor());
    card_->layer()->setCornerRadius(8);
    card_->setClipsToBounds(true);
    card_->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleRightMargin |
                               UIViewAutoresizingFlexibleTopMargin | UIViewAutoresizingFlexibleBottomMargin);
    addSubview(card_);

    // Rows are stacked from the top: the title at y 18, the two-line message at 48, the nickname
    // at 98; the buttons take the bottom 48 points from y 142.
    card_->addSubview(makeLabel(CGRectMake(16, 18, kCardWidth - 32, 24), networkName + "授权登录", 17, true));
    auto message = makeLabel(CGRectMake(16, 48, kCardWidth - 32, 40),
                             "“" + appName + "”请求使用你的" + networkName + "账号登录", 14, false);
    message->setNumberOfLines(2);
    message->setTextColor(UIColor::grayColor());
    card_->addSubview(message);
    auto account = makeLabel(CGRectMake(16, 98, kCardWidth - 32, 24), nickname, 15, false);
    account->setAccessibilityIdentifier("SocialAuthorizationAccount");
    card_->addSubview(account);

    // A half-point line lies directly above the button row, at y 141.5.
    auto line = std::make_shared<UIView>(CGRectMake(0, kCardHeight - kButtonHeight - 0.5, kCardWidth, 0.5));
    line->setBackgroundColor(rgb(220, 220, 220));
    card_->addSubview(line);
    const double top = kCardHeight - kButtonHeight;
    // makeButton adds each button to card_, so the card must be built before this point.
    cancelButton_ = makeButton(CGRectMake(0, top, kCardWidth / 2, kButtonHeight), "取消", false);
    cancelButton_->setTitleColor(UIColor::darkGrayColor());
    grantButton_ = makeButton(CGRectMake(kCardWidth / 2, top, kCardWidth / 2, kButtonHeight), "授权", true);
    grantButton_->setTitleColor(rgb(26, 173, 25));
    // The divider is centred on the split between the two halves, 0.5 points wide.
    auto divider = std::make_shared<UIView>(CGRectMake(kCardWidth / 2 - 0.25, top, 0.5, kButtonHeight));
    divider->setBackgroundColor(rgb(220, 220, 220));
    card_->addSubview(divider);
}

std::shared_ptr<UILabel> AuthorizationSheet::makeLabel(CGRect frame, const std::string& text, double fontSize,
                                                       bool bold) {
    auto label = std::make_shared<UILabel>(frame);
    label->setText(text);
    label->setFont(bold ? UIFont::boldSystemFontOfSize(fontSize) : UIFont::systemFontOfSize(fontSize));
    label->setTextAlignment(NSTextAlignmentCenter);
    label->setBackgroundColor(UIColor::clearColor());
    return label;
}

// The granted flag is captured per button: false for "取消" on the left, true for "授权" on the right.
std::shared_ptr<UIButton> AuthorizationSheet::makeButton(CGRect frame, const std::string& title, bool granted) {
    auto button = std::make_shared<UIButton>(frame);
    button->setTitle(title);
    button->titleLabel()->setFont(UIFont::systemFontOfSize(17));
    button->addTarget(
        this,
        [this, granted](UIControl&) {
            // The answer removes the sheet; it lives until this tap is done.
            auto self = sharedAs<AuthorizationSheet>();
            // One answer only: a second tap during removal changes nothing.
            Answer answer = std::move(answer_);
            // A moved-from std::function is left in a valid but unspecified state, so it is
            // cleared explicitly before the null check can mean anything.
            answer_ = nullptr;
            if (answer) answer(granted);
        },
        UIControlEventTouchUpInside);
    card_->addSubview(button);
    return button;
}
