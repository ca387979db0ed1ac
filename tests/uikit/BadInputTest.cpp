/*
 * Runs named cases that hand UIKit zero or negative sizes, null views, recognisers and
 * controllers, out-of-range indices, and a view freed in the middle of a touch. Each case must run
 * without crashing and leave sane values. SCOPED_TRACE tags any failure with the name of its case.
 */
#include <gtest/gtest.h>

#include "UIKitTestSupport.h"
#include "uikit/UILabel.h"
#include "uikit/UINavigationController.h"
#include "uikit/UITabBarController.h"

namespace {

class BadInput : public WindowTest {};

TEST_F(BadInput, OddSizesAndMissingObjectsAreHarmless) {
    struct Case {
        const char* name;
        std::function<void()> run;
    } cases[] = {
        {"zero-size label measures and lays out",
         [&] {
             auto label = std::make_shared<UILabel>(CGRectMake(0, 0, 0, 0));
             label->setText("价格");
             label->setNumberOfLines(0);
             window->addSubview(label);
             // A negative size to fit in still gives the text a positive width.
             EXPECT_GT(label->sizeThatFits({-5, -5}).width, 0);
             label->setFrame(CGRectMake(0, 0, -10, -10));
             // A negative frame size comes back as its absolute value, 10 by 10.
             EXPECT_EQ(label->bounds().size, CGSizeMake(10, 10));
             window->layoutIfNeeded();
         }},
        {"missing subviews and recognisers",
         [&] {
             window->addSubview(nullptr);
             window->insertSubview(nullptr, 3);
             window->insertSubviewAbove(nullptr, nullptr);
             window->addGestureRecognizer(nullptr);
             window->bringSubviewToFront(nullptr);
             // Both indices lie past the window's subviews.
             window->exchangeSubview(7, 9);
         }},
        {"navigation without controllers",
         [&] {
             auto nav = std::make_shared<UINavigationController>();
             window->setRootViewController(nav);
             nav->pushViewController(nullptr, true);
             EXPECT_EQ(nav->popViewControllerAnimated(true), nullptr);
             EXPECT_TRUE(nav->popToRootViewControllerAnimated(true).empty());
             // A list holding null and the controller itself is dropped whole, leaving no
             // controllers.
             nav->setViewControllers({nullptr, nav});
             EXPECT_TRUE(nav->viewControllers().empty());
             nav->presentViewController(nullptr, true);
             nav->dismissViewController(true);
             RunLoop::main().advance(1);
         }},
        {"tabs out of range and repeated",
         [&] {
             auto tabs = std::make_shared<UITabBarController>();
             auto a = std::make_shared<UIViewController>();
             // The repeat and the null are dropped, leaving one tab; index 5 and tab 9 are out of
             // range and leave tab 0 selected.
             tabs->setViewControllers({a, a, nullptr});
             window->setRootViewController(tabs);
             EXPECT_EQ(tabs->viewControllers().size(), 1u);
             tabs->setSelectedIndex(5);
             tabs->tabTapped(9);
             EXPECT_EQ(tabs->selectedIndex(), 0u);
         }},
        {"a view removed during its own touch",
         [&] {
             auto view = std::make_shared<UIView>(CGRectMake(0, 0, 100, 100));
             window->addSubview(view);
             window->touchBegan({10, 10});
             view->removeFromSuperview();
             // The view is gone from the tree and this handle is released, so the later move and
             // end must cope without it.
             view.reset();
             window->touchMoved({20, 20});
             window->touchEnded({20, 20});
         }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.run();
    }
}

}  // namespace
