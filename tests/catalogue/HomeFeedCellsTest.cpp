// The home feed's blocks and rows: reading hot-sell blocks and class sections, the cell
// each model gets, how many tiles a goods row or grid shows and where the see-more tile
// comes, the time left of a timed sale, and taps handing the right model on after reuse.

#include <gtest/gtest.h>

#include "AppCore/Base/VLScreen.h"
#include "AppCore/Config/VLAppConfig.h"
#include "Catalogue/Home/VLHomeView.h"
#include "Catalogue/Goods/VLShopping.h"
#include "Catalogue/Home/Feed/VLClassificationCell.h"
#include "Catalogue/Home/Feed/VLClassificationModel.h"
#include "Catalogue/Home/Feed/VLGoodsCell.h"
#include "Catalogue/Home/Feed/VLHomeClassCell.h"
#include "Catalogue/Home/Feed/VLHotSellModel.h"
#include "Catalogue/Home/Feed/VLNoTitleCell.h"
#include "Catalogue/Home/Feed/VLTitleAndBtnCell.h"
#include "Catalogue/Home/Feed/VLTitleAndImageCell.h"
#include "Catalogue/Router/VLAlbumModel.h"
#include "Catalogue/Router/VLCellFinder.h"
#include "Catalogue/Web/VLWebUrlModel.h"
#include "QXControls/Categories/UIButton/UIButton+Block.h"
#include "foundation/DateFormatter.h"
#include "uikit/UIButton.h"
#include "uikit/UILabel.h"
#include "uikit/scroll/UIScrollView.h"
#include "uikit/scroll/UITableView.h"

namespace {

// Builds a list record of action type 40 with the id under ProductID, and the name, a fixed price
// and a picture URL on a local port under ShowData. nameOf later reads that Title back as the
// goods' name.
Value goodsRecord(int id, const std::string& name) {
    return Value::dictionary({{"ActionData", Value::dictionary({{"ActionType", Value(40)}, {"ProductID", Value(id)}})},
                              {"ShowData", Value::dictionary({{"Title", Value(name)}, {"Price", Value("9.9")},
                                                              {"ImgUrl", Value("http://127.0.0.1:1/g.jpg")}})}});
}

// The id key follows the type: 50 gives BrandID, 90 gives CollectionID, and any other type (30
// here) gives TailClassID. Unlike goods, the title sits in ActionData, while ShowData carries the
// price and an EndTime far in the future.
Value albumRecord(int type, const std::string& title) {
    const char* key = type == 50 ? "BrandID" : type == 90 ? "CollectionID" : "TailClassID";
    return Value::dictionary(
        {{"ActionData", Value::dictionary({{"ActionType", Value(type)}, {key, Value("7")}, {"Title", Value(title)}})},
         {"ShowData", Value::dictionary({{"ImgUrl", Value("http://127.0.0.1:1/a.jpg")}, {"Price", Value("19")},
                                         {"EndTime", Value("2099-01-01 00:00:00")}})}});
}

// A type-60 record with a Url. Its model has no name or title, so nameOf falls back to its class
// name, VLWebUrlModel.
Value webRecord(const std::string& title) {
    return Value::dictionary({{"ActionData", Value::dictionary({{"ActionType", Value(60)}, {"Url", Value("http://x/")}})},
                              {"ShowData", Value::dictionary({{"Title", Value(title)}})}});
}

// Carries only action type 70 and no ShowData. The feed case expects it to be dropped from the
// brands list.
Value bad70() { return Value::dictionary({{"ActionData", Value::dictionary({{"ActionType", Value(70)}})}}); }

// A type-30 banner plus `goods` goods records with ids from 1000. section(0) gives an empty List,
// which drives the zero-tile cases.
std::shared_ptr<VLClassificationModel> section(int goods) {
    std::vector<Value> list;
    for (int i = 0; i < goods; ++i) list.push_back(goodsRecord(1000 + i, "goods " + std::to_string(i)));
    auto model = std::make_shared<VLClassificationModel>();
    model->modelClassifyDic(Value::dictionary({{"Banner", albumRecord(30, "banner")}, {"List", Value::array(list)}}));
    return model;
}

// Goods give their name and albums their title. Any other model gives its class name, and a null
// pointer gives "nothing", so cases can write an unnamed slot as "" and a missing one as
// "nothing".
std::string nameOf(const std::shared_ptr<NSObject>& model) {
    if (auto goods = std::dynamic_pointer_cast<VLShopping>(model)) return goods->name;
    if (auto album = std::dynamic_pointer_cast<VLAlbumModel>(model)) return album->title;
    return model ? model->className() : "nothing";
}

class HomeFeedCellsTest : public ::testing::Test {
protected:
    // Every expected size below is computed from a 375 by 667 screen, so the shared screen is
    // pinned before each case.
    void SetUp() override {
        VLScreen::share().setWidth(375);
        VLScreen::share().setHeight(667);
    }
    // The table that cellFromModel makes or dequeues its cells from.
    UITableView table{CGRectMake(0, 0, 375, 667)};
};

TEST_F(HomeFeedCellsTest, SectionsAndHotSellBlocksReadTheirRecords) {
    // A list record outside the router's table (70) and a non-dictionary are skipped.
    auto classes = std::make_shared<VLClassificationModel>();
    auto bad = Value::dictionary({{"ActionData", Value::dictionary({{"ActionType", Value(70)}})}});
    // The two usable goods keep their order in dataSource, which gives "ab" rather than "ba".
    classes->modelClassifyDic(Value::dictionary(
        {{"Banner", albumRecord(30, "奶粉")}, {"List", Value::array({goodsRecord(1, "a"), bad, Value("x"), goodsRecord(2, "b")})}}));
    ASSERT_EQ(classes->dataSource.size(), 2u);
    EXPECT_EQ(nameOf(classes->dataSource[0]) + nameOf(classes->dataSource[1]), "ab");
    // The Banner record is read into the field spelled ablum.
    EXPECT_EQ(nameOf(classes->ablum), "奶粉");

    struct Case {
        const char* what;
        Value block;
        std::string big, left, right;
    };
    // Each case lists the expected big, left and right names, where "" is an unnamed goods and
    // "nothing" is a null slot.
    const Case cases[] = {
        {"two small pictures", Value::dictionary({{"BigPic", albumRecord(90, "big")}, {"SmallPics", Value::array({goodsRecord(1, "l"), webRecord("w")})}}),
         "big", "l", "VLWebUrlModel"},
        {"one small picture", Value::dictionary({{"BigPic", albumRecord(90, "big")}, {"SmallPics", Value::array({goodsRecord(1, "l")})}}),
         "big", "l", ""},
        {"small pictures not a list", Value::dictionary({{"BigPic", goodsRecord(3, "g")}, {"SmallPics", goodsRecord(1, "l")}}),
         "g", "", ""},
        {"unusable big picture", Value::dictionary({{"BigPic", Value("x")}}), "nothing", "", ""},
    };
    for (auto& c : cases) {
        // A fresh model per case, so no slot filled by an earlier case leaks into the next.
        VLHotSellModel hot;
        hot.modelFromDic(c.block);
        // The goods made at creation have no name.
        EXPECT_EQ(nameOf(hot.ablum), c.big) << c.what;
        EXPECT_EQ(nameOf(hot.goodLeft), c.left) << c.what;
        EXPECT_EQ(nameOf(hot.goodRight), c.right) << c.what;
    }
}

TEST_F(HomeFeedCellsTest, EachModelGetsItsFeedCell) {
    auto hot = std::make_shared<VLHotSellModel>();
    struct Case {
        std::shared_ptr<NSObject> model;
        std::string identifier, cellClass;
    };
    // Hot-sell blocks, class sections, brand and collection albums, and web links each get their
    // own identifier. A type-30 album and a goods both fall through to a plain UITableViewCell
    // named "unknow".
    const Case cases[] = {
        {hot, "index_list", "VLTitleAndImageCell"},
        {section(3), "index_lists", "VLTitleAndBtnCell"},
        {VLCellFinder::modelFromDic(albumRecord(50, "brand")), "section_lists", "VLNoTitleCell"},
        {VLCellFinder::modelFromDic(albumRecord(90, "collection")), "section_lists", "VLNoTitleCell"},
        {VLCellFinder::modelFromDic(webRecord("page")), "section_web", "VLNoTitleCell"},
        {VLCellFinder::modelFromDic(albumRecord(30, "class")), "unknow", "UITableViewCell"},
        {VLCellFinder::modelFromDic(goodsRecord(1, "goods")), "unknow", "UITableViewCell"},
    };
    for (auto& c : cases) {
        // An empty tap callback, since only the choice of cell is checked.
        auto cell = VLCellFinder::cellFromModel(c.model, table, {});
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->reuseIdentifier(), c.identifier) << nameOf(c.model);
        EXPECT_EQ(cell->className(), c.cellClass) << nameOf(c.model);
    }
}

TEST_F(HomeFeedCellsTest, GoodsRowsAndGridsShowAtMostFiveGoodsAndThenSeeMore) {
    // A tile is a quarter of the screen, 93.75 points wide.
    const CGFloat T = 375.0 / 4;
    struct Case {
        int goods;
        std::size_t rowTiles;  // the banner row: goods tiles plus a see-more tile from 5 on
        std::size_t gridTiles;  // the class page's grid: from 6 on
        bool twoGridRows;
    };
    for (auto c : {Case{0, 0, 0, false}, Case{3, 3, 3, false}, Case{4, 4, 4, true}, Case{5, 6, 5, true},
                   Case{6, 6, 6, true}, Case{9, 6, 6, true}}) {
        VLTitleAndBtnCell row("index_lists");
        row.setCellData(section(c.goods), {});
        EXPECT_EQ(row.btnScroller()->subviews().size(), c.rowTiles) << c.goods;
        // The row always reserves one slot beyond min(goods, 5), even when no see-more tile is
        // drawn: 0 goods give 1 × 103.75 + 20 = 123.75, 3 give 4 × 103.75 + 20 = 435, and 9 give 6
        // × 103.75 + 20 = 642.5.
        EXPECT_DOUBLE_EQ(row.btnScroller()->contentSize().width, CGFloat(std::min(c.goods, 5) + 1) * (T + 10) + 20);

        VLGoodsCell grid("index_goods");
        grid.setDataGoodsList(section(c.goods), {});
        EXPECT_EQ(grid.goodsView()->subviews().size(), c.gridTiles + 1) << c.goods;  // and the band
        // e is a grid tile's side, 325 / 3 ≈ 108.33. One row makes 203.33 points, and two rows
        // (from 4 goods, three per row) make 2 × 163.33 + 40 = 366.67.
        CGFloat e = (375 - 50) / 3.0;
        EXPECT_DOUBLE_EQ(grid.goodsView()->frame().size.height, c.twoGridRows ? 2 * (e + 55) + 40 : e + 95) << c.goods;
    }
}

TEST_F(HomeFeedCellsTest, IconGridGrowsByRowsOfFour) {
    // s is 65, so 0 or 4 icons give 130. Five icons take two rows: 2 × 100 + 35 = 235. Nine icons
    // take three rows: 3 × 100 + 35 = 335.
    CGFloat s = (375 - 115) / 4.0;
    for (auto [count, height] : {std::pair<int, CGFloat>{0, s + 65}, {4, s + 65}, {5, 2 * (s + 35) + 35}, {9, 3 * (s + 35) + 35}}) {
        std::vector<std::shared_ptr<NSObject>> icons;
        for (int i = 0; i < count; ++i) icons.push_back(VLCellFinder::modelFromDic(albumRecord(30, "c")));
        VLHomeClassCell cell("index_homeClass");
        cell.setDataClass(icons, {});
        cell.setDataClass(icons, {});  // a second setting replaces the grid
        EXPECT_EQ(cell.contentView()->subviews().size(), 1u);
        EXPECT_DOUBLE_EQ(cell.backView()->frame().size.height, height) << count;
        // The back view holds one view more than the icons, even with no icons.
        EXPECT_EQ(cell.backView()->subviews().size(), std::size_t(count) + 1) << count;
    }
}

TEST_F(HomeFeedCellsTest, TimeLeftOfATimedSale) {
    NSDateFormatter writer;
    writer.setDateFormat("yyyy-MM-dd HH:mm:ss");
    // A fixed epoch second, so the results never depend on the real clock.
    const double now = 1'800'000'000;
    struct Case {
        double secondsLeft;
        const char* shown;
    };
    // 86400 + 7200 + 180 seconds reads as 1 day 2 hours 3 minutes. 59 seconds shows all zeros. The
    // third case, 3 days plus 59 minutes 59 seconds, shows 59 minutes, so leftover seconds are
    // cut, not rounded.
    for (auto c : {Case{86400 + 2 * 3600 + 3 * 60, "剩余1天2小时3分"}, Case{59, "剩余0天0小时0分"},
                   Case{3 * 86400 + 59 * 60 + 59, "剩余3天0小时59分"}})
        EXPECT_EQ(VLNoTitleCell::timeLeftText(writer.stringFromDate(now + c.secondsLeft), now), c.shown);
    // Text that does not match the date layout gives the same all-zero text as under a minute
    // left.
    EXPECT_EQ(VLNoTitleCell::timeLeftText("明天", now), "剩余0天0小时0分");
}

TEST_F(HomeFeedCellsTest, PictureRowShowsPriceAndTimeOnlyForLists) {
    VLNoTitleCell row("section_lists");
    row.setCellData(VLCellFinder::modelFromDic(albumRecord(50, "品牌日")), {});
    // The album's price "19" is shown with a suffix after it.
    EXPECT_EQ(row.priceLabel()->text(), "19起");
    EXPECT_FALSE(row.priceLabel()->isHidden());
    EXPECT_FALSE(row.timeLabel()->isHidden());
    EXPECT_EQ(row.titleLabel()->text(), "品牌日");
    // Reused for a web link: only the picture and the title.
    row.setCellData(VLCellFinder::modelFromDic(webRecord("冬季焕新")), {});
    EXPECT_EQ(row.titleLabel()->text(), "冬季焕新");
    EXPECT_TRUE(row.priceLabel()->isHidden());
    EXPECT_TRUE(row.timeLabel()->isHidden());
    // With the price hidden, the title still starts at or right of the price label's right edge.
    EXPECT_GE(row.titleLabel()->frame().origin.x, row.priceLabel()->frame().maxX());
}

TEST_F(HomeFeedCellsTest, TapsHandOnTheModelOfTheLastSetting) {
    std::vector<std::string> tapped;
    auto record = [&](const std::shared_ptr<NSObject>& model) { tapped.push_back(nameOf(model)); };
    VLTitleAndImageCell cell("index_list");
    auto first = std::make_shared<VLHotSellModel>(), second = std::make_shared<VLHotSellModel>();
    first->modelFromDic(Value::dictionary({{"BigPic", albumRecord(90, "first")}}));
    second->modelFromDic(Value::dictionary({{"BigPic", albumRecord(90, "second")},
                                            {"SmallPics", Value::array({goodsRecord(1, "left"), goodsRecord(2, "right")})}}));
    // The first block's callback must be replaced, so no tap after the second setting reaches "old
    // block".
    cell.setCellData(first, [&](const std::shared_ptr<NSObject>&) { tapped.push_back("old block"); });
    cell.setCellData(second, record);
    actionTouched(*cell.topImageView());
    actionTouched(*cell.smallPicture(0));
    actionTouched(*cell.smallPicture(1));
    // The big picture hands on the album, and each small picture hands on its own goods, all from
    // the second block.
    EXPECT_EQ(tapped, (std::vector<std::string>{"second", "left", "right"}));

    VLClassificationCell entries("index_btn");
    // A tap before any block is set is ignored.
    actionTouched(*entries.buttons()[3]);  // no block yet: nothing
    std::vector<long> indexes;
    entries.clickClassificationButton([&](long index) { indexes.push_back(index); });
    for (auto& button : entries.buttons()) actionTouched(*button);
    // The entries cell has five buttons, and each reports its position in buttons().
    EXPECT_EQ(indexes, (std::vector<long>{0, 1, 2, 3, 4}));
}

}  // namespace

namespace {

TEST_F(HomeFeedCellsTest, FeedRepliesReplaceOnlyTheListsTheyCarry) {
    VLAppConfig::sharedInstance().setWebApiBase("http://127.0.0.1:9/");  // the page's own load goes nowhere
    auto page = VLHomeView::initWithFrame(CGRectMake(0, 0, 375, 500));
    auto block = Value::dictionary({{"BigPic", albumRecord(90, "big")}, {"SmallPics", Value::array({goodsRecord(1, "l")})}});
    auto classes = Value::dictionary({{"Banner", albumRecord(30, "banner")}, {"List", Value::array({goodsRecord(2, "g")})}});
    // The headline list drops the non-dictionary "x", going from 3 to 2. Blocks and classes are
    // kept one for one.
    page->takeFeed(Value::dictionary({{"HeadPics", Value::array({albumRecord(90, "a"), webRecord("w"), Value("x")})},
                                      {"Hots", Value::array({block, block})},
                                      {"TailClasses", Value::array({classes, classes, classes})},
                                      {"Brands", Value::array({albumRecord(50, "b"), goodsRecord(3, "g"), bad70()})}}));
    EXPECT_EQ(page->headPicsArray().size(), 2u);
    EXPECT_EQ(page->hotSellArray().size(), 2u);
    EXPECT_EQ(page->tailClassesArray().size(), 3u);
    EXPECT_EQ(page->specialArray().size(), 2u);  // the brand record of no kind is dropped
    // Blocks sent alone count as one; missing or empty lists keep what was shown.
    page->takeFeed(Value::dictionary({{"HeadPics", Value::array()}, {"Hots", block}, {"TailClasses", classes}}));
    EXPECT_EQ(page->headPicsArray().size(), 2u);
    EXPECT_EQ(page->hotSellArray().size(), 1u);
    EXPECT_EQ(page->tailClassesArray().size(), 1u);
    EXPECT_EQ(page->specialArray().size(), 2u);
    // Rows: carousel and entries, then a row per block; a goods among the brands is a blank row.
    EXPECT_EQ(page->numberOfSections(), 5);
    auto goodsRow = page->tableViewCellForRowAtIndexPath(*page, NSIndexPath::indexPathForRow(1, 4));
    EXPECT_EQ(goodsRow->reuseIdentifier(), "unknow");
    // The goods left among the brands still gets a brand row's height: 345 / 2.26 + 35 ≈ 187.65.
    EXPECT_EQ(page->tableViewHeightForRowAtIndexPath(*page, NSIndexPath::indexPathForRow(1, 4)), (375 - 30) / 2.26 + 35);
}

}  // namespace
