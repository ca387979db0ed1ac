#pragma once
// A tab-root board in a navigation controller as the window's root, to push the boards
// under test from, with the app's screen size set to the window's.

#include <memory>

#include "AppCore/Base/VLBaseBoard.h"
#include "AppCore/Base/VLScreen.h"
#include "tests/support/AppOnScreenFixture.h"
#include "uikit/UINavigationController.h"
#include "uikit/UIWindow.h"

class RootBoardTest : public AppOnScreenTest {
protected:
    RootBoardTest() {
        VLScreen::share().setWidth(375);
        VLScreen::share().setHeight(667);
    }

    // Puts the root board on screen; call from SetUp.
    void showRootBoard() {
        root->setIsTop(true);
        nav = UINavigationController::initWithRootViewController(root);
        host.window()->setRootViewController(nav);
        host.runPending();
    }
    template <class Board>
    std::shared_ptr<Board> top() const {
        return std::dynamic_pointer_cast<Board>(nav->topViewController());
    }

    std::shared_ptr<VLBaseBoard> root = std::make_shared<VLBaseBoard>();
    std::shared_ptr<UINavigationController> nav;
};
