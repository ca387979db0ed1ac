/*
 * Checks that animations set the model value at once while the layer's presentation copy moves
 * toward it as the main run loop is advanced. Completions are called only once the time has run
 * out. The cases cover a linear frame and alpha change, a delay, keyframes, the begin and commit
 * calls, disabled actions, a colour blend, and an implicit layer animation inside a transaction.
 */
#include <gtest/gtest.h>

#include "UIKitTestSupport.h"
#include "uikit/graphics/UIColor.h"

namespace {

class Animation : public WindowTest {};

TEST_F(Animation, ModelAtOnceScreenInBetweenCompletionAtTheEnd) {
    auto view = std::make_shared<UIView>(CGRectMake(0, 0, 100, 100));
    window->addSubview(view);
    std::vector<bool> finished;
    UIView::animateWithDuration(1, 0, UIViewAnimationOptionCurveLinear, [&] {
        view->setFrame(CGRectMake(200, 0, 100, 100));
        view->setAlpha(0);
    }, [&](bool done) { finished.push_back(done); });
    // Layout and hit-testing see the end state straight away.
    EXPECT_EQ(view->frame().origin.x, 200);
    // The point lies in the new frame, yet the window answers, because the model alpha is already
    // 0.
    EXPECT_EQ(window->hitTest({250, 50}, nullptr), window);  // alpha 0 already
    RunLoop::main().advance(0.5);
    auto shown = view->layer()->presentation();
    // position is the centre, 50 at the start and 250 at the end, so half a second of a one-second
    // linear run gives 150, and opacity going from 1 to 0 gives 0.5.
    EXPECT_DOUBLE_EQ(shown.position.x, 150);
    EXPECT_DOUBLE_EQ(shown.opacity, 0.5);
    EXPECT_TRUE(finished.empty());
    // 0.5 plus 0.6 passes the one-second end, so the completion runs once, with true.
    RunLoop::main().advance(0.6);
    EXPECT_EQ(finished, std::vector<bool>{true});
    EXPECT_FALSE(view->layer()->hasRunningAnimations());
    EXPECT_DOUBLE_EQ(view->layer()->presentation().position.x, 250);
}

TEST_F(Animation, DelaysKeyframesAndDisabledActions) {
    auto view = std::make_shared<UIView>(CGRectMake(0, 0, 10, 10));
    window->addSubview(view);
    // Times count from the start of each case. With a delay of 1, 0.5 still shows the old 5 and
    // 1.5 is halfway, 55.
    struct Case {
        const char* name;
        std::function<void()> animate;
        std::vector<std::pair<double, double>> shownX;  // (time since start, presented centre x)
    } cases[] = {
        {"delay holds the old value",
         [&] { UIView::animateWithDuration(1, 1, UIViewAnimationOptionCurveLinear, [&] { view->setCenter({105, 5}); }); },
         {{0.5, 5}, {1.5, 55}, {2.5, 105}}},
        {"keyframes run one after the other",
         [&] {
             // Each keyframe gets half of the 2 seconds: 5 to 105 over 0 to 1 s, then 105 to 205
             // over 1 to 2 s, so 0.5 shows 55 and 1.5 shows 155.
             UIView::animateKeyframesWithDuration(2, 0, 0, [&] {
                 UIView::addKeyframeWithRelativeStartTime(0, 0.5, [&] { view->setCenter({105, 5}); });
                 UIView::addKeyframeWithRelativeStartTime(0.5, 0.5, [&] { view->setCenter({205, 5}); });
             });
         },
         {{0.5, 55}, {1.0, 105}, {1.5, 155}, {2.5, 205}}},
        {"begin and commit with the duration set first",
         [&] {
             UIView::beginAnimations();
             UIView::setAnimationDuration(2);
             UIView::setAnimationCurve(UIViewAnimationCurve::Linear);
             view->setCenter({105, 5});
             UIView::commitAnimations();
         },
         {{1.0, 55}, {2.5, 105}}},
        {"no animation without a block", [&] { view->setCenter({105, 5}); }, {{0.1, 105}}},
        {"disabled actions",
         [&] {
             // With actions disabled, the change made inside the animation block lands at once, so
             // 0.5 already shows 105.
             CATransaction::begin();
             CATransaction::setDisableActions(true);
             UIView::animateWithDuration(1, [&] { view->setCenter({105, 5}); });
             CATransaction::commit();
         },
         {{0.5, 105}}},
    };
    for (auto& c : cases) {
        // Every case starts from centre x 5, with no animation left running.
        UIView::performWithoutAnimation([&] { view->setCenter({5, 5}); });
        double start = RunLoop::main().now();
        c.animate();
        for (auto [at, x] : c.shownX) {
            // Advancing by the gap to start + at makes each time absolute rather than added to the
            // previous step.
            RunLoop::main().advance(start + at - RunLoop::main().now());
            EXPECT_NEAR(view->layer()->presentation().position.x, x, 1e-6) << c.name << " at " << at;
        }
        // Three seconds outlasts the longest case (a delay of 1 plus 1, or keyframes over 2), so
        // nothing carries into the next case.
        RunLoop::main().advance(3);
    }
}

TEST_F(Animation, BackgroundColoursBlend) {
    auto view = std::make_shared<UIView>(CGRectMake(0, 0, 10, 10));
    view->setBackgroundColor(UIColor::blackColor());
    UIView::animateWithDuration(1, 0, UIViewAnimationOptionCurveLinear, [&] { view->setBackgroundColor(UIColor::whiteColor()); });
    RunLoop::main().advance(0.5);
    auto shown = view->layer()->presentation().backgroundColor;
    ASSERT_TRUE(shown);
    // From black to white on a linear curve, each component is 0.5 halfway, while the model
    // already holds white.
    EXPECT_NEAR(shown->red(), 0.5, 1e-6);
    EXPECT_TRUE(view->backgroundColor()->isEqual(*UIColor::whiteColor()));
}

TEST_F(Animation, FreeStandingLayersAnimateImplicitlyAndTransactionsComplete) {
    // A bare layer with no view animates its opacity change implicitly over the transaction's 0.5
    // s, and the completion block waits until that animation ends.
    auto line = CALayer::layer();
    window->layer()->addSublayer(line);
    bool done = false;
    CATransaction::begin();
    CATransaction::setAnimationDuration(0.5);
    CATransaction::setCompletionBlock([&] { done = true; });
    line->setOpacity(0);
    CATransaction::commit();
    RunLoop::main().advance(0.25);
    EXPECT_GT(line->presentation().opacity, 0);
    EXPECT_FALSE(done);
    RunLoop::main().advance(0.3);
    EXPECT_TRUE(done);
    EXPECT_EQ(line->presentation().opacity, 0);
}

}  // namespace
