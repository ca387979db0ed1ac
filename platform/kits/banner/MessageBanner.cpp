/*
 * Keeps at most one banner in a single static record. show replaces any current banner, slides the
 * new one down over the key window, and schedules a slide back up. The hide timer is keyed on a
 * static address so that dismiss can cancel it. isVisible and message read the same record.
 */
#include "kits/banner/MessageBanner.h"

#include <memory>

#include "foundation/RunLoop.h"
#include "uikit/UIApplication.h"
#include "uikit/UILabel.h"
#include "uikit/UIWindow.h"
#include "uikit/graphics/UIColor.h"
#include "uikit/graphics/UIFont.h"

namespace {

// Only its address matters: it tags the delayed hide so cancelPerforms can find it.
const int kHideTarget = 0;

struct Banner {
    std::shared_ptr<UIView> view;
    std::string message;
};

Banner& currentBanner() {
    static Banner banner;
    return banner;
}

}  // namespace

void MessageBanner::show(const std::string& message) {
    // Cancels the previous banner's pending hide and removes it at once, without animation, before
    // the new one appears.
    dismiss();
    auto window = UIApplication::sharedApplication()->keyWindow();
    // With no key window, nothing is shown, and the record is left empty by the dismiss above.
    if (!window) return;
    const double width = window->bounds().size.width;
    // Starts one banner height above the screen, fully hidden.
    auto banner = std::make_shared<UIView>(CGRectMake(0, -kHeight, width, kHeight));
    banner->setBackgroundColor(UIColor::colorWithRed(0.2, 0.2, 0.2, 0.92));
    banner->setAccessibilityIdentifier("MessageBanner");
    banner->setUserInteractionEnabled(false);  // a message only: touches go to what lies under it
    // Under the status bar.
    auto label = std::make_shared<UILabel>(CGRectMake(15, 20, width - 30, kHeight - 20));
    label->setText(message);
    label->setTextColor(UIColor::whiteColor());
    label->setFont(UIFont::systemFontOfSize(14));
    label->setTextAlignment(NSTextAlignmentCenter);
    label->setNumberOfLines(2);
    banner->addSubview(label);
    window->addSubview(banner);
    // The record is set before the animations so that isVisible is true at once.
    currentBanner() = Banner{banner, message};
    UIView::animateWithDuration(kSlideDuration, [banner, width] { banner->setFrame(CGRectMake(0, 0, width, kHeight)); });
    // The slide in takes 0.25 s and the banner stays 2 s, so the slide out starts 2.25 s after
    // show and finishes at 2.5 s.
    RunLoop::main().perform(&kHideTarget, kSlideDuration + kShownDuration, [banner, width] {
        UIView::animateWithDuration(
            kSlideDuration, [banner, width] { banner->setFrame(CGRectMake(0, -kHeight, width, kHeight)); },
            [banner](bool) {
                banner->removeFromSuperview();
                // A banner shown in the meantime owns the record; only this banner's own record is
                // cleared.
                if (currentBanner().view == banner) currentBanner() = Banner{};
            });
    });
}

void MessageBanner::dismiss() {
    RunLoop::main().cancelPerforms(&kHideTarget);
    if (currentBanner().view) currentBanner().view->removeFromSuperview();
    currentBanner() = Banner{};
}

bool MessageBanner::isVisible() { return currentBanner().view != nullptr; }

std::string MessageBanner::message() { return currentBanner().message; }
