// The goods list board against the demo shop: paging to the end, the sort bar and the
// price arrow, a keyword list and a collection list, and tiles that open their goods.

#include "Catalogue/Goods/VLShopping.h"
#include "Catalogue/GoodsList/VLFilterArrow.h"
#include "Catalogue/GoodsList/VLSearchShopBoard.h"
#include "Catalogue/GoodsList/VLShoppingCell.h"
#include "Catalogue/GoodsList/VLShoppingView.h"
#include "Catalogue/GoodsList/VLSortFilterButton.h"
#include "Catalogue/GoodsList/VLSortFilterView.h"
#include "Catalogue/Router/VLAlbumModel.h"
#include "Catalogue/Router/VLCellFinder.h"
#include "Catalogue/GoodsDetail/VLShopDetailsBoard.h"
#include "CatalogueFixture.h"
#include "tests/support/ImagePixels.h"
#include "uikit/UIButton.h"
#include "uikit/UIImageView.h"
#include "uikit/UILabel.h"
#include "uikit/graphics/UIImage.h"

namespace {

// The helpers open a list board in one of two ways, through the router with an album or by pushing
// it with a search word. Both then wait in openedBoard until the board's first page of goods is
// in.
class GoodsListBoardTest : public CatalogueTest {
protected:
    // The album's type picks which kind of list the router opens; the id and the title fill the
    // request and the board's title.
    std::shared_ptr<VLSearchShopBoard> openAlbum(std::uint64_t type, const std::string& id, const std::string& title) {
        auto album = std::make_shared<VLAlbumModel>();
        album->type = type;
        album->albumId = id;
        album->title = title;
        VLCellFinder::modelClick(album, root);
        return openedBoard();
    }
    std::shared_ptr<VLSearchShopBoard> openWord(const std::string& word) {
        auto board = std::make_shared<VLSearchShopBoard>();
        board->setSearchKey(word);
        // The board is pushed directly, so the router takes no part; the search key is set before
        // the push.
        nav->pushViewController(board, true);
        return openedBoard();
    }
    std::shared_ptr<VLSearchShopBoard> openedBoard() {
        // Half a second lets the push settle. After that the helper waits until goods arrive, and
        // prints the view tree if the wait runs out.
        host.advance(0.5);
        auto board = std::dynamic_pointer_cast<VLSearchShopBoard>(nav->topViewController());
        // A failed cast is reported but is not fatal: the helper returns null and each caller
        // asserts on the result.
        EXPECT_TRUE(board);
        if (board) {
            EXPECT_TRUE(waitFor([&] { return !board->goods().empty(); })) << driver.viewTree();
        }
        return board;
    }
    // The goods names on screen, top left first.
    std::vector<std::string> visibleNames() {
        // Each visible tile is paired with its origin in window coordinates, found by converting
        // point zero to a null view.
        std::vector<std::pair<CGPoint, std::string>> tiles;
        for (auto& tile : driver.findAllOfType<VLShoppingView>())
            if (driver.isVisible(*tile)) tiles.push_back({tile->convertPointToView(CGPointZero, nullptr), tile->title()->text()});
        // Sorting by y and then by x gives reading order: rows from top to bottom, and tiles from
        // left to right within a row.
        std::sort(tiles.begin(), tiles.end(), [](auto& a, auto& b) {
            return a.first.y != b.first.y ? a.first.y < b.first.y : a.first.x < b.first.x;
        });
        std::vector<std::string> names;
        for (auto& [at, name] : tiles) names.push_back(name);
        return names;
    }
    // Scrolls on, page after page, until the footer says there is no more.
    bool scrollToEnd(VLSearchShopBoard& board) {
        // At most 20 rounds. Each round lets the board settle and then scrolls the table looking
        // for the end-of-list footer text. A failure to settle, or 20 rounds without the footer,
        // returns false.
        for (int page = 0; page < 20; ++page) {
            if (!settle()) return false;
            if (driver.scrollToText(board.tableView(), "已经全部加载完毕", true, 20)) return true;
        }
        return false;
    }
    // The sort sent with each goods list request so far.
    std::vector<std::string> sortsSent() {
        std::vector<std::string> sorts;
        for (auto& request : requestsTo("/Product/ProductList"))
            sorts.push_back(request.field("OrderBy") + " " + request.field("OrderByDesc"));
        return sorts;
    }
};

TEST_F(GoodsListBoardTest, ClassListPagesToItsEndAndSaysThereIsNoMore) {
    auto board = openAlbum(30, "10101", "婴儿奶粉");
    ASSERT_TRUE(board);
    EXPECT_EQ(board->title(), "婴儿奶粉");
    // One page is ten goods, matching the Take field checked below.
    EXPECT_EQ(board->goods().size(), 10u);
    // Only six of the ten fetched goods are visible at once.
    EXPECT_EQ(visibleNames().size(), 6u);  // three rows of two on screen
    screenshot("catalogue-class-list");

    auto table = board->tableView();
    ASSERT_TRUE(scrollToEnd(*board));
    auto requests = requestsTo("/Product/ProductList");
    // Its 30 goods come in three full pages; the fourth, empty, ends the list.
    ASSERT_EQ(requests.size(), 4u);
    // Skip grows by ten per page: 0, 10, 20, and 30 for the empty fourth page.
    for (std::size_t page = 0; page < requests.size(); ++page)
        EXPECT_EQ(requests[page].field("Skip"), std::to_string(10 * page));
    for (auto& request : requests) {
        EXPECT_EQ(request.field("CateId"), "10101");
        // A class list sends its id in CateId and zero in Brand_Id, with no keyword field at all.
        EXPECT_EQ(request.field("Brand_Id"), "0");
        EXPECT_EQ(request.field("Take"), "10");
        EXPECT_FALSE(request.hasField("KeyWord"));
        // Every page request is expected to carry a signature the test shop accepts.
        EXPECT_EQ(request.signature, testshop::SignatureStatus::Valid);
    }
    std::size_t total = board->goods().size();
    EXPECT_EQ(total, 30u);
    // The last row shows its left tile alone when the count is odd.
    auto lastRow = std::dynamic_pointer_cast<VLShoppingCell>(
        table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(long(total - 1) / 2, 0)));
    ASSERT_TRUE(lastRow);
    // tile(1) is the right tile of a row. With 30 goods the last row is 29 / 2 = 14 and both of
    // its tiles show; with an odd count the right tile would be hidden.
    EXPECT_EQ(lastRow->tile(1)->isHidden(), total % 2 == 1);

    // Pulling down starts again from the first page, which replaces the list.
    // The top button takes the list back to its start.
    auto top = driver.tap(std::static_pointer_cast<UIView>(board->topButton()));
    // The tap result tests as a bool and carries a message that is printed when the tap fails.
    ASSERT_TRUE(top) << top.message;
    host.advance(1);
    // The resting start position is minus the top inset, because the inset lets content sit below
    // the offset origin.
    EXPECT_EQ(table->contentOffset().y, -table->contentInset().top);
    ASSERT_TRUE(settle());
    // A downward drag from y 250 to y 500 pulls the list to refresh.
    driver.drag(CGPointMake(180, 250), CGPointMake(180, 500), 0.5, 10, 0.3);
    ASSERT_TRUE(waitFor([&] { return requestsTo("/Product/ProductList").size() == 5; }));
    // The count falling from 30 to 10 shows that the refreshed first page replaced the list rather
    // than being added to it.
    ASSERT_TRUE(waitFor([&] { return board->goods().size() == 10; }));
    EXPECT_EQ(requestsTo("/Product/ProductList")[4].field("Skip"), "0");
}

TEST_F(GoodsListBoardTest, ABrandListAsksForTheBrandsGoodsOnly) {
    auto board = openAlbum(50, "2", "小禾苗");
    ASSERT_TRUE(board);
    EXPECT_EQ(board->title(), "小禾苗");
    auto names = visibleNames();
    ASSERT_FALSE(names.empty());
    // rfind at position 0 checks that each name begins with the brand name followed by a space.
    for (auto& name : names) EXPECT_EQ(name.rfind("小禾苗 ", 0), 0u) << name;
    auto requests = requestsTo("/Product/ProductList");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].field("Brand_Id"), "2");
    // A brand list swaps the filters compared with a class list: Brand_Id carries the id and
    // CateId is zero.
    EXPECT_EQ(requests[0].field("CateId"), "0");
    EXPECT_EQ(requests[0].field("Skip"), "0");
    EXPECT_EQ(requests[0].signature, testshop::SignatureStatus::Valid);
}

TEST_F(GoodsListBoardTest, AGoodsNameScrolledUnderTheBarShowsThroughItOnlyAsAFrostedShade) {
    auto board = openAlbum(30, "10101", "婴儿奶粉");
    ASSERT_TRUE(board);
    ASSERT_TRUE(settle());
    std::shared_ptr<UILabel> name;
    for (auto& tile : driver.findAllOfType<VLShoppingView>())
        if (driver.isVisible(*tile)) name = tile->title();
    ASSERT_TRUE(name);
    // The whole name under the bar, its last line just above the bar's foot.
    auto table = board->tableView();
    CGRect at = name->convertRectToView(name->bounds(), nullptr);
    // The whole name must fit under the bar, so it has to be shorter than 40 points.
    ASSERT_LT(at.size.height, 40);
    // Scrolling by the label's y minus (62 - height) puts its bottom at y 62. For example, a label
    // 36 tall at y 300 scrolls by 274 and then spans 26 to 62.
    table->setContentOffset(CGPointMake(0, table->contentOffset().y + at.origin.y - (62 - at.size.height)));
    host.runPending();
    at = name->convertRectToView(name->bounds(), nullptr);
    // 64 is taken as the foot of the bar, and the label must end above it.
    ASSERT_LT(at.maxY(), 64);
    screenshot("catalogue-name-under-bar");
    // What the name adds to the screen: under the bar a faint shade, below it the text itself.
    auto with = driver.screenshot();
    const std::string text = name->text();
    name->setText("");
    host.runPending();
    auto without = driver.screenshot();
    name->setText(text);
    // This compares the green channel over the label's rect clipped to fromY..toY, stepping half a
    // point and doubling coordinates to reach pixels, and returns the largest difference found.
    auto largestChange = [&](double fromY, double toY) {
        int largest = 0;
        for (double y = std::max(fromY, at.minY()); y < std::min(toY, at.maxY()); y += 0.5)
            for (double x = at.minX(); x < at.maxX(); x += 0.5)
                largest = std::max(largest, std::abs(pixel(*with, int(x * 2), int(y * 2)).g - pixel(*without, int(x * 2), int(y * 2)).g));
        return largest;
    };
    // Under the bar the text may change no pixel's green value by 12 or more.
    EXPECT_LT(largestChange(20, 64), 12) << "frosted under the bar";
    // Scrolled a little lower, the same name shows sharp below the bar.
    table->setContentOffset(CGPointMake(0, table->contentOffset().y - 80));
    host.runPending();
    at = name->convertRectToView(name->bounds(), nullptr);
    with = driver.screenshot();
    name->setText("");
    host.runPending();
    without = driver.screenshot();
    // Below the bar, sharp text must change some pixel's green value by more than 90.
    EXPECT_GT(largestChange(64, 667), 90) << "sharp below it";
}

TEST_F(GoodsListBoardTest, SortBarSendsEachOrderAndThePriceArrowFlips) {
    auto board = openAlbum(10, "3", "服饰");
    ASSERT_TRUE(board);
    auto price = board->sortBar()->priceButton();
    auto arrowPictures = [&] {
        return price->arrow()->top()->image()->name() + "/" + price->arrow()->bottom()->image()->name();
    };
    // Before any tap the arrow shows this pair of pictures; each step below states the pair it
    // should switch to.
    EXPECT_EQ(arrowPictures(), "1-3-2/1-3-1");
    struct Step {
        const char* tap;
        const char* sent;
        const char* arrow;
        bool priceRed;
    };
    // The first load of the list counts as one request, so each tap must add exactly one more.
    std::size_t sent = 1;
    // Repeated taps on price toggle between ASC and DESC and keep its title non-black. Sales and
    // newest send an empty direction and reset the arrow.
    for (auto step : {Step{"销量", "sellcount ", "1-3-2/1-3-1", false}, Step{"价格", "price ASC", "1-3-3/1-3-1", true},
                      Step{"价格", "price DESC", "1-3-2/1-3-4", true}, Step{"价格", "price ASC", "1-3-3/1-3-1", true},
                      Step{"最新", "new ", "1-3-2/1-3-1", false}}) {
        SCOPED_TRACE(std::string(step.tap) + " → " + step.sent);
        tapText(step.tap);
        // Waiting on the number of requests makes sure each tap's request has been recorded before
        // its fields are read.
        ASSERT_TRUE(waitFor([&] { return sortsSent().size() == sent + 1; }));
        ASSERT_TRUE(settle());
        ++sent;
        EXPECT_EQ(sortsSent().back(), step.sent);
        EXPECT_EQ(arrowPictures(), step.arrow);
        EXPECT_EQ(price->title()->textColor()->isEqual(*UIColor::blackColor()), !step.priceRed);
    }
    // Tapping the chosen sort again sends nothing.
    tapText("最新");
    host.advance(1);
    EXPECT_EQ(sortsSent().size(), sent);
    // A top class lists every goods: neither filter is sent.
    EXPECT_EQ(requestsTo("/Product/ProductList").back().field("CateId"), "0");
    EXPECT_EQ(requestsTo("/Product/ProductList").back().field("Brand_Id"), "0");
}

TEST_F(GoodsListBoardTest, PricesShowInTheOrderTheSortAsks) {
    auto board = openAlbum(30, "20101", "面霜");
    ASSERT_TRUE(board);
    tapText("价格");
    ASSERT_TRUE(waitFor([&] { return requestsTo("/Product/ProductList").size() == 2; }));
    ASSERT_TRUE(settle());
    std::vector<double> prices;
    // present holds the sale price as text; after the first tap on price these values must be in
    // ascending order.
    for (auto& goods : board->goods()) prices.push_back(std::stod(goods->present));
    EXPECT_TRUE(std::is_sorted(prices.begin(), prices.end()));
    // The first tile shows the cheapest goods with its old price.
    auto first = driver.findAllOfType<VLShoppingView>();
    // The first goods' price must appear on screen behind a yen sign.
    ASSERT_TRUE(driver.findByText("￥" + board->goods().front()->present));
    screenshot("catalogue-price-sorted");
}

TEST_F(GoodsListBoardTest, KeywordListIsTitledByTheWordAndSendsIt) {
    auto board = openWord("奶粉");
    ASSERT_TRUE(board);
    // The title wraps the word in quotes and follows it with 的搜索结果.
    EXPECT_EQ(board->title(), "\"奶粉\"的搜索结果");
    auto request = requestsTo("/Product/ProductList").front();
    EXPECT_EQ(request.field("KeyWord"), "奶粉");
    // With no sort chosen, a keyword list sends new with an empty direction.
    EXPECT_EQ(request.field("OrderBy"), "new");
    EXPECT_EQ(request.field("OrderByDesc"), "");
    for (auto& name : visibleNames()) EXPECT_NE(name.find("奶粉"), std::string::npos) << name;
}

TEST_F(GoodsListBoardTest, CollectionPagesByPageNumberSignedUnderTheGoodsListPath) {
    auto board = openAlbum(90, "1", "双十二年终狂欢");
    ASSERT_TRUE(board);
    ASSERT_TRUE(scrollToEnd(*board));
    auto requests = requestsTo("/Product/ProductCollectionList");
    // The count is a lower bound: 40 goods take four pages of ten, and a further request may end
    // the list.
    ASSERT_GE(requests.size(), 4u);  // the collection holds 40 goods
    for (std::size_t i = 0; i < requests.size(); ++i) {
        // Here pages count from one, unlike the Skip offset of the goods list.
        EXPECT_EQ(requests[i].field("PageNo"), std::to_string(i + 1));
        EXPECT_EQ(requests[i].field("Num"), "10");
        EXPECT_EQ(requests[i].field("CollectionID"), "1");
        EXPECT_EQ(requests[i].replyCode, 200);  // the shop took the signature
    }
    EXPECT_TRUE(requestsTo("/Product/ProductList").empty());
}

TEST_F(GoodsListBoardTest, RefusedPageShowsTheShopsMessageAndKeepsTheList) {
    auto board = openAlbum(30, "10101", "婴儿奶粉");
    ASSERT_TRUE(board);
    // The refusal is scripted after the first page has loaded, so it meets the sort's request and
    // not the page already shown.
    testshop::ScriptedReply refusal;
    refusal.body = R"({"Code":500,"Data":"","Message":"服务器开小差了"})";
    refusal.contentType = "application/json";
    server().scriptReply("/Product/ProductList", refusal);
    tapText("销量");
    // The shop's Message must appear in the progress HUD, and the ten goods already shown must
    // stay.
    ASSERT_TRUE(waitFor([] { return ProgressHUD::isVisible() && ProgressHUD::status() == "服务器开小差了"; }));
    EXPECT_EQ(board->goods().size(), 10u);
}

TEST_F(GoodsListBoardTest, TileOpensItsGoods) {
    auto board = openAlbum(30, "10101", "婴儿奶粉");
    ASSERT_TRUE(board);
    auto second = board->goods()[1];
    // The tap finds the tile by its name, so the list settles first to put that tile on screen.
    ASSERT_TRUE(settle());
    tapText(second->name);
    host.advance(1);
    auto page = std::dynamic_pointer_cast<VLShopDetailsBoard>(nav->topViewController());
    ASSERT_TRUE(page);
    // The shared pointers are compared, so the detail board must hold the very goods object from
    // the list.
    EXPECT_EQ(page->shop(), second);
}

}  // namespace
