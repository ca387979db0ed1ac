#include <set>

#include "CollectionTestSupport.h"

namespace {

// 200 pictures of five heights in two columns of a 320 x 500 view.
std::vector<double> manyPictures() {
    std::vector<double> heights;
    for (int i = 0; i < 200; ++i) heights.push_back(100 + (i % 5) * 30);
    return heights;
}

TEST_F(WaterfallTest, OnlyItemsInViewGetViewsWhileScrolling) {
    makeWaterfall({320, 500}, 2, 8, manyPictures());
    waterfall->reloadData();
    expectShowsExactlyTheItemsInView();
    EXPECT_EQ(pictures->asked.size(), waterfall->visibleViews().size());
    auto firstCell = std::dynamic_pointer_cast<PictureCell>(waterfall->visibleViews().at(0));
    ASSERT_TRUE(firstCell);

    // A drag that rests before lifting: the first row leaves the viewport.
    ASSERT_TRUE(driver.drag({160, 450}, {160, 150}, 0.3, 10, 0.2));
    host.advance(1);
    EXPECT_NEAR(waterfall->contentOffset().y, 300, 1);
    expectShowsExactlyTheItemsInView();
    EXPECT_FALSE(waterfall->visibleViews().count(0));
    // Its view was reset, given a zero frame and pooled or handed to a later item.
    EXPECT_GE(firstCell->resets, 1);
    bool pooled = !firstCell->superview();
    bool reused = false;
    for (auto& [index, view] : waterfall->visibleViews())
        if (view == firstCell) reused = index > 0;
    EXPECT_TRUE(pooled || reused);
    if (pooled) {
        EXPECT_EQ(firstCell->frame(), CGRectZero);
    }

    // Flinging down the whole list and back: the views made stay those of about two screens.
    std::set<std::int64_t> seen;
    for (int i = 0; i < 12; ++i) {
        ASSERT_TRUE(driver.fling({160, 450}, {160, 100}));
        host.advance(0.5);
        expectShowsExactlyTheItemsInView();
        for (auto& entry : waterfall->visibleViews()) seen.insert(entry.first);
    }
    host.advance(5);
    EXPECT_EQ(waterfall->contentOffset().y, waterfall->maximumContentOffset().y);
    expectShowsExactlyTheItemsInView();
    EXPECT_TRUE(waterfall->visibleViews().count(199));
    EXPECT_GT(seen.size(), 80u);
    EXPECT_LT(pictures->made, 30);
    EXPECT_EQ(driver.findByText(pictureName(199))->superview()->superview().get(),
              waterfall->visibleViews().at(199).get());
}

TEST_F(WaterfallTest, AJumpFarAwayFindsTheItemsThereAgain) {
    makeWaterfall({320, 500}, 2, 8, manyPictures());
    waterfall->reloadData();
    // Every shown view leaves at once: the pass looks at the whole list again.
    waterfall->setContentOffset({0, 6000});
    expectShowsExactlyTheItemsInView();
    waterfall->setContentOffset({0, 0});
    expectShowsExactlyTheItemsInView();
    EXPECT_TRUE(waterfall->visibleViews().count(0));
}

TEST_F(WaterfallTest, ReloadAsksAgainForEveryItemInView) {
    makeWaterfall({320, 500}, 2, 8, manyPictures());
    waterfall->reloadData();
    waterfall->setContentOffset({0, 1000});
    auto shownBefore = waterfall->visibleViews();
    std::map<std::int64_t, int> resetsBefore;
    for (auto& [index, view] : shownBefore) resetsBefore[index] = std::static_pointer_cast<PictureCell>(view)->resets;
    pictures->asked.clear();
    waterfall->reloadData();
    std::vector<std::int64_t> expected;
    for (auto& entry : shownBefore) expected.push_back(entry.first);
    EXPECT_EQ(pictures->asked, expected);
    expectShowsExactlyTheItemsInView();
    // The same cells came back from the pool; each was reset once on the way.
    for (auto& [index, view] : shownBefore)
        EXPECT_EQ(std::static_pointer_cast<PictureCell>(view)->resets, resetsBefore[index] + 1) << index;
}

TEST_F(WaterfallTest, PoolHandsOutAnyViewOnce) {
    makeWaterfall({320, 500}, 2, 0, {});
    auto a = std::make_shared<UIView>(CGRectMake(1, 2, 3, 4));
    waterfall->addSubview(a);
    waterfall->enqueueReusableView(a);
    waterfall->enqueueReusableView(a);
    EXPECT_FALSE(a->superview());
    EXPECT_EQ(a->frame(), CGRectZero);
    EXPECT_EQ(waterfall->reusableViewCount(), 1u);
    EXPECT_EQ(waterfall->dequeueReusableView(), a);
    EXPECT_FALSE(waterfall->dequeueReusableView());
}

}  // namespace
