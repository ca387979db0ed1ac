// The tab shell: five navigation controllers under a tab bar, the launch overlay above
// them, and the sign-in guard of the cart tab.

#include "AppCore/AppDelegate/AppDelegate.h"
#include "AppCore/Account/FKUser.h"
#include "AppCore/Account/QNLoginBoard.h"
#include "AppCore/AppDelegate/VLGroupBoard.h"
#include "AppCore/Base/VLScreen.h"
#include "AppCore/Launch/QNLaunchScreen.h"
#include "AppCore/My/VLMyBoard.h"
#include "Catalogue/Classification/VLClassificationBoard.h"
#include "Catalogue/Home/VLHomeBoard.h"
#include "Catalogue/Router/VLCellFinder.h"
#include "Orders/Cart/VLShopBoard.h"
#include "foundation/RunLoop.h"
#include "uikit/UINavigationController.h"
#include "uikit/UITabBarItem.h"
#include "uikit/UIWindow.h"
#include "uikit/graphics/UIColor.h"
#include "uikit/graphics/UIImage.h"

namespace {

// Marks the root as a tab's top board and gives it a tab item. The selected image is the name plus
// "_on", e.g. "home" and "home_on". The tab bar holds the navigation controller that is returned,
// not the board itself.
std::shared_ptr<UINavigationController> tabWithRoot(const std::shared_ptr<QXViewBoard>& root, const std::string& title,
                                                    const std::string& image) {
    root->setIsTop(true);
    auto item = root->tabBarItem();
    item->setTitle(title);
    item->setImage(UIImage::imageNamed(image));
    item->setSelectedImage(UIImage::imageNamed(image + "_on"));
    return UINavigationController::initWithRootViewController(root);
}

}  // namespace

void AppDelegate::initViewControllers() {
    auto shown = window();
    // With no window nothing is built, and selectedNavigationController and topBoard stay null.
    if (!shown) return;
    tabBarBoard_ = std::dynamic_pointer_cast<UITabBarController>(shown->rootViewController());
    if (!tabBarBoard_) {
        // Without a tab-bar controller from the storyboard the shell brings its own.
        tabBarBoard_ = std::make_shared<UITabBarController>();
        shown->setRootViewController(tabBarBoard_);
    }
    // Red of 239, 46 and 42 out of 255 for the selected item.
    tabBarBoard_->tabBar()->setTintColor(UIColor::colorWithRed(239 / 255.0, 46 / 255.0, 42 / 255.0, 1));
    // Makes shouldSelectViewController run on every tab change.
    tabBarBoard_->setDelegate(self());

    homeBoard_ = std::make_shared<VLHomeBoard>();
    auto classification = std::make_shared<VLClassificationBoard>(1);
    // The board owns its click handler, so the handler holds the board weakly; a strong capture
    // would keep both alive for good.
    std::weak_ptr<VLClassificationBoard> weakClassification = classification;
    classification->itemClick([weakClassification](const std::shared_ptr<NSObject>& model) {
        VLCellFinder::modelClick(model, weakClassification.lock());
    });
    // The order fixes the tab indexes: home 0, classification 1, live 2, cart 3, mine 4.
    tabBarBoard_->setViewControllers({
        tabWithRoot(homeBoard_, "首页", "home"),
        tabWithRoot(classification, "找好货", "找好货"),
        tabWithRoot(std::make_shared<VLGroupBoard>(), "直播", "直播"),
        tabWithRoot(std::make_shared<VLShopBoard>(), "购物车", "shop"),
        tabWithRoot(std::make_shared<VLMyBoard>(), "我的", "my"),
    });

    // The delegate keeps the overlay, and the overlay's callbacks hold the delegate weakly, so
    // neither keeps the other alive.
    std::weak_ptr<AppDelegate> weak = self();
    launchingSreen_ = QNLaunchScreen::create(
        CGRectMake(0, 0, VLScreen::share().width(), VLScreen::share().height()), [] {},
        [weak] {
            auto strong = weak.lock();
            // Does nothing unless a notification's payload is stored by the time the second
            // callback runs. When one is, it is opened a second later.
            if (!strong || !strong->pushUserInfo_) return;
            // Opens the payload that is current by then, not the one at launch.
            RunLoop::main().dispatchAfter(1, [weak] {
                if (auto later = weak.lock()) later->gotoNewsDescWithUserInfo(later->pushUserInfo_);
            });
        });
    // Added to the tab bar controller's own view, the overlay covers all five tabs and the tab
    // bar.
    tabBarBoard_->view()->addSubview(launchingSreen_);
}

bool AppDelegate::shouldSelectViewController(UITabBarController& tabBar, UIViewController& controller) {
    auto cart = dynamic_cast<UINavigationController*>(&controller);
    bool isCart = cart && !cart->viewControllers().empty() &&
                  std::dynamic_pointer_cast<VLShopBoard>(cart->viewControllers().front());
    // Only the tab whose root board is a VLShopBoard is guarded. A user id of 0 counts as signed
    // out.
    if (!isCart || FKUser::sharedInstance()->userid() != 0) return true;

    auto current = selectedNavigationController();
    // With no tab to push the sign-in board from, the cart is refused without asking.
    if (!current || current->viewControllers().empty()) return false;
    std::weak_ptr<UITabBarController> weakTabs = std::dynamic_pointer_cast<UITabBarController>(
        std::const_pointer_cast<NSObject>(tabBar.shared_from_this()));
    std::weak_ptr<UIViewController> weakCart = std::dynamic_pointer_cast<UIViewController>(
        std::const_pointer_cast<NSObject>(controller.shared_from_this()));
    // The tab change is refused now. After a successful sign-in the callback selects the cart, if
    // both the tab bar and the cart tab still exist.
    QNLoginBoard::pushLoginBoard(current->viewControllers().front(), [weakTabs, weakCart](bool signedIn) {
        auto tabs = weakTabs.lock();
        auto cartTab = weakCart.lock();
        if (signedIn && tabs && cartTab) tabs->setSelectedViewController(cartTab);
    });
    return false;
}

std::shared_ptr<UINavigationController> AppDelegate::selectedNavigationController() const {
    // Null before initViewControllers has built the tabs, or when the selected tab is not a
    // navigation controller.
    return tabBarBoard_ ? std::dynamic_pointer_cast<UINavigationController>(tabBarBoard_->selectedViewController())
                        : nullptr;
}

std::shared_ptr<UIViewController> AppDelegate::topBoard() const {
    auto navigation = selectedNavigationController();
    return navigation ? navigation->topViewController() : nullptr;
}
