/*
 * Gives the delegate a window the size of the screen's bounds when it has none. It then puts a new
 * tab-bar controller at the window's root and shows the window.
 */
#include "AppCore/AppDelegate/MainStoryboard.h"

#include "uikit/UIApplication.h"
#include "uikit/UIScreen.h"
#include "uikit/UITabBarController.h"
#include "uikit/UIWindow.h"

void MainStoryboard::instantiateInitialWindow(UIApplicationDelegate& delegate) {
    auto window = delegate.window();
    if (!window) {
        window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
        delegate.setWindow(window);
    }
    // Replaces any root the window already had.
    window->setRootViewController(std::make_shared<UITabBarController>());
    window->makeKeyAndVisible();
}
