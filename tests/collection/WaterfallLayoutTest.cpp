/*
 * Checks where the waterfall places its items and what it reports afterwards. Each LayoutCase
 * gives a view size, a portrait column count, a top margin, an optional header and item heights,
 * and the test reads back the rectangles, column width and content size once reloadData has run.
 * The tests after it cover the footer, the empty view, a missing data source, column counts that
 * follow the interface orientation, width changes, unusable heights, the frame shortcuts and the
 * index keys. Every test calls makeWaterfall before reloadData, and layout is read only after a
 * reload.
 */
#include "CollectionTestSupport.h"
#include "QXControls/Utils/QXCollectionBoard/QXCollectionKey.h"
#include "QXControls/Utils/QXCollectionBoard/UIView+QXCollectionView.h"

namespace {

// Rectangles are checked index by index, for as many as listed; ties for the shortest column go to
// the leftmost, as the three-column case shows: after three 106-high squares, item 3 lands in
// column 0.
struct LayoutCase {
    const char* name;
    CGSize size;
    std::int64_t columns;
    double margin;
    double headerHeight;  // 0: no header
    std::vector<double> heights;
    std::vector<CGRect> rects;
    // Expected as a whole number: 320 / 3 = 106.67 gives 106, and 321.9 / 4 = 80.475 gives 80.
    double colWidth;
    // The tallest column bottom, which already includes a trailing margin. In the first case,
    // column 0 ends at 120 + 30 + 10 = 160 and column 1 at 70 + 80 + 10 = 160.
    double contentHeight;
};

// Column bottoms are 32-bit floats: 0.1 + 10.1 + 0.1 lands on the float nearest 10.3, not
// on the double sum 10.299999999999999.
const LayoutCase kLayouts[] = {
    {"two columns, shortest first", {320, 500}, 2, 10, 0, {100, 50, 80, 30},
     {CGRectMake(0, 10, 160, 100), CGRectMake(160, 10, 160, 50), CGRectMake(160, 70, 160, 80), CGRectMake(0, 120, 160, 30)},
     160, 160},
    {"three columns leave the remainder empty", {320, 500}, 3, 0, 0, {0, 0, 0, 0},
     {CGRectMake(0, 0, 106, 106), CGRectMake(106, 0, 106, 106), CGRectMake(212, 0, 106, 106), CGRectMake(0, 106, 106, 106)},
     106, 212},
    {"header pushes the first row down", {320, 500}, 2, 10, 50, {40, 40, 40},
     {CGRectMake(0, 60, 160, 40), CGRectMake(160, 60, 160, 40), CGRectMake(0, 110, 160, 40)}, 160, 160},
    {"bottoms in 32-bit floats", {320, 500}, 2, 0.1, 0, {10.1, 20.2, 10.1, 0.3},
     {CGRectMake(0, 0.10000000149011612, 160, 10.1), CGRectMake(160, 0.10000000149011612, 160, 20.2),
      CGRectMake(0, 10.300000190734863, 160, 10.1), CGRectMake(160, 20.399999618530273, 160, 0.3)},
     160, 20.799999237060547},
    {"fractional width rounds the columns down", {321.9, 500}, 4, 0, 0, {10, 10, 10, 10, 5},
     {CGRectMake(0, 0, 80, 10), CGRectMake(80, 0, 80, 10), CGRectMake(160, 0, 80, 10), CGRectMake(240, 0, 80, 10),
      CGRectMake(0, 10, 80, 5)},
     80, 15},
};

// Adds a LayoutCase parameter to the fixture's host, waterfall and visibility check.
class WaterfallLayoutTest : public WaterfallTest, public ::testing::WithParamInterface<LayoutCase> {};

// Zero heights become squares of the column width (the second case), so its content height is 2 ×
// 106 = 212.
TEST_P(WaterfallLayoutTest, PlacesEachItemInTheShortestColumn) {
    const LayoutCase& c = GetParam();
    makeWaterfall(c.size, c.columns, c.margin, c.heights);
    std::shared_ptr<UIView> header;
    if (c.headerHeight > 0) {
        header = std::make_shared<UIView>(CGRectMake(5, 33, 300, c.headerHeight));
        waterfall->setHeaderView(header);
    }
    // With a header of 50 and a margin of 10, the first row starts at 50 + 10 = 60.
    waterfall->reloadData();
    EXPECT_EQ(waterfall->numCols(), c.columns);
    // Compared exactly, since the width is a whole number.
    EXPECT_EQ(waterfall->colWidth(), c.colWidth);
    for (std::size_t i = 0; i < c.rects.size(); ++i)
        EXPECT_EQ(waterfall->rectForViewAtIndex(static_cast<std::int64_t>(i)), c.rects[i]) << "item " << i;
    // The content width is the view's width, even where the columns leave a remainder (320 against
    // 3 × 106 = 318).
    EXPECT_EQ(waterfall->contentSize(), CGSizeMake(c.size.width, c.contentHeight));
    if (header) {
        // The header keeps its x and size and sits at the top of the content.
        EXPECT_EQ(header->frame(), CGRectMake(5, 0, 300, c.headerHeight));
        EXPECT_EQ(header->superview().get(), waterfall.get());
    }
    expectShowsExactlyTheItemsInView();
}

// Test names may hold only letters, digits and underscores, so spaces and commas in the case names
// become '_'.
INSTANTIATE_TEST_SUITE_P(Layouts, WaterfallLayoutTest, ::testing::ValuesIn(kLayouts),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             // isalnum takes an unsigned char value; the cast keeps bytes above
                             // 127 from being passed as negative numbers.
                             for (auto& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

// The same layout as the first case: the columns end at 160, so the footer starts there, and the
// content height is 160 + 44 + 10 = 214.
TEST_F(WaterfallTest, FooterSitsBelowTheTallestColumn) {
    makeWaterfall({320, 500}, 2, 10, {100, 50, 80, 30});
    auto footer = std::make_shared<UIView>(CGRectMake(0, 0, 320, 44));
    waterfall->setFooterView(footer);
    waterfall->reloadData();
    EXPECT_EQ(top(*footer), 160);
    EXPECT_EQ(waterfall->contentSize().height, 214);
}

// The empty view fills the view less a margin above and below: y 10, height 500 − 2 × 10 = 480.
// The footer follows at 10 + 480 + 10 = 500, and the content height is 500 + 44 + 10 = 554.
TEST_F(WaterfallTest, NothingToPlaceShowsTheEmptyView) {
    makeWaterfall({320, 500}, 2, 10, {});
    auto empty = std::make_shared<UILabel>();
    auto footer = std::make_shared<UIView>(CGRectMake(0, 0, 320, 44));
    empty->setText("暂无图片");
    waterfall->setEmptyView(empty);
    waterfall->setFooterView(footer);
    waterfall->reloadData();
    EXPECT_EQ(empty->frame(), CGRectMake(0, 10, 320, 480));
    EXPECT_EQ(empty->superview().get(), waterfall.get());
    EXPECT_EQ(top(*footer), 500);
    EXPECT_EQ(waterfall->contentSize().height, 554);
    // No item view was requested while there were no items.
    EXPECT_TRUE(pictures->asked.empty());

    // Items arrive: the empty view leaves.
    pictures->heights = {100};
    // The second reload, now with one item, takes the empty view off the waterfall.
    waterfall->reloadData();
    EXPECT_FALSE(empty->superview());
    EXPECT_EQ(waterfall->visibleViews().size(), 1u);
}

// Clearing the data source leaves the waterfall empty even though the heights still hold one item.
TEST_F(WaterfallTest, NoDataSourceIsAnEmptyList) {
    makeWaterfall({320, 500}, 2, 10, {100});
    auto empty = std::make_shared<UIView>();
    waterfall->setEmptyView(empty);
    waterfall->setCollectionViewDataSource({});
    waterfall->reloadData();
    EXPECT_EQ(empty->superview().get(), waterfall.get());
    EXPECT_TRUE(waterfall->visibleViews().empty());
}

// The fixture's destructor sets the orientation back to portrait, because the application object
// is shared between tests.
TEST_F(WaterfallTest, ColumnsFollowTheInterfaceOrientation) {
    makeWaterfall({320, 500}, 2, 0, {100, 100, 100});
    auto empty = std::make_shared<UIView>();
    waterfall->setEmptyView(empty);
    waterfall->reloadData();
    ASSERT_EQ(waterfall->visibleViews().size(), 3u);
    auto app = UIApplication::sharedApplication();

    // No landscape count: turning the interface shows the empty view though items exist.
    app->setStatusBarOrientation(UIInterfaceOrientationLandscapeLeft);
    // The checks below run only after the host has run its pending work.
    host.runPending();
    // The landscape count was never set, so it reads 0, and zero columns show the empty view.
    EXPECT_EQ(waterfall->numCols(), 0);
    EXPECT_TRUE(waterfall->visibleViews().empty());
    EXPECT_EQ(empty->superview().get(), waterfall.get());

    app->setStatusBarOrientation(UIInterfaceOrientationPortraitUpsideDown);
    host.runPending();
    // Upside down counts as portrait, so the two portrait columns return.
    EXPECT_EQ(waterfall->numCols(), 2);
    EXPECT_EQ(waterfall->visibleViews().size(), 3u);
    EXPECT_FALSE(empty->superview());

    // An orientation not yet determined counts as landscape.
    waterfall->setNumColsLandscape(3);
    app->setStatusBarOrientation(UIInterfaceOrientationUnknown);
    host.runPending();
    EXPECT_EQ(waterfall->numCols(), 3);
    // Three landscape columns: 320 / 3 rounded down is 106.
    EXPECT_EQ(waterfall->colWidth(), 106);
}

// After the frame shrinks to 200, item 1 stays at x 160 until the next reload, which gives 200 / 2
// = 100 for both its x and its width.
TEST_F(WaterfallTest, AWidthChangeWaitsForTheNextReload) {
    makeWaterfall({320, 500}, 2, 0, {100, 100});
    waterfall->reloadData();
    waterfall->setFrame(CGRectMake(0, 0, 200, 500));
    host.runPending();
    EXPECT_EQ(waterfall->rectForViewAtIndex(1), CGRectMake(160, 0, 160, 100));
    waterfall->reloadData();
    EXPECT_EQ(waterfall->rectForViewAtIndex(1), CGRectMake(100, 0, 100, 100));
}

// NaN and infinity become squares of the column width, 160. Item 2 then ties at 160 in both
// columns, goes to the left one at y 160, and the content height becomes 160 + 30 = 190.
TEST_F(WaterfallTest, UnusableHeightsMakeSquareItems) {
    makeWaterfall({320, 500}, 2, 0, {std::nan(""), INFINITY, 30});
    waterfall->reloadData();
    EXPECT_EQ(waterfall->rectForViewAtIndex(0), CGRectMake(0, 0, 160, 160));
    EXPECT_EQ(waterfall->rectForViewAtIndex(1), CGRectMake(160, 0, 160, 160));
    EXPECT_EQ(waterfall->contentSize().height, 190);
}

TEST(FrameShortcuts, ReadAndWriteOneFieldOfTheFrame) {
    UIView view(CGRectMake(10, 20, 30, 40));
    EXPECT_EQ(left(view), 10);
    EXPECT_EQ(top(view), 20);
    // right is x + width = 10 + 30, and bottom is y + height = 20 + 40.
    EXPECT_EQ(right(view), 40);
    EXPECT_EQ(bottom(view), 60);
    EXPECT_EQ(width(view), 30);
    EXPECT_EQ(height(view), 40);
    setLeft(view, 1);
    setTop(view, 2);
    setWidth(view, 3);
    setHeight(view, 4);
    // Each setter changes only its own field, so together they rebuild the whole frame.
    EXPECT_EQ(view.frame(), CGRectMake(1, 2, 3, 4));
}

// Keys are plain decimal text. Reading a key skips leading space, takes a sign, and stops at the
// first non-digit. Text with no digits gives 0, and values out of range clamp to the int64 limits.
TEST(CollectionKeys, AreDecimalTextReadBackLeniently) {
    EXPECT_EQ(QXCollectionKeyForIndex(0), "0");
    EXPECT_EQ(QXCollectionKeyForIndex(12), "12");
    EXPECT_EQ(QXCollectionKeyForIndex(-3), "-3");
    const std::pair<const char*, std::int64_t> reads[] = {
        {"12", 12}, {" 7", 7}, {"-4", -4}, {"+5", 5}, {"9x", 9}, {"", 0}, {"abc", 0},
        {"99999999999999999999", INT64_MAX}, {"-99999999999999999999", INT64_MIN},
    };
    for (auto& [key, index] : reads) EXPECT_EQ(QXCollectionIndexForKey(key), index) << key;
}

}  // namespace
