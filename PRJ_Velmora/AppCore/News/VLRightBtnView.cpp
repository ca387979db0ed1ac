/*
 * Builds the three-entry drop-down menu over the whole screen and keeps its red dot in step with
 * VLNewsBoard's unread flag. make registers for ChatMessageNotification once the view is shared,
 * and checkMessage sets the dot's first state. showInKeyWindow adds a tap-to-close gesture and
 * wraps the owner's block so that a choice closes the menu first. The menu stops observing in
 * removeFromSuperview and again in the destructor. The constructor pops the menu box in with a
 * scale keyframe animation.
 */
#include "AppCore/News/VLRightBtnView.h"

#include "AppCore/Base/VLRGBColor.h"
#include "AppCore/Base/VLScreen.h"
#include "AppCore/News/VLNewsBoard.h"
#include "foundation/RunLoop.h"
#include "uikit/UIApplication.h"
#include "uikit/UITapGestureRecognizer.h"
#include "uikit/UIWindow.h"
#include "QXControls/Categories/UIButton/UIButton+Block.h"
#include "QXControls/Categories/UIButton/UIButton+IMGPosition.h"
#include "uikit/CALayer.h"
#include "uikit/UIButton.h"
#include "uikit/UIDevice.h"
#include "uikit/UIImageView.h"
#include "uikit/UILabel.h"
#include "uikit/graphics/UIColor.h"
#include "uikit/graphics/UIFont.h"
#include "uikit/graphics/UIImage.h"

#include <cstdlib>

namespace {

constexpr CGFloat kEntryHeight = 35;
constexpr CGFloat kMenuWidth = 80;

// atof reads only the leading number of the version text, so "7.1.2" counts as 7.1.
bool isIOS7OrLater() { return std::atof(UIDevice::currentDevice()->systemVersion().c_str()) >= 7; }

}  // namespace

VLRightBtnView::VLRightBtnView(CGRect frame) : UIView(frame) {
    // The 80 by 120 box sits 90 points from the right edge. It sits 20 points lower when the
    // version is 7 or later.
    container_ = std::make_shared<UIView>(CGRectMake(frame.size.width - 90, isIOS7OrLater() ? 49 : 29, kMenuWidth, 120));
    container_->setBackgroundColor(UIColor::clearColor());
    addSubview(container_);
    auto background = std::make_shared<UIImageView>(container_->bounds());
    background->setImage(UIImage::imageNamed("rightImg"));
    background->layer()->setShadowColor(UIColor::blackColor());
    background->layer()->setShadowOffset(CGSizeMake(2, 2));
    background->layer()->setShadowOpacity(0.5);
    background->layer()->setShadowRadius(5);
    container_->addSubview(background);

    const char* titles[] = {"消息", "搜索", "分享"};
    for (int i = 0; i < 3; ++i) {
        auto button = UIButton::buttonWithType(UIButtonType::Custom);
        // Entries are 35 high and stacked from y 15, so they start at 15, 50 and 85. The two
        // divider lines below sit on those borders.
        button->setFrame(CGRectMake(0, 15 + kEntryHeight * i, kMenuWidth, kEntryHeight));
        button->setBackgroundColor(UIColor::clearColor());
        // btnView gets the entry's index back by subtracting kFirstEntryTag. A tag of 1274 gives
        // index 1, "搜索".
        button->setTag(kFirstEntryTag + i);
        button->setImage(UIImage::imageNamed(titles[i]));
        button->setTitle(titles[i]);
        button->setTitleColor(UIColor::darkGrayColor());
        button->titleLabel()->setFont(UIFont::systemFontOfSize(14));
        setImagePosition(*button, 0, 5);
        addTouchUpInsideEventHandler(*button, [this](UIButton& sender) { btnView(sender); });
        container_->addSubview(button);
        if (i == 0) {
            // An 8-point square with corner radius 4 makes a round dot near the top right of the
            // first entry.
            redTips_ = std::make_shared<UIView>(CGRectMake(kMenuWidth - 16, 7, 8, 8));
            redTips_->setBackgroundColor(vlRGB(239, 46, 42));
            redTips_->layer()->setCornerRadius(4);
            redTips_->setTag(kUnreadDotTag);
            redTips_->setHidden(true);
            button->addSubview(redTips_);
        }
    }
    for (CGFloat y : {50.0, 85.0}) {
        auto line = std::make_shared<UIView>(CGRectMake(0, y, kMenuWidth, 0.5));
        line->setBackgroundColor(vlRGB(217, 217, 217));
        container_->addSubview(line);
    }
    animationView(*container_);
}

std::shared_ptr<VLRightBtnView> VLRightBtnView::make(CGRect frame) {
    auto menu = std::make_shared<VLRightBtnView>(frame);
    // addObserver takes the shared pointer, so this cannot happen in the constructor. checkMessage
    // then sets the dot before the first notification arrives.
    NotificationCenter::defaultCenter().addObserver(menu, &VLRightBtnView::messageChanged, ChatMessageNotification);
    menu->checkMessage();
    return menu;
}

// The menu leaves the window at once, and goes once the touch that closed it is done with it.
static void closeMenu(const std::weak_ptr<VLRightBtnView>& weakMenu) {
    if (auto menu = weakMenu.lock()) {
        menu->removeFromSuperview();
        RunLoop::main().dispatchAsync([menu] {});
    }
}

std::shared_ptr<VLRightBtnView> VLRightBtnView::showInKeyWindow(MoreBlock block) {
    auto window = UIApplication::sharedApplication()->keyWindow();
    if (!window) return nullptr;
    auto menu = make(CGRectMake(0, 0, VLScreen::share().width(), VLScreen::share().height()));
    menu->setBackgroundColor(UIColor::clearColor());
    std::weak_ptr<VLRightBtnView> weakMenu = menu;
    // The gesture and the block hold only weak references to the menu. A strong capture would make
    // the menu own itself through them.
    menu->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>([weakMenu](UIGestureRecognizer& tap) {
        if (tap.state() == UIGestureRecognizerState::Ended) closeMenu(weakMenu);
    }));
    // The menu closes before the owner's block runs, so whatever the block presents is not covered
    // by the menu.
    menu->rightMoreBlock([weakMenu, block = std::move(block)](long index) {
        closeMenu(weakMenu);
        if (block) block(index);
    });
    window->addSubview(menu);
    return menu;
}

VLRightBtnView::~VLRightBtnView() { NotificationCenter::defaultCenter().removeObserver(this); }

void VLRightBtnView::showMessageTips() { redTips_->setHidden(false); }

void VLRightBtnView::hideMessageTips() { redTips_->setHidden(true); }

void VLRightBtnView::checkMessage() {
    if (VLNewsBoard::sharedInstance()->hasUnread()) showMessageTips();
    else hideMessageTips();
}

void VLRightBtnView::btnView(UIButton& button) {
    if (moreBlock_) moreBlock_(button.tag() - kFirstEntryTag);
}

// The view starts at scale 0.01. Over 0.4 seconds it grows to 1.1 between 0.08 and 0.2 seconds,
// shrinks to 0.9 by 0.3 seconds and settles at 1.0 at 0.4 seconds.
void VLRightBtnView::animationView(UIView& view) {
    view.setTransform(CGAffineTransformMakeScale(0.01, 0.01));
    // The keyframe blocks hold the view weakly, so a pending animation does not keep a closed menu
    // alive.
    std::weak_ptr<UIView> weak = std::static_pointer_cast<UIView>(view.shared_from_this());
    auto scaleTo = [weak](CGFloat scale) {
        return [weak, scale] {
            if (auto target = weak.lock()) target->setTransform(CGAffineTransformMakeScale(scale, scale));
        };
    };
    UIView::animateKeyframesWithDuration(0.4, 0, UIViewAnimationOptionCurveEaseInOut, [scaleTo] {
        UIView::addKeyframeWithRelativeStartTime(0.2, 0.3, scaleTo(1.1));
        UIView::addKeyframeWithRelativeStartTime(0.5, 0.25, scaleTo(0.9));
        UIView::addKeyframeWithRelativeStartTime(0.75, 0.25, scaleTo(1.0));
    });
}

void VLRightBtnView::removeFromSuperview() {
    // Observation ends here rather than waiting for the destructor. A menu kept alive by
    // closeMenu's async block therefore no longer reacts to message changes.
    NotificationCenter::defaultCenter().removeObserver(this);
    UIView::removeFromSuperview();
}
