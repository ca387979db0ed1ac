/*
 * View helpers. The first finds the owning controller by walking nextResponder through superviews,
 * and another sums y origins up the superview chain. Others shift a frame and render the key
 * window or one view into an image view; both screenshots draw through a single helper at the main
 * screen's scale.
 */
#include "AppCore/Base/UIView+viewController.h"

#include "uikit/CALayer.h"
#include "uikit/UIApplication.h"
#include "uikit/UIImageView.h"
#include "uikit/UINavigationBar.h"
#include "uikit/UIScreen.h"
#include "uikit/UIViewController.h"
#include "uikit/UIWindow.h"
#include "uikit/graphics/LayerRendering.h"
#include "uikit/graphics/UIGraphics.h"
#include "uikit/graphics/UIImage.h"

namespace {

std::shared_ptr<UIImage> renderAtScreenScale(UIView& view) {
    // Not opaque, so transparent parts stay transparent. The context is ended even when there was
    // none to draw into.
    UIGraphicsBeginImageContextWithOptions(view.bounds().size, false, UIScreen::mainScreen()->scale());
    if (auto context = UIGraphicsGetCurrentContext()) renderLayerInContext(*view.layer(), *context);
    auto image = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    return image;
}

}  // namespace

std::shared_ptr<UIViewController> firstAvailableUIViewController(const UIView& self) {
    return traverseResponderChainForUIViewController(self);
}

std::shared_ptr<UIViewController> traverseResponderChainForUIViewController(const UIView& self) {
    auto next = self.nextResponder();
    if (auto controller = std::dynamic_pointer_cast<UIViewController>(next)) return controller;
    // Climbs through views only. It returns null at the first responder that is neither a
    // controller nor a view, or when there is no next responder.
    if (auto view = std::dynamic_pointer_cast<UIView>(next)) return traverseResponderChainForUIViewController(*view);
    return nullptr;
}

float traverseViewChainForView(const UIView& view, const UIViewClassTest& isOfClass, float offset) {
    auto superview = view.superview();
    if (!superview) return offset;
    // E.g. a view inside A (y 10) inside B (y 20), where B is of the class: A gives 0 + 10 = 10,
    // then B gives 10 + 20 = 30, which is returned. B's own origin counts.
    const float reached = offset + static_cast<float>(superview->frame().origin.y);
    // An empty test matches nothing, so the sum runs all the way to the root.
    if (isOfClass && isOfClass(*superview)) return reached;
    return traverseViewChainForView(*superview, isOfClass, reached);
}

float findViewOffsetToSuperviewClass(const UIView& self, const UIViewClassTest& isOfClass) {
    return traverseViewChainForView(self, isOfClass, 0);
}

void shiftViewPositionY(UIView& self, float distance) {
    CGRect frame = self.frame();
    frame.origin.y += distance;
    self.setFrame(frame);
}

std::shared_ptr<UIImageView> screenshotForScreen() {
    auto window = UIApplication::sharedApplication()->keyWindow();
    // Without a key window the result is an image view with no image.
    if (!window) return std::make_shared<UIImageView>();
    const CGSize size = window->bounds().size;
    const CGFloat statusBar =
        UIApplication::sharedApplication()->isStatusBarHidden() ? 0 : UINavigationBar::kStatusBarHeight;
    auto image = renderAtScreenScale(*window);
    // Crops the status bar's height off the top; the image view is that much shorter as well.
    if (image && statusBar > 0) image = image->imageByCroppingToRect(CGRectMake(0, statusBar, size.width, size.height - statusBar));
    auto imageView = std::make_shared<UIImageView>(CGRectMake(0, 0, size.width, size.height - statusBar));
    imageView->setImage(std::move(image));
    return imageView;
}

std::shared_ptr<UIImageView> screenshotForView(UIView& view) {
    const bool wasHidden = view.isHidden();
    // Unhidden only for the render and hidden again afterwards, so the view's state stays as it
    // was.
    if (wasHidden) view.setHidden(false);
    auto image = renderAtScreenScale(view);
    if (wasHidden) view.setHidden(true);
    auto imageView = std::make_shared<UIImageView>(CGRectMake(0, 0, view.bounds().size.width, view.bounds().size.height));
    imageView->setImage(std::move(image));
    return imageView;
}
