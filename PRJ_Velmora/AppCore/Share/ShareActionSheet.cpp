/*
 * Shows a dimmed overlay over a view, with a panel that slides up from the bottom holding one
 * tappable target per share platform and a close button. presentFrom stores the content to share
 * and animates the panel in. A tap maps the target's tag back to its item, sets that platform on
 * the content and hands it to ShareCore. A failure shows a status and keeps the sheet open; a
 * success calls completionBlock_, shows a status and slides the sheet away.
 */
#include "AppCore/Share/ShareActionSheet.h"

#include <cmath>

#include "AppCore/Base/QXViewBoard+HUD.h"
#include "AppCore/Base/VLScreen.h"
#include "AppCore/Share/ShareCore.h"
#include "AppCore/Share/ShareItem.h"
#include "AppCore/Share/ShareObj.h"
#include "foundation/Log.h"
#include "foundation/RunLoop.h"
#include "kits/hud/ProgressHUD.h"
#include "uikit/UIButton.h"
#include "uikit/UIControl.h"
#include "uikit/UIImageView.h"
#include "uikit/UILabel.h"
#include "uikit/UIScreen.h"
#include "uikit/graphics/UIColor.h"
#include "uikit/graphics/UIFont.h"
#include "uikit/graphics/UIImage.h"

namespace {

constexpr double kSlideSeconds = 0.35;

}  // namespace

ShareActionSheet::ShareActionSheet(CGRect frame) : UIView(frame) {}

std::shared_ptr<ShareActionSheet> ShareActionSheet::init() {
    const CGRect bounds = UIScreen::mainScreen()->bounds();
    auto sheet = std::make_shared<ShareActionSheet>(bounds);
    sheet->setBackgroundColor(UIColor::colorWithWhite(0.5, 0.3));
    // The panel starts just below the screen's bottom edge, out of sight until presentFrom
    // animates it.
    sheet->actionSheet_ = std::make_shared<UIView>(CGRectMake(0, bounds.size.height, bounds.size.width, kPanelHeight));
    sheet->actionSheet_->setBackgroundColor(UIColor::colorWithWhite(1, 0.9));
    sheet->addSubview(sheet->actionSheet_);
    sheet->itemObjects_ = itemObjs();
    // setUpTargets takes weak pointers to the sheet through sharedAs, so it is called here, once
    // make_shared has built the sheet, rather than in the constructor.
    sheet->setUpTargets();
    return sheet;
}

std::vector<std::shared_ptr<ShareItem>> ShareActionSheet::itemObjs() {
    // The last argument is the platform number that itemAction passes on and platformDescBy names.
    return {
        ShareItem::initWithImageName("sns_icon_qq.png", "QQ", 0),
        ShareItem::initWithImageName("sns_icon_weixin.png", "微信好友", 1),
        ShareItem::initWithImageName("sns_icon_pyquan.png", "朋友圈", 2),
        ShareItem::initWithImageName("sns_icon_sina.png", "新浪微博", 3),
    };
}

void ShareActionSheet::setUpTargets() {
    const double width = VLScreen::share().width();
    const double m = VLScreen::fixPix(41);
    const double n = VLScreen::fixPix(68);
    // Centres a row of four targets, each m wide, with 35-point gaps; three gaps make 105. With m
    // at 41 on a 375-point screen, x0 = (375 - 105 - 164) / 2 = 53.
    const double x0 = (width - 105 - 4 * m) / 2;
    const double y0 = (kPanelHeight - 20 - n) / 2;
    for (std::size_t i = 0; i < itemObjects_.size(); ++i) {
        const auto& item = itemObjects_[i];
        auto target = std::make_shared<UIControl>(
            CGRectMake(x0 + (m + 35) * static_cast<double>(i % 4), y0 + (n + 10) * std::floor(i / 4.0), m, n));
        target->setBackgroundColor(UIColor::clearColor());
        // The tag is how itemAction finds the item again, by subtracting kItemTagBase.
        target->setTag(kItemTagBase + static_cast<long>(i));
        target->setAccessibilityLabel(item->title());
        std::weak_ptr<ShareActionSheet> weak = sharedAs<ShareActionSheet>();
        target->addTarget(
            this, [weak](UIControl& sender) { if (auto self = weak.lock()) self->itemAction(sender); },
            UIControlEventTouchUpInside);

        auto icon = std::make_shared<UIImageView>(CGRectMake(0, 0, m, m));
        icon->setImage(item->image());
        // The icon and label take no touches, so taps land on the control beneath them.
        icon->setUserInteractionEnabled(false);
        target->addSubview(icon);
        // The label runs 20 points past each side of the icon to give longer titles room.
        auto name = std::make_shared<UILabel>(CGRectMake(-20, m + 2, m + 40, 24));
        name->setBackgroundColor(UIColor::clearColor());
        name->setFont(UIFont::systemFontOfSize(12));
        name->setTextAlignment(NSTextAlignmentCenter);
        name->setText(item->title());
        name->setUserInteractionEnabled(false);
        target->addSubview(name);
        actionSheet_->addSubview(target);
    }

    auto close = UIButton::buttonWithType(UIButtonType::Custom);
    // Placed a fixed 150 points from the panel's top, regardless of how many grid rows there are.
    close->setFrame(CGRectMake((width - 40) / 2, 150, 40, 40));
    close->setImage(UIImage::imageNamed("关闭浮层"));
    close->titleLabel()->setFont(UIFont::systemFontOfSize(15));
    close->setAccessibilityLabel("关闭");
    std::weak_ptr<ShareActionSheet> weak = sharedAs<ShareActionSheet>();
    close->addTarget(
        this, [weak](UIControl&) { if (auto self = weak.lock()) self->doCancel(); }, UIControlEventTouchUpInside);
    actionSheet_->addSubview(close);
}

void ShareActionSheet::presentFrom(const std::shared_ptr<UIView>& view, const std::shared_ptr<ShareObj>& shareObj) {
    // Without a view nothing changes, not even the stored share content.
    if (!view) return;
    shareObj_ = shareObj;
    const CGRect bounds = view->bounds();
    setFrame(bounds);
    // The frames are reset on each call, so the sheet fits the host view and the panel always
    // slides in from below.
    actionSheet_->setFrame(CGRectMake(0, bounds.size.height, bounds.size.width, kPanelHeight));
    view->addSubview(sharedAs<ShareActionSheet>());
    std::weak_ptr<ShareActionSheet> weak = sharedAs<ShareActionSheet>();
    UIView::animateWithDuration(kSlideSeconds, [weak, bounds] {
        if (auto self = weak.lock())
            self->actionSheet_->setFrame(CGRectMake(0, bounds.size.height - kPanelHeight, bounds.size.width, kPanelHeight));
    });
}

void ShareActionSheet::hidesWithAnimated(bool animated) {
    // Without animation the panel stays where it is; the next presentFrom moves it back below.
    if (!animated) {
        removeFromSuperview();
        return;
    }
    // A strong pointer, so the sheet stays alive until the completion removes it, even if nothing
    // else holds it.
    auto self = sharedAs<ShareActionSheet>();
    const CGRect bounds = this->bounds();
    UIView::animateWithDuration(
        kSlideSeconds,
        [self, bounds] {
            self->actionSheet_->setFrame(CGRectMake(0, bounds.size.height, bounds.size.width, kPanelHeight));
        },
        [self](bool) { self->removeFromSuperview(); });
}

void ShareActionSheet::doCancel() { hidesWithAnimated(true); }

void ShareActionSheet::itemAction(UIControl& sender) {
    const long index = sender.tag() - kItemTagBase;
    // A tag outside the items, or no stored content, makes the tap do nothing.
    if (index < 0 || index >= static_cast<long>(itemObjects_.size()) || !shareObj_) return;
    const int platform = itemObjects_[static_cast<std::size_t>(index)]->platform();
    shareObj_->setPlatform(platform);
    std::weak_ptr<ShareActionSheet> weak = sharedAs<ShareActionSheet>();
    ShareCore::postSnsWithObject(
        shareObj_, [weak, platform](SocialResponseState state, const Value&, const SocialShareContent&,
                                    std::shared_ptr<NSError> error) {
            auto self = weak.lock();
            // A failure leaves the sheet open for another try, and the status is shown on the main
            // loop.
            if (state == SocialResponseState::Fail) {
                NSLog("Share failed: %s", error ? error->localizedDescription().c_str() : "");
                RunLoop::main().dispatchAsync([platform] {
                    hideOverlayWhenBoardsLeave();
                    ProgressHUD::showStatus("分享到" + platformDescBy(platform) + "失败");
                });
            } else if (state == SocialResponseState::Success) {
                // completionBlock_ runs on whatever thread ShareCore calls back on, before the
                // main-loop block that shows the status and hides the sheet.
                if (self && self->completionBlock_) self->completionBlock_(platform);
                // Captures the sheet strongly, so it stays alive until the status shows and the
                // hide begins. Results other than failure and success are ignored.
                RunLoop::main().dispatchAsync([self, platform] {
                    hideOverlayWhenBoardsLeave();
                    ProgressHUD::showStatus("成功分享到" + platformDescBy(platform));
                    if (self) self->hidesWithAnimated(true);
                });
            }
        });
}

// These are names for the status messages, not the item titles: 0 gives "QQ好友" where the item
// reads "QQ". An unknown number gives an empty name, so the message reads "分享到失败".
std::string ShareActionSheet::platformDescBy(int platform) {
    switch (platform) {
        case 0: return "QQ好友";
        case 1: return "微信好友";
        case 2: return "微信朋友圈";
        case 3: return "新浪微博";
        default: return {};
    }
}
