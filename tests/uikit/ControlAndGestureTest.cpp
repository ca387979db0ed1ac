/*
 * Checks how touches given to the window become control events, control states and
 * gesture-recogniser states. Each fixture appends to log, from control targets or from recogniser
 * actions that record name:state, and each test compares log with the order it expects. Advancing
 * the main run loop between gestures keeps taps from joining into a double tap and lets timed
 * recognisers decide. Two-finger cases use fingerDown, fingersMoved and fingerUp with finger ids,
 * and check the pinch scale, the pan's translation by the fingers' middle, and what each view
 * hears.
 */
#include <gtest/gtest.h>

#include "UIKitTestSupport.h"
#include "uikit/UIButton.h"
#include "uikit/UILongPressGestureRecognizer.h"
#include "uikit/UIPageControl.h"
#include "uikit/UISwitch.h"
#include "uikit/UIPanGestureRecognizer.h"
#include "uikit/UIPinchGestureRecognizer.h"
#include "uikit/UISwipeGestureRecognizer.h"
#include "uikit/UITapGestureRecognizer.h"

namespace {

class Controls : public WindowTest {
public:
    // Adds a 100 by 40 button at (100, 100) with one logging target per touch event, so log lists
    // the events in the order the button sends them.
    std::shared_ptr<UIButton> addButton() {
        auto button = std::make_shared<UIButton>(CGRectMake(100, 100, 100, 40));
        window->addSubview(button);
        const std::pair<UIControlEvents, const char*> names[] = {
            {UIControlEventTouchDown, "down"},         {UIControlEventTouchDownRepeat, "repeat"},
            {UIControlEventTouchUpInside, "up-in"},    {UIControlEventTouchUpOutside, "up-out"},
            {UIControlEventTouchDragExit, "exit"},     {UIControlEventTouchDragEnter, "enter"},
            {UIControlEventTouchCancel, "cancel"},
        };
        for (auto& [event, name] : names)
            button->addTarget(this, [this, name = std::string(name)](UIControl&) { log.push_back(name); }, event);
        return button;
    }
};

TEST_F(Controls, TouchEventsFollowTheFinger) {
    // The button spans y 100 to 140. A release at y 180 still counts as inside; at 400 it is
    // outside, and an exit comes first. A second tap soon after the first gets a repeat.
    struct Case {
        const char* name;
        std::function<void(Controls&)> gesture;
        std::vector<std::string> expected;
    } cases[] = {
        {"tap", [](Controls& t) { t.tap({150, 120}); }, {"down", "up-in"}},
        {"slight stray stays inside", [](Controls& t) { t.drag({150, 120}, {150, 180}); }, {"down", "up-in"}},
        {"drag far out", [](Controls& t) { t.drag({150, 120}, {150, 400}, 1); }, {"down", "exit", "up-out"}},
        {"double tap", [](Controls& t) { t.tap({150, 120}); t.tap({150, 120}); }, {"down", "up-in", "down", "repeat", "up-in"}},
        {"cancelled", [](Controls& t) { t.window->touchBegan({150, 120}); t.window->touchCancelled(); }, {"down", "cancel"}},
    };
    for (auto& c : cases) {
        auto button = addButton();
        // The log is cleared after the button is added, so only the gesture's events are compared.
        log.clear();
        c.gesture(*this);
        EXPECT_EQ(log, c.expected) << c.name;
        // No case leaves the button highlighted, not even a cancel or a release outside.
        EXPECT_FALSE(button->isHighlighted()) << c.name;
        button->removeFromSuperview();
        RunLoop::main().advance(1);  // no double tap across cases
    }
}

TEST_F(Controls, HighlightWhileDownAndRemovingTargets) {
    auto button = addButton();
    window->touchBegan({150, 120});
    EXPECT_TRUE(button->isHighlighted());
    EXPECT_EQ(button->state(), UIControlStateHighlighted);
    window->touchEnded({150, 120});
    // Removing this target for all events stops every logging target the fixture added.
    button->removeTarget(this, UIControlEventAllEvents);
    log.clear();
    // The pause keeps the next tap from counting as a repeat.
    RunLoop::main().advance(1);
    tap({150, 120});
    EXPECT_TRUE(log.empty());
}

TEST_F(Controls, ButtonShowsTheNormalStateUnlessAStateHasItsOwn) {
    auto button = UIButton::buttonWithType(UIButtonType::Custom);
    button->setTitle("买");
    button->setTitle("已选", UIControlStateSelected);
    EXPECT_EQ(button->currentTitle(), "买");
    button->setHighlighted(true);
    EXPECT_EQ(button->currentTitle(), "买");
    button->setSelected(true);
    EXPECT_EQ(button->currentTitle(), "已选");  // selected and highlighted falls back to selected
    EXPECT_EQ(button->titleLabel()->text(), "已选");
}

TEST_F(Controls, SwitchFlipsAndPageControlStepsTowardTheTap) {
    auto toggle = std::make_shared<UISwitch>(CGRectMake(20, 100, 10, 10));
    EXPECT_EQ(toggle->frame().size, CGSizeMake(51, 31));  // its own size whatever the frame says
    auto dots = std::make_shared<UIPageControl>(CGRectMake(0, 200, 375, 37));
    dots->setNumberOfPages(3);
    window->addSubview(toggle);
    window->addSubview(dots);
    toggle->addTarget(this, [this](UIControl& c) { log.push_back(static_cast<UISwitch&>(c).isOn() ? "on" : "off"); },
                      UIControlEventValueChanged);
    dots->addTarget(this, [this](UIControl& c) { log.push_back(std::to_string(static_cast<UIPageControl&>(c).currentPage())); },
                    UIControlEventValueChanged);
    // The switch sits at (20, 100) with its fixed 51 by 31 size, so (40, 115) is inside it; two
    // taps turn it on and then off.
    tap({40, 115});
    RunLoop::main().advance(1);
    tap({40, 115});
    RunLoop::main().advance(1);
    // A tap right of the dots' middle steps one page up, from 0 to 1 to 2. The third tap sends no
    // change on the last page, and a tap at x 20 steps down to 1.
    tap({300, 218});
    RunLoop::main().advance(1);
    tap({300, 218});
    RunLoop::main().advance(1);
    tap({300, 218});  // already on the last page
    RunLoop::main().advance(1);
    tap({20, 218});
    EXPECT_EQ(log, (std::vector<std::string>{"on", "off", "1", "2", "1"}));
    // Pages are kept in range: 99 becomes the last page, 2, and a negative count leaves page 0.
    dots->setCurrentPage(99);
    EXPECT_EQ(dots->currentPage(), 2);
    dots->setNumberOfPages(-1);
    EXPECT_EQ(dots->currentPage(), 0);
}

// Dots past the edges are not drawn, so many pages cost no more to draw than a few.
TEST_F(Controls, PageDotsDrawnAreTheOnesInViewHoweverManyPages) {
    // A diameter of 12 plus a gap of 7 gives 19 points per dot.
    auto dots = std::make_shared<UIPageControl>(CGRectMake(0, 200, 375, 30));
    dots->setDotDiameter(12);
    dots->setDotGap(7);
    window->addSubview(dots);
    const CGRect view = dots->bounds();
    for (long pages : {3L, 20L, 25L, 1000L, 100000L}) {
        SCOPED_TRACE(pages);
        dots->setNumberOfPages(pages);
        // The middle page is current, so for many pages the visible range must sit around it, away
        // from page 0.
        dots->setCurrentPage(pages / 2);
        // The range is half open: first is shown, and end is the first page not shown.
        auto [first, end] = dots->pagesWithDotsIn(view);
        // Exactly the dots that show: the ones just outside the range lie past the edges.
        ASSERT_LT(first, end);
        EXPECT_TRUE(CGRectIntersectsRect(dots->rectForDot(first), view));
        EXPECT_TRUE(CGRectIntersectsRect(dots->rectForDot(end - 1), view));
        if (first > 0) {
            EXPECT_FALSE(CGRectIntersectsRect(dots->rectForDot(first - 1), view));
        }
        if (end < pages) {
            EXPECT_FALSE(CGRectIntersectsRect(dots->rectForDot(end), view));
        }
        // 19 points a dot: no more than fit in 375.
        EXPECT_LE(end - first, 21);
        // Twenty dots with nineteen gaps span 240 + 133 = 373 points, within 375, so up to 20
        // pages all show.
        if (pages <= 20) {
            EXPECT_EQ(end - first, pages);
        }
        EXPECT_TRUE(first <= dots->currentPage() && dots->currentPage() < end);
    }
    // A zero-width rect, or zero pages, gives the empty range (0, 0).
    EXPECT_EQ(dots->pagesWithDotsIn(CGRectMake(0, 0, 0, 30)), std::make_pair(0L, 0L));
    dots->setNumberOfPages(0);
    EXPECT_EQ(dots->pagesWithDotsIn(view), std::make_pair(0L, 0L));
}

class Gestures : public WindowTest {
public:
    void SetUp() override {
        WindowTest::SetUp();
        // The target is full width and covers y 100 to 400 of the window, so the gesture points
        // below land on it.
        target = std::make_shared<UIView>(CGRectMake(0, 100, 375, 300));
        window->addSubview(target);
    }
    template <class T>
    std::shared_ptr<T> add(const std::string& name) {
        auto gr = std::make_shared<T>([this, name](UIGestureRecognizer& g) {
            // The table is indexed by the state's integer value, so its order must follow
            // UIGestureRecognizerState.
            static const char* states[] = {"possible", "began", "changed", "ended", "cancelled", "failed"};
            log.push_back(name + ":" + states[static_cast<int>(g.state())]);
        });
        target->addGestureRecognizer(gr);
        return gr;
    }
    std::shared_ptr<UIView> target;
};

TEST_F(Gestures, TapLongPressPanAndSwipe) {
    // A tap that moves 40 points is no tap. A long press begins while the finger is still down,
    // after more than 0.4 s and by 0.6 s. The left-only swipe ignores the rightward drag.
    struct Case {
        const char* name;
        std::function<void(Gestures&)> setup;
        std::function<void(Gestures&)> gesture;
        std::vector<std::string> expected;
    } cases[] = {
        {"tap", [](Gestures& t) { t.add<UITapGestureRecognizer>("tap"); }, [](Gestures& t) { t.tap({50, 150}); },
         {"tap:ended"}},
        {"tap that moves is no tap", [](Gestures& t) { t.add<UITapGestureRecognizer>("tap"); },
         [](Gestures& t) { t.drag({50, 150}, {90, 150}); }, {}},
        {"long press on the clock",
         [](Gestures& t) { t.add<UILongPressGestureRecognizer>("press"); },
         [](Gestures& t) {
             t.window->touchBegan({50, 150});
             RunLoop::main().advance(0.4);
             t.log.push_back("0.4s");
             RunLoop::main().advance(0.2);
             t.window->touchEnded({50, 150});
         },
         {"0.4s", "press:began", "press:ended"}},
        {"short press is no long press", [](Gestures& t) { t.add<UILongPressGestureRecognizer>("press"); },
         [](Gestures& t) { t.tap({50, 150}); RunLoop::main().advance(1); }, {}},
        {"pan", [](Gestures& t) { t.add<UIPanGestureRecognizer>("pan"); },
         [](Gestures& t) { t.drag({50, 150}, {150, 150}, 2); }, {"pan:began", "pan:changed", "pan:ended"}},
        {"swipe left only",
         [](Gestures& t) { t.add<UISwipeGestureRecognizer>("swipe")->setDirection(UISwipeGestureRecognizerDirectionLeft); },
         [](Gestures& t) {
             t.drag({200, 150}, {100, 150});
             t.drag({100, 150}, {200, 150});
         },
         {"swipe:ended"}},
    };
    for (auto& c : cases) {
        // The list is copied first, since removing recognisers changes the one being walked.
        for (auto& g : std::vector(target->gestureRecognizers())) target->removeGestureRecognizer(g.get());
        log.clear();
        c.setup(*this);
        c.gesture(*this);
        // Lets timed recognisers finish before the log is compared.
        RunLoop::main().advance(1);
        EXPECT_EQ(log, c.expected) << c.name;
    }
}

TEST_F(Gestures, SingleTapWaitsForTheDoubleTapToFail) {
    auto single = add<UITapGestureRecognizer>("single");
    auto twice = add<UITapGestureRecognizer>("double");
    twice->setNumberOfTapsRequired(2);
    // The single tap must wait until the double tap fails, so nothing is logged right after the
    // first tap.
    single->requireGestureRecognizerToFail(twice);
    tap({50, 150});
    EXPECT_TRUE(log.empty());
    // By 0.5 s the double tap has given up, and the single tap ends.
    RunLoop::main().advance(0.5);
    EXPECT_EQ(log, std::vector<std::string>{"single:ended"});
    log.clear();
    tap({50, 150});
    RunLoop::main().advance(0.1);
    // A second tap 0.1 s later completes the double tap, and the single tap logs nothing.
    tap({50, 150});
    RunLoop::main().advance(1);
    EXPECT_EQ(log, std::vector<std::string>{"double:ended"});
}

TEST_F(Gestures, RecognisedGestureCancelsTheViewsTouchesButNotAControlsTap) {
    // The button sits at (10, 10) in the target, so window point (50, 130) lands on it.
    auto button = std::make_shared<UIButton>(CGRectMake(10, 10, 100, 40));
    target->addSubview(button);
    button->addTarget(nullptr, [this](UIControl&) { log.push_back("button"); }, UIControlEventTouchUpInside);
    button->addTarget(nullptr, [this](UIControl&) { log.push_back("button-cancel"); }, UIControlEventTouchCancel);
    add<UITapGestureRecognizer>("tap");
    add<UIPanGestureRecognizer>("pan");
    tap({50, 130});
    // The button takes the tap, and the tap recogniser logs nothing.
    EXPECT_EQ(log, std::vector<std::string>{"button"});
    log.clear();
    RunLoop::main().advance(1);
    drag({50, 130}, {250, 130}, 2);
    // Once the drag is a pan, the button's touch is cancelled before the pan begins.
    EXPECT_EQ(log, (std::vector<std::string>{"button-cancel", "pan:began", "pan:changed", "pan:ended"}));
}

// Two fingers: the first down starts the sequence, the second joins it.
class TwoFingers : public Gestures {
public:
    // Both fingers down, moved together in steps to their last places, lifted.
    void twoFingers(CGPoint a0, CGPoint b0, CGPoint a1, CGPoint b1, int steps = 5) {
        window->fingerDown(0, a0);
        window->fingerDown(1, b0);
        // Each step waits 0.02 s and puts both fingers at fraction i / steps of the way.
        for (int i = 1; i <= steps; ++i) {
            RunLoop::main().advance(0.02);
            double t = double(i) / steps;
            window->fingersMoved({{0, {a0.x + (a1.x - a0.x) * t, a0.y + (a1.y - a0.y) * t}},
                                  {1, {b0.x + (b1.x - b0.x) * t, b0.y + (b1.y - b0.y) * t}}});
        }
        window->fingerUp(0, a1);
        window->fingerUp(1, b1);
    }
};

TEST_F(TwoFingers, APinchReportsTheSpreadAndWinsOverTapsAndThePan) {
    auto pinch = add<UIPinchGestureRecognizer>("pinch");
    add<UITapGestureRecognizer>("tap");
    auto pan = add<UIPanGestureRecognizer>("pan");
    std::vector<CGFloat> scales;
    CGPoint middle;
    pinch->addTarget(this, [&](UIGestureRecognizer& g) {
        scales.push_back(static_cast<UIPinchGestureRecognizer&>(g).scale());
        if (g.state() == UIGestureRecognizerState::Changed) middle = g.locationInView(target.get());
    });
    // Spread from 100 to 300 points apart about (187.5, 250).
    twoFingers({137.5, 250}, {237.5, 250}, {37.5, 250}, {337.5, 250});
    RunLoop::main().advance(1);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "pinch:began");
    EXPECT_EQ(log.back(), "pinch:ended");
    // Two fingers that spread apart are not a tap.
    EXPECT_EQ(std::count(log.begin(), log.end(), "tap:ended"), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "pan:began"), 0) << "the fingers' middle stood still";
    ASSERT_GE(scales.size(), 2u);
    // The pinch began once the fingers had spread by a few points (here at the first step,
    // 140 apart); its scale counts from where they came down.
    EXPECT_NEAR(scales.front(), 1.4, 1e-9);
    EXPECT_NEAR(scales.back(), 3, 1e-9);
    // The middle, (187.5, 250) in the window, is at y 150 in the target, which starts at y 100.
    EXPECT_NEAR(middle.x, 187.5, 1e-9);
    EXPECT_NEAR(middle.y, 150, 1e-9);
    EXPECT_EQ(pinch->state(), UIGestureRecognizerState::Possible) << "reset for the next touches";
    (void)pan;
}

TEST_F(TwoFingers, TwoFingersDraggingTogetherPanByTheirMiddleAndOneFingerNeverPinches) {
    auto pinch = add<UIPinchGestureRecognizer>("pinch");
    auto pan = add<UIPanGestureRecognizer>("pan");
    CGPoint moved;
    pan->addTarget(this, [&](UIGestureRecognizer& g) { moved = static_cast<UIPanGestureRecognizer&>(g).translationInView(nullptr); });
    // Both fingers move 60 points down while staying 100 apart, so there is a pan of (0, 60) and
    // no pinch.
    twoFingers({100, 200}, {200, 200}, {100, 260}, {200, 260});
    RunLoop::main().advance(1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "pinch:began"), 0);
    EXPECT_EQ(log.back(), "pan:ended");
    EXPECT_NEAR(moved.y, 60, 1e-9);
    EXPECT_NEAR(moved.x, 0, 1e-9);

    // A finger that comes down during a drag moves nothing by itself; from then on the
    // pan follows the fingers' middle.
    log.clear();
    window->fingerDown(0, {100, 200});
    window->fingerMoved(0, {100, 230});
    // The middle jumps to (200, 230) as the second finger lands, but the translation stays at 30.
    window->fingerDown(1, {300, 230});
    EXPECT_NEAR(moved.y, 30, 1e-9);
    window->fingerMoved(0, {100, 240});
    // Finger 0 moves 10 down and the middle moves 5, so the translation grows to 35.
    EXPECT_NEAR(moved.y, 35, 1e-9);
    EXPECT_NEAR(moved.x, 0, 1e-9);
    window->fingerUp(1, {300, 230});
    // After finger 1 lifts, finger 0 alone is followed from 240, so 10 more gives 45.
    window->fingerMoved(0, {100, 250});
    EXPECT_NEAR(moved.y, 45, 1e-9) << "nor one that lifts";
    EXPECT_NEAR(moved.x, 0, 1e-9);
    window->fingerUp(0, {100, 250});

    log.clear();
    drag({50, 150}, {250, 150});
    RunLoop::main().advance(1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "pinch:began"), 0);
    EXPECT_EQ(pinch->state(), UIGestureRecognizerState::Possible);
}

TEST_F(TwoFingers, EachViewHearsOfItsOwnFingersAndAllOfThemEndTogether) {
    // Each view notes the phase, its own touch count and the event's touch count.
    struct Touches : UIView {
        using UIView::UIView;
        void touchesBegan(const UITouchSet& t, UIEvent* e) override { note("began", t, e); }
        void touchesEnded(const UITouchSet& t, UIEvent* e) override { note("ended", t, e); }
        void touchesCancelled(const UITouchSet& t, UIEvent* e) override { note("cancelled", t, e); }
        void note(const char* what, const UITouchSet& t, UIEvent* e) {
            heard.push_back(std::string(what) + " " + std::to_string(t.size()) + "/" + std::to_string(e ? e->allTouches().size() : 0));
        }
        std::vector<std::string> heard;
    };
    auto left = std::make_shared<Touches>(CGRectMake(0, 0, 150, 300));
    auto right = std::make_shared<Touches>(CGRectMake(200, 0, 150, 300));
    target->addSubview(left);
    target->addSubview(right);
    // Finger 7 lands in left and finger 9 in right, so right's began sees both touches in the
    // event.
    window->fingerDown(7, {50, 150});
    window->fingerDown(9, {250, 150});
    EXPECT_EQ(window->touchCount(), 2u);
    // Lifting 7 ends it in left while the event still holds both touches; the cancel then ends 9
    // in right alone.
    window->fingerUp(7, {50, 150});
    window->touchCancelled();
    EXPECT_FALSE(window->isTouchDown());
    EXPECT_EQ(left->heard, (std::vector<std::string>{"began 1/1", "ended 1/2"}));
    EXPECT_EQ(right->heard, (std::vector<std::string>{"began 1/2", "cancelled 1/1"}));
}

}  // namespace
