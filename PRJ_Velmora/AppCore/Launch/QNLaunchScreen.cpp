/*
 * Builds a full-screen launch overlay that removes itself on a timer. create lays an advert button
 * and the bundle's launch image for this size over a grey background, then starts a three-second
 * run-loop perform keyed to the view. setADVUrl cancels that perform and starts it again. dismiss
 * fades the view out and removes it, while dismissWithOutIconAnimation cancels the perform and
 * removes the view at once; both run the dismiss block and then the completion block.
 */
#include "AppCore/Launch/QNLaunchScreen.h"

#include <cstdio>

#include "AppCore/Base/VLScreen.h"
#include "foundation/NSBundle.h"
#include "foundation/RunLoop.h"
#include "kits/imagecache/RemoteImage.h"
#include "uikit/UIApplication.h"
#include "uikit/UIButton.h"
#include "uikit/UIImageView.h"
#include "uikit/graphics/UIColor.h"
#include "uikit/graphics/UIImage.h"

namespace {

// Seconds from scheduling until dismiss, and the length of the fade that follows.
constexpr double kShowSeconds = 3;
constexpr double kFadeSeconds = 0.8;

// "{375, 667}" -> its size; anything else never matches.
bool parseSize(const std::string& text, CGSize& size) {
    double w = 0, h = 0;
    // The spaces in the format let blanks stand before the brace and around the comma, so "{320,
    // 568}" yields 320 by 568; when fewer than two numbers are read, size is left untouched.
    if (std::sscanf(text.c_str(), " {%lf ,%lf}", &w, &h) != 2) return false;
    size = CGSizeMake(w, h);
    return true;
}

}  // namespace

QNLaunchScreen::QNLaunchScreen(CGRect frame) : UIView(frame) {}

std::shared_ptr<QNLaunchScreen> QNLaunchScreen::create(CGRect frame, Block dismissBlock, Block completionBlock) {
    auto screen = std::make_shared<QNLaunchScreen>(frame);
    screen->setBackgroundColor(UIColor::colorWithRed(221 / 255.0, 221 / 255.0, 221 / 255.0, 1));
    screen->block_ = std::move(dismissBlock);
    screen->completionBlock_ = std::move(completionBlock);

    screen->advImage_ = UIButton::buttonWithType(UIButtonType::Custom);
    screen->advImage_->setFrame(CGRectMake(0, 0, VLScreen::share().width(), VLScreen::share().height()));
    screen->advImage_->setBackgroundColor(UIColor::clearColor());
    screen->advImage_->setAccessibilityIdentifier("LaunchAdvert");
    // A tap on the advert does nothing yet.
    screen->addSubview(screen->advImage_);

    // Added after the advert button, so it is drawn above it.
    screen->launchImageView_ = std::make_shared<UIImageView>(screen->bounds());
    const std::string name = launchImageName(screen->bounds().size);
    if (!name.empty()) screen->launchImageView_->setImage(UIImage::imageNamed(name));
    screen->addSubview(screen->launchImageView_);

    screen->scheduleDismiss();
    return screen;
}

std::string QNLaunchScreen::launchImageName(CGSize size) {
    Value images = NSBundle::mainBundle()->objectForInfoDictionaryKey("UILaunchImages");
    if (!images.isArray()) return {};
    for (std::size_t i = 0; i < images.count(); ++i) {
        Value entry = images[i];
        CGSize entrySize{};
        Value sizeText = entry["UILaunchImageSize"];
        Value orientation = entry["UILaunchImageOrientation"];
        Value name = entry["UILaunchImageName"];
        // An entry counts only with an exact size match and Portrait orientation; the first such
        // entry wins.
        if (sizeText.isText() && parseSize(sizeText.text(), entrySize) && entrySize.width == size.width &&
            entrySize.height == size.height && orientation.isText() && orientation.text() == "Portrait" &&
            name.isText())
            return name.text();
    }
    return {};
}

void QNLaunchScreen::scheduleDismiss() {
    // The pending perform holds only a weak pointer, so it does not keep a removed overlay alive;
    // it is keyed to this so that cancelPerforms can drop it.
    std::weak_ptr<QNLaunchScreen> weak = sharedAs<QNLaunchScreen>();
    RunLoop::main().perform(this, kShowSeconds, [weak] {
        if (auto self = weak.lock()) self->dismiss();
    });
}

void QNLaunchScreen::setADVUrl(const std::string& url) {
    advUrl_ = url;
    setImageWithURL(advImage_, url);
    // Restarts the full wait: an advert set two seconds in moves the dismiss to five seconds.
    RunLoop::main().cancelPerforms(this);
    scheduleDismiss();
}

void QNLaunchScreen::dismiss() {
    // The status bar goes back to the default style before the fade begins.
    UIApplication::sharedApplication()->setStatusBarStyle(UIStatusBarStyle::Default);
    if (block_) block_();
    std::weak_ptr<QNLaunchScreen> weak = sharedAs<QNLaunchScreen>();
    UIView::animateWithDuration(
        kFadeSeconds, [weak] { if (auto self = weak.lock()) self->setAlpha(0); },
        [weak](bool) {
            if (auto self = weak.lock()) {
                self->removeFromSuperview();
                if (self->completionBlock_) self->completionBlock_();
            }
        });
}

void QNLaunchScreen::dismissWithOutIconAnimation() {
    // Dropping the pending perform keeps the timer from calling dismiss later and running both
    // blocks a second time.
    RunLoop::main().cancelPerforms(this);
    removeFromSuperview();
    if (block_) block_();
    if (completionBlock_) completionBlock_();
}
