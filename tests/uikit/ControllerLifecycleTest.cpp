/*
 * Checks the order in which view-controller lifecycle calls arrive in several cases: when a window
 * root is set, when a navigation controller pushes and pops, when the tab selection changes, and
 * when a board is presented and dismissed. Each Board appends "<name>.<call>" to the fixture's
 * shared log. Each test compares that log with an expected sequence and clears it between phases,
 * so only the calls of the step under test count. WindowTest puts the main run loop on a manual
 * clock, so an animated transition finishes only when a test advances that loop.
 */
#include <gtest/gtest.h>

#include "UIKitTestSupport.h"
#include "uikit/UINavigationController.h"
#include "uikit/UINavigationItem.h"
#include "uikit/UITabBarController.h"
#include "uikit/UITabBarItem.h"

namespace {

// A board that writes each lifecycle call to a shared log as "<name>.<call>".
class Board : public UIViewController {
public:
    // The title is set to the name so that title checks, such as the Refuser delegate below, can
    // tell boards apart.
    Board(std::string name, std::vector<std::string>* log) : name_(std::move(name)), log_(log) { setTitle(name_); }
    void viewDidLoad() override { note("load"); }
    void viewWillAppear(bool) override { note("willAppear"); }
    void viewDidAppear(bool) override { note("didAppear"); }
    void viewWillDisappear(bool) override { note("willDisappear"); }
    void viewDidDisappear(bool) override { note("didDisappear"); }

private:
    // log_ is not owned; it points at the fixture's log, which outlives every board made through
    // board().
    void note(const char* what) { log_->push_back(name_ + "." + what); }
    std::string name_;
    std::vector<std::string>* log_;
};

using Log = std::vector<std::string>;

class Lifecycle : public WindowTest {
protected:
    // Every board shares the fixture's log, so the calls from several boards land interleaved in
    // one sequence.
    std::shared_ptr<Board> board(const char* name) { return std::make_shared<Board>(name, &log); }
    // Clearing the log after the window takes the controller drops the root's load and appear
    // calls, so expectations start at the step under test.
    std::shared_ptr<UINavigationController> showNavigation(const std::shared_ptr<UIViewController>& root) {
        auto nav = UINavigationController::initWithRootViewController(root);
        window->setRootViewController(nav);
        log.clear();
        return nav;
    }
};

TEST_F(Lifecycle, WindowRootLoadsOnceAndAppears) {
    auto a = board("A");
    window->setRootViewController(a);
    EXPECT_EQ(log, (Log{"A.load", "A.willAppear", "A.didAppear"}));
    // Asking for the view a second time must not load it again, so the log stays at its three
    // entries.
    a->view();
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(Lifecycle, PushAndPopInThePlatformsOrder) {
    // Both passes expect the same final log; animation only delays the two did-calls.
    for (bool animated : {false, true}) {
        auto a = board("A");
        auto nav = showNavigation(a);
        auto b = board("B");
        nav->pushViewController(b, animated);
        // The will-calls fire at once and the did-calls wait for the slide. The test expects it
        // still running 0.2 seconds of clock in and finished 0.4 seconds in.
        if (animated) {
            EXPECT_EQ(log, (Log{"B.load", "A.willDisappear", "B.willAppear"}));
            RunLoop::main().advance(0.2);
            EXPECT_EQ(log.size(), 3u) << "the slide is still running";
            RunLoop::main().advance(0.2);
        }
        EXPECT_EQ(log, (Log{"B.load", "A.willDisappear", "B.willAppear", "A.didDisappear", "B.didAppear"}));
        EXPECT_EQ(b->navigationController(), nav);
        log.clear();
        // The pop returns the popped board at once. Advancing the clock by 1 lets the animated
        // case finish before the log is read.
        EXPECT_EQ(nav->popViewControllerAnimated(animated), b);
        RunLoop::main().advance(1);
        EXPECT_EQ(log, (Log{"B.willDisappear", "A.willAppear", "B.didDisappear", "A.didAppear"}));
        // Once popped, b is detached both as a child controller and as a view.
        EXPECT_EQ(b->parentViewController(), nullptr);
        EXPECT_FALSE(b->view()->superview());
    }
}

// B sits hidden under C, so only C gets disappear calls, although popToRoot returns both B and C
// in stack order.
TEST_F(Lifecycle, PopToRootSkipsTheHiddenMiddleAndEmptyStacksAreSafe) {
    auto a = board("A");
    auto nav = showNavigation(a);
    auto b = board("B"), c = board("C");
    nav->pushViewController(b, false);
    nav->pushViewController(c, false);
    log.clear();
    auto popped = nav->popToRootViewControllerAnimated(false);
    EXPECT_EQ(popped, (std::vector<std::shared_ptr<UIViewController>>{b, c}));
    EXPECT_EQ(log, (Log{"C.willDisappear", "A.willAppear", "C.didDisappear", "A.didAppear"}));
    log.clear();
    // With only the root left, the pop returns null and logs nothing.
    EXPECT_EQ(nav->popViewControllerAnimated(true), nullptr);  // the root stays
    // b is no longer in the stack, so popToViewController returns an empty list.
    EXPECT_TRUE(nav->popToViewController(b.get(), true).empty());
    nav->pushViewController(a, true);  // already in the stack
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(nav->viewControllers().size(), 1u);
}

// The second push arrives while the first slide is running. The log shows B's did-calls completing
// before C's transition begins, so one transition ends before the next starts.
TEST_F(Lifecycle, ASecondPushFinishesTheFirstSlide) {
    auto a = board("A");
    auto nav = showNavigation(a);
    auto b = board("B"), c = board("C");
    nav->pushViewController(b, true);
    nav->pushViewController(c, true);
    RunLoop::main().advance(1);
    EXPECT_EQ(log, (Log{"B.load", "A.willDisappear", "B.willAppear", "A.didDisappear", "B.didAppear", "C.load",
                        "B.willDisappear", "C.willAppear", "B.didDisappear", "C.didAppear"}));
    EXPECT_EQ(nav->topViewController(), c);
}

TEST_F(Lifecycle, TabSwitchAndDelegateRefusal) {
    struct Refuser : UITabBarControllerDelegate {
        // Only the board titled "C" is refused.
        bool shouldSelectViewController(UITabBarController&, UIViewController& vc) override { return vc.title() != "C"; }
    };
    auto tabs = std::make_shared<UITabBarController>();
    auto a = board("A"), b = board("B"), c = board("C");
    tabs->setViewControllers({a, b, c});
    auto delegate = std::make_shared<Refuser>();
    tabs->setDelegate(delegate);
    window->setRootViewController(tabs);
    EXPECT_EQ(log, (Log{"A.load", "A.willAppear", "A.didAppear"}));
    log.clear();
    // Layout comes first so the tab item views have frames before a point in them is converted to
    // window coordinates.
    window->layoutIfNeeded();
    tap(tabs->tabBar()->viewForItemAtIndex(1)->convertPointToView({10, 10}, nullptr));
    EXPECT_EQ(log, (Log{"B.load", "A.willDisappear", "B.willAppear", "A.didDisappear", "B.didAppear"}));
    EXPECT_EQ(tabs->selectedIndex(), 1u);
    log.clear();
    // The refused tab produces no lifecycle calls, and the selection stays at 1.
    tap(tabs->tabBar()->viewForItemAtIndex(2)->convertPointToView({10, 10}, nullptr));
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(tabs->selectedIndex(), 1u);
}

TEST_F(Lifecycle, ModalPresentationAndDismissal) {
    auto a = board("A");
    window->setRootViewController(a);
    log.clear();
    auto m = board("M");
    bool presented = false;
    a->presentViewController(m, true, [&] { presented = true; });
    // As with a push, the will-calls come at once. Unlike a push, A's didDisappear follows M's
    // didAppear.
    EXPECT_EQ(log, (Log{"M.load", "A.willDisappear", "M.willAppear"}));
    RunLoop::main().advance(1);
    EXPECT_TRUE(presented);
    EXPECT_EQ(log, (Log{"M.load", "A.willDisappear", "M.willAppear", "M.didAppear", "A.didDisappear"}));
    EXPECT_EQ(m->presentingViewController(), a);
    // Once presented, M's view covers the window, so a touch at (100, 100) lands on it.
    EXPECT_EQ(window->hitTest({100, 100}, nullptr), m->view());

    log.clear();
    a->presentViewController(board("X"), false);  // already presenting: refused
    EXPECT_TRUE(log.empty());
    m->dismissViewController(false);
    // On dismissal, A appears fully before M's didDisappear arrives.
    EXPECT_EQ(log, (Log{"M.willDisappear", "A.willAppear", "A.didAppear", "M.didDisappear"}));
    EXPECT_EQ(a->presentedViewController(), nullptr);
    EXPECT_FALSE(m->view()->superview());
}

TEST_F(Lifecycle, BackButtonPopsUnlessTheControllerKeepsTheBoard) {
    struct Guarded : UINavigationController {
        bool allow = false;
        // allow starts false, so the first tap on the back button leaves both boards in the stack.
        bool navigationBarShouldPopItem(UINavigationBar&, UINavigationItem&) override { return allow; }
    };
    auto nav = std::make_shared<Guarded>();
    nav->setViewControllers({board("A"), board("B")});
    window->setRootViewController(nav);
    window->layoutIfNeeded();
    auto back = nav->navigationBar()->backButton();
    ASSERT_TRUE(back);
    // The point is taken once and reused for both taps; the test relies on the refused pop leaving
    // the back button in place.
    CGPoint p = back->convertPointToView({5, 5}, nullptr);
    tap(p);
    RunLoop::main().advance(1);
    EXPECT_EQ(nav->viewControllers().size(), 2u);
    nav->allow = true;
    tap(p);
    RunLoop::main().advance(1);
    EXPECT_EQ(nav->viewControllers().size(), 1u);
}

TEST_F(Lifecycle, HiddenBottomBarAndBarGeometry) {
    auto tabs = std::make_shared<UITabBarController>();
    auto nav = UINavigationController::initWithRootViewController(board("A"));
    tabs->setViewControllers({nav});
    window->setRootViewController(tabs);
    window->layoutIfNeeded();
    // The navigation bar sits 20 points down in the 375-wide window. The tab bar is 49 high at the
    // bottom of the 667-high window, so its y is 618.
    EXPECT_EQ(nav->navigationBar()->convertRectToView(nav->navigationBar()->bounds(), nullptr), CGRectMake(0, 20, 375, 44));
    EXPECT_EQ(tabs->tabBar()->frame(), CGRectMake(0, 667 - 49, 375, 49));
    auto b = board("B");
    // While b is on top, the tab bar is hidden; popping b shows it again.
    b->setHidesBottomBarWhenPushed(true);
    nav->pushViewController(b, false);
    EXPECT_TRUE(tabs->tabBar()->isHidden());
    nav->popViewControllerAnimated(false);
    EXPECT_FALSE(tabs->tabBar()->isHidden());
}

}  // namespace
