/*
 * Checks the rules of the view tree and its geometry. addSubview refuses cycles and moves views
 * between parents, and layer order follows subview order. Frame, bounds and centre follow negative
 * sizes and transforms, and point conversion accounts for bounds origins and transforms.
 * Autoresizing masks share out a parent's size change, layout runs on the next run-loop turn
 * parent first, and hit testing skips views that cannot take touches. Most tests build bare views;
 * the layout test and the hit tests need a visible window on the manual clock.
 */
#include <gtest/gtest.h>

#include "UIKitTestSupport.h"
#include "uikit/UIButton.h"

namespace {

// The tag lets viewWithTag find the view later.
std::shared_ptr<UIView> makeView(CGRect frame, long tag) {
    auto v = std::make_shared<UIView>(frame);
    v->setTag(tag);
    return v;
}

TEST(ViewHierarchy, RefusesCyclesAndKeepsOrder) {
    auto root = makeView(CGRectMake(0, 0, 100, 100), 1);
    auto child = makeView(CGRectMake(0, 0, 50, 50), 2);
    auto grandchild = makeView(CGRectMake(0, 0, 10, 10), 3);
    root->addSubview(child);
    child->addSubview(grandchild);

    // Each of these three adds would close a cycle and is ignored, so every parent stays as it
    // was.
    root->addSubview(root);           // itself
    grandchild->addSubview(root);     // an ancestor
    child->addSubview(child);
    EXPECT_EQ(root->superview(), nullptr);
    EXPECT_EQ(child->superview(), root);
    EXPECT_EQ(grandchild->superview(), child);

    auto sibling = makeView(CGRectMake(0, 0, 10, 10), 4);
    // Inserting at index 0 puts sibling behind child.
    root->insertSubview(sibling, 0);
    ASSERT_EQ(root->subviews().size(), 2u);
    EXPECT_EQ(root->subviews()[0], sibling);
    root->bringSubviewToFront(sibling.get());
    EXPECT_EQ(root->subviews().back(), sibling);
    // The layer tree follows the view order.
    EXPECT_EQ(root->layer()->sublayers().back(), sibling->layer());
    EXPECT_EQ(root->viewWithTag(3), grandchild);

    // Moving a view to another parent takes it out of the first.
    sibling->addSubview(grandchild);
    EXPECT_TRUE(child->subviews().empty());
    EXPECT_EQ(grandchild->superview(), sibling);
}

TEST(ViewGeometry, FrameBoundsCentreAndNegativeSizes) {
    auto v = std::make_shared<UIView>(CGRectMake(10, 20, 100, 50));
    EXPECT_EQ(v->center(), CGPointMake(60, 45));
    EXPECT_EQ(v->bounds(), CGRectMake(0, 0, 100, 50));
    // Origin (10, 10) with size (-20, -30) becomes origin (10 - 20, 10 - 30) = (-10, -20) and size
    // (20, 30).
    v->setFrame(CGRectMake(10, 10, -20, -30));  // a negative size flips the rectangle
    EXPECT_EQ(v->frame(), CGRectMake(-10, -20, 20, 30));
    // The scale works about the centre (0, -5). The 20 x 30 size doubles to 40 x 60, giving origin
    // (0 - 20, -5 - 30) = (-20, -35), while bounds keep the untransformed size.
    v->setTransform(CGAffineTransformMakeScale(2, 2));
    EXPECT_EQ(v->frame(), CGRectMake(-20, -35, 40, 60));
    EXPECT_EQ(v->bounds().size, CGSizeMake(20, 30));
}

TEST(ViewGeometry, ConvertsThroughTransformsAndOffsets) {
    auto root = std::make_shared<UIView>(CGRectMake(0, 0, 300, 300));
    auto a = std::make_shared<UIView>(CGRectMake(100, 100, 100, 100));
    auto b = std::make_shared<UIView>(CGRectMake(10, 10, 20, 20));
    root->addSubview(a);
    a->addSubview(b);
    // A bounds origin of x 5 shifts a's children left by 5, so b's corner lands at (100 + 10 - 5,
    // 100 + 10) = (105, 110) in root.
    a->setBounds(CGRectMake(5, 0, 100, 100));  // scrolled by 5
    EXPECT_EQ(b->convertPointToView({0, 0}, root.get()), CGPointMake(105, 110));
    EXPECT_EQ(root->convertPointToView({105, 110}, b.get()), CGPointMake(0, 0));
    a->setTransform(CGAffineTransformMakeScale(2, 2));
    CGPoint p = b->convertPointToView({0, 0}, nullptr);
    // (10 - 5 - 50, 10 - 50) from a's centre, doubled, around the centre (150, 150)
    EXPECT_EQ(p, CGPointMake(60, 70));
    // Converting back from the window inverts the same transform and offset.
    EXPECT_EQ(b->convertPointFromView(p, nullptr), CGPointMake(0, 0));
}

TEST(ViewLayout, AutoresizingSharesTheChange) {
    struct Case {
        UIViewAutoresizing mask;
        CGRect expected;
    } cases[] = {
        {UIViewAutoresizingNone, CGRectMake(10, 10, 80, 80)},
        {UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight, CGRectMake(10, 10, 180, 280)},
        {UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleTopMargin, CGRectMake(110, 210, 80, 80)},
        {UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleRightMargin, CGRectMake(60, 10, 80, 80)},
    };
    for (auto& c : cases) {
        auto parent = std::make_shared<UIView>(CGRectMake(0, 0, 100, 100));
        auto child = std::make_shared<UIView>(CGRectMake(10, 10, 80, 80));
        child->setAutoresizingMask(c.mask);
        parent->addSubview(child);
        // The parent grows by 100 in width and 200 in height. With no flexibility the child keeps
        // (10, 10, 80, 80). Flexible size gives 80 + 100 by 80 + 200. Flexible left and top
        // margins move the origin by the whole change, to (110, 210). Flexible left and right
        // margins share the 100 equally, so x becomes 10 + 50 = 60.
        parent->setFrame(CGRectMake(0, 0, 200, 300));
        EXPECT_EQ(child->frame(), c.expected) << "mask " << c.mask;
    }
}

TEST(ViewLayout, LayoutRunsOnTheNextTurnParentFirst) {
    // This test is not a WindowTest, so it puts the main loop on a manual clock itself.
    RunLoop::main().setClock(std::make_shared<ManualClock>());
    struct Logged : UIView {
        using UIView::UIView;
        std::vector<std::string>* log = nullptr;
        std::string name;
        void layoutSubviews() override { log->push_back(name); }
    };
    std::vector<std::string> log;
    auto window = std::make_shared<UIWindow>(CGRectMake(0, 0, 100, 100));
    window->makeKeyAndVisible();
    auto parent = std::make_shared<Logged>(CGRectMake(0, 0, 50, 50));
    auto child = std::make_shared<Logged>(CGRectMake(0, 0, 10, 10));
    parent->log = child->log = &log;
    parent->name = "parent";
    child->name = "child";
    parent->addSubview(child);
    window->addSubview(parent);
    // Adding views lays nothing out at once; layout waits for the loop.
    EXPECT_TRUE(log.empty());
    // advance(0) runs the pending turn without moving the clock.
    RunLoop::main().advance(0);
    EXPECT_EQ(log, (std::vector<std::string>{"parent", "child"}));
    log.clear();
    // Two requests in one turn give a single pass, and only for the child.
    child->setNeedsLayout();
    child->setNeedsLayout();
    RunLoop::main().advance(0);
    EXPECT_EQ(log, std::vector<std::string>{"child"});
}

class HitTest : public WindowTest {};

TEST_F(HitTest, SkipsViewsThatCannotTakeTouches) {
    struct Case {
        const char* name;
        std::function<void(UIView&)> change;
        bool hit;
    } cases[] = {
        {"plain", [](UIView&) {}, true},
        {"hidden", [](UIView& v) { v.setHidden(true); }, false},
        {"alpha 0", [](UIView& v) { v.setAlpha(0); }, false},
        {"no interaction", [](UIView& v) { v.setUserInteractionEnabled(false); }, false},
        {"disabled control", [](UIView& v) { static_cast<UIControl&>(v).setEnabled(false); }, false},
    };
    // under fills the window behind the button. Each case changes only the button, so a touch the
    // button refuses falls through to under.
    for (auto& c : cases) {
        auto under = std::make_shared<UIView>(CGRectMake(0, 0, 375, 667));
        auto button = std::make_shared<UIButton>(CGRectMake(100, 100, 80, 40));
        window->addSubview(under);
        window->addSubview(button);
        c.change(*button);
        auto hit = window->hitTest({120, 120}, nullptr);
        EXPECT_EQ(hit == button, c.hit) << c.name;
        EXPECT_EQ(hit == under, !c.hit) << c.name;
        // Both views are removed so the next case starts from an empty window.
        under->removeFromSuperview();
        button->removeFromSuperview();
    }
}

TEST_F(HitTest, PointsOutsideAParentMissItsChildrenAndFrontViewsWin) {
    auto parent = std::make_shared<UIView>(CGRectMake(0, 0, 100, 100));
    auto overhang = std::make_shared<UIView>(CGRectMake(80, 80, 100, 100));  // reaches outside, not clipped
    parent->addSubview(overhang);
    window->addSubview(parent);
    // (90, 90) lies inside both parent and overhang; the overhang is in front, so it wins.
    EXPECT_EQ(window->hitTest({90, 90}, nullptr), overhang);
    // (150, 150) is inside overhang's frame but outside its parent, so the search never reaches it
    // and the window itself is hit.
    EXPECT_EQ(window->hitTest({150, 150}, nullptr), window);  // outside the parent's bounds
    auto cover = std::make_shared<UIView>(CGRectMake(0, 0, 375, 200));
    window->addSubview(cover);
    // cover is added last, so it is frontmost and takes the point.
    EXPECT_EQ(window->hitTest({90, 90}, nullptr), cover);
}

}  // namespace
