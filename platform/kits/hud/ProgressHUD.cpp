#include "kits/hud/ProgressHUD.h"

#include <algorithm>

#include "foundation/RunLoop.h"
#include "foundation/UnicodeText.h"
#include "kits/hud/SweepingHighlightLabel.h"
#include "uikit/CALayer+Backdrop.h"
#include "uikit/UIActivityIndicatorView.h"
#include "uikit/UIApplication.h"
#include "uikit/UIImageView.h"
#include "uikit/UILabel.h"
#include "uikit/UIWindow.h"
#include "uikit/graphics/UIColor.h"
#include "uikit/graphics/UIFont.h"
#include "uikit/graphics/UIGraphics.h"
#include "uikit/graphics/UIImage.h"

namespace {

struct State {
    std::shared_ptr<UIView> mask;
    ProgressHUD::Kind kind = ProgressHUD::Kind::Loading;
    std::string status;
    int exclusion = ProgressHUD::CoverAll;
};

State& state() {
    static State s;
    return s;
}

// The box: its width, the room around its text, and the text's height for up to two lines.
constexpr CGFloat kBoxWidth = 160;
constexpr CGFloat kBoxMargin = 8;
constexpr CGFloat kTextWidth = kBoxWidth - 2 * kBoxMargin;
constexpr CGFloat kLeastTextHeight = 44;
// The least room between a box of many lines and the edges the mask leaves free.
constexpr CGFloat kScreenMargin = 20;

// The target the self-dismiss timer is bound to, so a new overlay cancels it.
const int kDismissTarget = 0;

// How far the box blurs what lies under it, in points, as a translucent bar does: text under
// the box becomes a soft shade behind the box's dark tint instead of reading through it.
constexpr double kBoxBackdropBlur = 20;

// The image's shape filled with the tint: the bundled images are drawn in one colour
// and take the overlay's colour for their kind.
std::shared_ptr<UIImage> tinted(const std::shared_ptr<UIImage>& image, const std::shared_ptr<UIColor>& tint) {
    if (!image || !tint || image->isPlaceholder()) return image;
    if (image->isVector()) return image->imageWithTintColor(tint);
    const CGRect rect = CGRectMake(0, 0, image->size().width, image->size().height);
    UIGraphicsBeginImageContextWithOptions(rect.size, false, image->scale());
    if (auto context = UIGraphicsGetCurrentContext()) {
        context->setFillColor(tint);
        context->fillRect(rect);
    }
    image->drawInRect(rect, kCGBlendModeDestinationIn, 1);
    auto result = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    return result ? result : image;
}

std::shared_ptr<UIView> makeTextView(ProgressHUD::Kind kind, const std::string& status, CGRect frame) {
    auto font = UIFont::systemFontOfSize(15);
    if (kind == ProgressHUD::Kind::Loading && status.empty()) {
        // Loading with nothing to say still shows that something is under way.
        auto spinner = std::make_shared<UIActivityIndicatorView>(UIActivityIndicatorViewStyle::WhiteLarge);
        spinner->setCenter(CGPointMake(frame.origin.x + frame.size.width / 2, frame.origin.y + frame.size.height / 2));
        spinner->startAnimating();
        return spinner;
    }
    if (kind == ProgressHUD::Kind::Loading) {
        auto sweeping = std::make_shared<SweepingHighlightLabel>(frame);
        sweeping->setText(status);
        sweeping->setFont(font);
        return sweeping;
    }
    auto label = std::make_shared<UILabel>(frame);
    label->setText(status);
    label->setFont(font);
    label->setTextColor(UIColor::whiteColor());
    label->setTextAlignment(NSTextAlignmentCenter);
    label->setNumberOfLines(0);
    return label;
}

CGRect windowBounds(const std::shared_ptr<UIWindow>& window) {
    return window ? window->bounds() : CGRectMake(0, 0, 375, 667);
}

void show(ProgressHUD::Kind kind, const std::string& status, int exclusion, std::shared_ptr<UIImage> image,
          std::shared_ptr<UIColor> tint) {
    RunLoop::main().cancelPerforms(&kDismissTarget);
    if (state().mask) state().mask->removeFromSuperview();

    auto window = UIApplication::sharedApplication()->keyWindow();
    const CGRect bounds = windowBounds(window);
    const double top = (exclusion & ProgressHUD::ExcludeTop) ? ProgressHUD::topEdgeHeight() : 0;
    const double bottom = (exclusion & ProgressHUD::ExcludeBottom) ? ProgressHUD::kTabBarHeight : 0;

    // A clear view that swallows touches on what it covers.
    auto mask = std::make_shared<UIView>(CGRectMake(0, top, bounds.size.width, bounds.size.height - top - bottom));
    mask->setBackgroundColor(UIColor::clearColor());
    mask->setUserInteractionEnabled(true);
    mask->setAccessibilityIdentifier("ProgressHUD");

    // The box grows with its text's lines, as far as the screen lets it; what still does
    // not fit is cut by the label at a whole line.
    const CGFloat textTop = image ? 66 : kBoxMargin;
    auto text = makeTextView(kind, status, CGRectMake(kBoxMargin, textTop, kTextWidth, kLeastTextHeight));
    const CGFloat needed = text->sizeThatFits(CGSizeMake(kTextWidth, 0)).height;
    const CGFloat halfRoom = std::min(bounds.size.height / 2 - top, bounds.size.height / 2 - bottom);
    const CGFloat mostHeight = 2 * (halfRoom - kScreenMargin);
    const CGFloat boxHeight =
        std::max(image ? CGFloat(110) : CGFloat(60), std::min(textTop + needed + kBoxMargin, mostHeight));
    if (needed > kLeastTextHeight)
        text->setFrame(CGRectMake(kBoxMargin, textTop, kTextWidth, std::min(needed, boxHeight - textTop - kBoxMargin)));
    auto box = std::make_shared<UIView>(CGRectMake(0, 0, kBoxWidth, boxHeight));
    box->setBackgroundColor(UIColor::colorWithRed(0, 0, 0, 0.8));
    box->layer()->setCornerRadius(8);
    setBackdropBlurRadius(*box->layer(), kBoxBackdropBlur);
    if (image) {
        auto imageView = std::make_shared<UIImageView>(CGRectMake(58, 14, 44, 44));
        imageView->setContentMode(UIViewContentMode::Center);
        imageView->setImage(tinted(image, tint));
        imageView->setTintColor(std::move(tint));
        imageView->setAccessibilityIdentifier("ProgressHUD.image");
        box->addSubview(imageView);
    }
    text->setAccessibilityIdentifier("ProgressHUD.text");
    box->addSubview(text);
    box->setCenter(CGPointMake(bounds.size.width / 2, bounds.size.height / 2 - top));
    mask->addSubview(box);
    if (window) window->addSubview(mask);

    state() = State{mask, kind, status, exclusion};
    if (kind != ProgressHUD::Kind::Loading)
        RunLoop::main().perform(&kDismissTarget, ProgressHUD::displayDuration(status), [] { ProgressHUD::dismiss(); });
}

}  // namespace

void ProgressHUD::showLoading(const std::string& status, int exclusion) {
    show(Kind::Loading, status, exclusion, nullptr, nullptr);
}

void ProgressHUD::showStatus(const std::string& status) {
    show(Kind::Status, status, ExcludeTopAndBottom, nullptr, nullptr);
}

void ProgressHUD::showSuccess(const std::string& status, std::shared_ptr<UIImage> image, std::shared_ptr<UIColor> tint) {
    show(Kind::Success, status, ExcludeTopAndBottom, std::move(image), std::move(tint));
}

void ProgressHUD::showError(const std::string& status, std::shared_ptr<UIImage> image, std::shared_ptr<UIColor> tint) {
    show(Kind::Error, status, ExcludeTopAndBottom, std::move(image), std::move(tint));
}

void ProgressHUD::dismiss() {
    RunLoop::main().cancelPerforms(&kDismissTarget);
    if (state().mask) state().mask->removeFromSuperview();
    state() = State{};
}

bool ProgressHUD::isVisible() { return state().mask != nullptr; }
ProgressHUD::Kind ProgressHUD::kind() { return state().kind; }
std::string ProgressHUD::status() { return state().status; }
int ProgressHUD::exclusion() { return state().exclusion; }
std::shared_ptr<UIView> ProgressHUD::maskView() { return state().mask; }

double ProgressHUD::displayDuration(const std::string& status) {
    const double characters = static_cast<double>(utf16Length(status));
    return std::clamp(0.5 + 0.06 * characters, 1.0, 5.0);
}

double ProgressHUD::topEdgeHeight() {
    const CGRect bounds = windowBounds(UIApplication::sharedApplication()->keyWindow());
    return bounds.size.width > bounds.size.height ? 32 : 64;
}
