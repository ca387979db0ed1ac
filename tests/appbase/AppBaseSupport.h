#pragma once
// A headless screen with the app's resources and a one-tab shell whose root is a tab
// root board, for pushing boards onto and driving them as a user would.

#include <cstdlib>
#include <memory>
#include <string>

#include "foundation/HostDevice.h"
#include "host/HeadlessHost.h"
#include "kits/hud/ProgressHUD.h"
#include "testing/UIDriver.h"
#include "tests/support/ImagePixels.h"
#include "uikit/UINavigationController.h"
#include "uikit/UITabBarController.h"
#include "uikit/UIWindow.h"
#include "uikit/graphics/UIImage.h"

namespace appbase {

inline HeadlessHostOptions withAppResources() {
    HeadlessHostOptions options;
    options.resourceFolder = std::string(VELMORA_SOURCE_DIR) + "/PRJ_Velmora/Resources";
    return options;
}

template <class Board>
struct Shell {
    Shell() {
        root->setIsTop(true);
        nav = UINavigationController::initWithRootViewController(root);
        tabs->setViewControllers({nav});
        host.window()->setRootViewController(tabs);
        host.runPending();
    }
    ~Shell() {
        ProgressHUD::dismiss();
        HostDevice::current().reset();
    }
    template <class Pushed = Board>
    std::shared_ptr<Pushed> push(std::shared_ptr<Pushed> board = std::make_shared<Pushed>()) {
        nav->pushViewController(board, true);
        host.advance(1);
        return board;
    }
    // Kept for a look by hand when VELMORA_SCREENSHOT_DIR names a folder.
    void keepScreenshot(const std::string& name) {
        if (const char* dir = std::getenv("VELMORA_SCREENSHOT_DIR")) driver.writeScreenshot(std::string(dir) + "/" + name);
    }

    HeadlessHost host{withAppResources()};
    UIDriver driver{host};
    std::shared_ptr<Board> root = std::make_shared<Board>();
    std::shared_ptr<UINavigationController> nav;
    std::shared_ptr<UITabBarController> tabs = std::make_shared<UITabBarController>();
};

}  // namespace appbase
