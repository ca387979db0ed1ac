/*
 * Drives the favourites board and the browsing-history board of the "my" tab against the test
 * shop. FavouritesTest opens the board from the "my" list and checks paging, swipe deletes and
 * refused deletes. Some refusals are held behind a gate so they land after a pull-down refresh.
 * After each step it compares the board with the favourites the shop itself stores for the
 * signed-in customer. The assertions fit a shop holding 23 favourites, served 10 to a page.
 * HistoryTest writes entries straight through VLSearchHistoryUtil and reads them back through the
 * board and through user defaults.
 */
#include "MyTabFixture.h"

#include "AppCore/My/VLCollectionCell.h"
#include "AppCore/My/VLMyCollectionBoard.h"
#include "AppCore/My/VLMyShopHistoryBoard.h"
#include "Catalogue/Goods/VLShopping.h"
#include "Catalogue/GoodsDetail/VLShopDetailsBoard.h"
#include "Catalogue/Search/VLSearchHistoryUtil.h"
#include "ScriptedReplies.h"
#include "tests/support/Screenshots.h"

namespace {

class FavouritesTest : public MyTabTest {
protected:
    // Returns the board only once its first page of 10 has arrived and half a second has passed
    // for layout. A missing board fails the expectation but still comes back null, so every caller
    // asserts on it.
    std::shared_ptr<VLMyCollectionBoard> openFavourites() {
        tapRow("我的收藏");
        auto board = top<VLMyCollectionBoard>();
        EXPECT_TRUE(board);
        if (board) {
            EXPECT_TRUE(waitFor([&] { return board->goodsArray().size() == 10; }));
        }
        host.advance(0.5);
        return board;
    }
    // The shop refuses the next delete, with its answer held until the test opens the gate.
    std::shared_ptr<testshop::ReplyGate> holdRefusal() {
        // The scripted reply keeps one reference to the gate and the test keeps the other to open
        // it later.
        auto gate = std::make_shared<testshop::ReplyGate>();
        testshop::ScriptedReply refusal;
        refusal.body = R"({"Code":500,"Data":"","Message":"服务器繁忙，请稍后再试"})";
        refusal.contentType = "application/json";
        refusal.gate = gate;
        // Only the delete path is scripted, so list requests still get the shop's real answers;
        // this is what lets a pull-down's first page land while the delete waits.
        server->scriptReply("/Account/CusProductFavDelete", refusal);
        return gate;
    }
    // Reads the shop's own record for kCustomer, independent of what the board shows.
    std::vector<std::int64_t> storedFavourites() { return server->state().favourites.list(kCustomer); }
    // A goods without an id reads as "", so comparisons fail instead of throwing; at() throws for
    // a row past the list.
    std::string idAt(const std::shared_ptr<VLMyCollectionBoard>& board, std::size_t row) {
        return board->goodsArray().at(row)->product_ID.value_or("");
    }
    // A finger swiping the row to the left, then "删除".
    void swipeDelete(const std::shared_ptr<VLMyCollectionBoard>& board, long row) {
        // The cell must exist on screen for the assertion to pass, so a row further down is
        // scrolled into view before this is called.
        auto cell = board->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, 0));
        ASSERT_TRUE(cell);
        // Window coordinates, because the driver drags in window space.
        auto frame = cell->convertRectToView(cell->bounds(), nullptr);
        const double y = frame.origin.y + frame.size.height / 2;
        // Drags from 20 points inside the right edge to 200 points inside it, along the row's
        // middle; for a 375-point row, from x 355 to x 175.
        ASSERT_TRUE(driver.drag(CGPointMake(frame.size.width - 20, y), CGPointMake(frame.size.width - 200, y)));
        // Lets the revealed delete button settle before it is tapped by its text.
        host.advance(0.5);
        tapText("删除");
    }
};

// The shop lists favourites newest first, so goods 1012 heads the first page, shown with its name
// and a "￥"-prefixed price.
TEST_F(FavouritesTest, TheListPagesTheShopsFavouritesNewestFirst) {
    auto board = openFavourites();
    ASSERT_TRUE(board);
    EXPECT_EQ(idAt(board, 0), "1012");
    auto goods = server->state().catalogue.goodsById(1012);
    ASSERT_TRUE(goods);
    EXPECT_TRUE(driver.findByText(goods->name));
    EXPECT_TRUE(driver.findByText("￥" + goods->price));
    EXPECT_TRUE(driver.writeScreenshot(screenshotPath("favourites.png")));

    // Load-more pages on until a short page ends the list.
    for (std::size_t expected : {20u, 23u}) {
        // Drags towards the end for a few screens; no row shows this text.
        (void)driver.scrollToText(board->tableView(), "no such goods", true, 4);
        // The first pass must reach 20 rows and the second 23; 3 is less than a page of 10, so the
        // list ends there. The streamed size shows how far it got.
        ASSERT_TRUE(waitFor([&] { return board->goodsArray().size() == expected; })) << board->goodsArray().size();
        host.advance(0.5);
    }
    // Row 22 is the last of the 23.
    EXPECT_EQ(idAt(board, 22), "1660");
    const auto* last = lastRequestTo("/Account/CusProductFavList");
    ASSERT_TRUE(last);
    // The final page was asked for after skipping 20, for the signed-in customer 10001.
    EXPECT_EQ(last->field("Skip"), "20");
    EXPECT_EQ(last->field("CusNo"), "10001");

    // A tap opens the goods.
    board->tableView()->setContentOffset(CGPointMake(0, -board->tableView()->contentInset().top));
    host.advance(0.5);
    tapText(goods->name);
    auto page = top<VLShopDetailsBoard>();
    ASSERT_TRUE(page);
    ASSERT_TRUE(page->shop());
    EXPECT_EQ(page->shop()->product_ID, "1012");
}

TEST_F(FavouritesTest, ASwipeDeletesTheFavouriteOnTheShopAndARefusalBringsItBack) {
    auto board = openFavourites();
    ASSERT_TRUE(board);
    swipeDelete(board, 0);
    // The row leaves the board before the shop answers: 10 become 9 and 1047 moves up to the top.
    EXPECT_EQ(board->goodsArray().size(), 9u);
    EXPECT_EQ(idAt(board, 0), "1047");
    ASSERT_TRUE(waitFor([&] { return overlayText() == "删除成功"; })) << overlayText();
    host.advance(2);  // the overlay goes
    auto stored = storedFavourites();
    // The shop went from 23 favourites to 22, and 1012 is gone from them.
    EXPECT_EQ(stored.size(), 22u);
    EXPECT_EQ(std::count(stored.begin(), stored.end(), 1012), 0);

    // This refusal has no gate, so it answers at once.
    testshop::ScriptedReply refusal;
    refusal.body = R"({"Code":500,"Data":"","Message":"服务器繁忙，请稍后再试"})";
    refusal.contentType = "application/json";
    server->scriptReply("/Account/CusProductFavDelete", refusal);
    swipeDelete(board, 1);
    ASSERT_TRUE(waitFor([&] { return overlayText() == "服务器繁忙，请稍后再试"; })) << overlayText();
    // The refused goods 1088 comes back at row 1, and the list is again 9 long.
    EXPECT_EQ(board->goodsArray().size(), 9u);
    EXPECT_EQ(idAt(board, 1), "1088");
    EXPECT_EQ(storedFavourites().size(), 22u);
}

TEST_F(FavouritesTest, ARefusalThatComesAfterAFreshFirstPageLeavesTheGoodsShownOnce) {
    auto board = openFavourites();
    ASSERT_TRUE(board);
    // Row 1's goods is refused while the refresh reloads the first page, which still lists it. The
    // board must then not insert it a second time.
    const std::string refused = idAt(board, 1);
    // The shop refuses the delete but holds its answer until a pull-down's first page,
    // which still lists the goods, has landed.
    auto gate = holdRefusal();
    swipeDelete(board, 1);
    EXPECT_EQ(board->goodsArray().size(), 9u);
    // Pulls 320 points down from near the top of the screen, which starts a refresh of the first
    // page.
    EXPECT_TRUE(driver.drag({180, 200}, {180, 520}, 0.5, 10, 0.2));
    EXPECT_TRUE(waitFor([&] { return board->goodsArray().size() == 10; }));
    host.advance(1);
    // No refusal is shown yet, so the answer is still held behind the gate.
    EXPECT_NE(overlayText(), "服务器繁忙，请稍后再试");
    gate->open();
    ASSERT_TRUE(waitFor([&] { return overlayText() == "服务器繁忙，请稍后再试"; })) << overlayText();
    host.advance(0.5);

    std::vector<std::string> shown;
    for (std::size_t row = 0; row < board->goodsArray().size(); ++row) shown.push_back(idAt(board, row));
    EXPECT_EQ(std::count(shown.begin(), shown.end(), refused), 1);
    EXPECT_EQ(shown.size(), 10u);
    EXPECT_EQ(idAt(board, 1), refused);
    // The table's row count must match the model, not just the array.
    EXPECT_EQ(board->tableView()->numberOfRowsInSection(0), 10);
    auto goods = server->state().catalogue.goodsById(std::stoll(refused));
    ASSERT_TRUE(goods);
    auto rows = driver.findAllByText(goods->name);
    // Only visible labels count, so off-screen or reused cells carrying the same name do not.
    EXPECT_EQ(std::count_if(rows.begin(), rows.end(), [&](auto& view) { return driver.isVisible(*view); }), 1);
}

// After the refresh the board holds only the first 10. The refused 13th favourite must stay out of
// them and come back only when its own second page loads.
TEST_F(FavouritesTest, ARefusedGoodsBeyondAFreshFirstPageComesBackWithItsOwnPageOnly) {
    auto board = openFavourites();
    ASSERT_TRUE(board);
    (void)driver.scrollToText(board->tableView(), "no such goods", true, 4);
    ASSERT_TRUE(waitFor([&] { return board->goodsArray().size() == 20; })) << board->goodsArray().size();
    host.advance(0.5);
    // The 13th favourite, on the second page; the shop refuses its delete but holds the
    // answer until a pull-down's first page, which ends before it, has landed.
    const std::string refused = idAt(board, 12);
    auto goods = server->state().catalogue.goodsById(std::stoll(refused));
    ASSERT_TRUE(goods);
    ASSERT_TRUE(driver.scrollToText(board->tableView(), goods->name));
    auto gate = holdRefusal();
    swipeDelete(board, 12);
    // The delete removes the row at once: 20 become 19.
    EXPECT_EQ(board->goodsArray().size(), 19u);
    // The pull-down needs the table at its top to start a refresh.
    board->tableView()->setContentOffset(CGPointMake(0, -board->tableView()->contentInset().top));
    host.advance(0.5);
    EXPECT_TRUE(driver.drag({180, 200}, {180, 520}, 0.5, 10, 0.2));
    ASSERT_TRUE(waitFor([&] { return board->goodsArray().size() == 10; }));
    host.advance(1);
    gate->open();
    ASSERT_TRUE(waitFor([&] { return overlayText() == "服务器繁忙，请稍后再试"; })) << overlayText();
    host.advance(2);

    // Load-more pages on to the end of the list: every favourite of the shop shows once,
    // the refused one at its place in the shop's list.
    for (int page = 0; page < 2; ++page) {
        const auto before = board->goodsArray().size();
        (void)driver.scrollToText(board->tableView(), "no such goods", true, 4);
        ASSERT_TRUE(waitFor([&] { return board->goodsArray().size() > before; })) << before;
        host.advance(0.5);
    }
    std::vector<std::string> shown;
    for (std::size_t row = 0; row < board->goodsArray().size(); ++row) shown.push_back(idAt(board, row));
    EXPECT_EQ(std::count(shown.begin(), shown.end(), refused), 1);
    // The refusal left the shop unchanged, so the board ends with all of its favourites, 23.
    EXPECT_EQ(shown.size(), storedFavourites().size());
    EXPECT_EQ(board->tableView()->numberOfRowsInSection(0), 23);
    EXPECT_EQ(idAt(board, 12), refused);
    const auto* last = lastRequestTo("/Account/CusProductFavList");
    ASSERT_TRUE(last);
    // The last list request still skipped 20, so the earlier removal did not shift the paging
    // offsets.
    EXPECT_EQ(last->field("Skip"), "20");
}

TEST_F(FavouritesTest, AnEmptyOrMalformedFirstPageEmptiesTheList) {
    auto board = openFavourites();
    ASSERT_TRUE(board);
    // The cases are an empty list, Data that is not a list, and a failure code; each must leave no
    // rows.
    for (const char* body : {R"({"Code":200,"Data":[]})", R"({"Code":200,"Data":{"Not":"a list"}})", R"({"Code":500,"Message":"x"})"}) {
        testshop::ScriptedReply reply;
        reply.body = body;
        reply.contentType = "application/json";
        server->scriptReply("/Account/CusProductFavList", reply);
        board->postDatas(0);
        ASSERT_TRUE(waitFor([&] { return board->goodsArray().empty(); })) << body;
        EXPECT_EQ(board->tableView()->numberOfRowsInSection(0), 0) << body;
        // Back to the shop's real replies, so the reload refills 10 rows and the next case starts
        // from a full list.
        server->clearScriptedReplies();
        board->postDatas(0);
        ASSERT_TRUE(waitFor([&] { return board->goodsArray().size() == 10; })) << body;
    }
}

class HistoryTest : public MyTabTest {
protected:
    // A minimal goods named "商品 " plus its id, with fixed prices.
    static std::shared_ptr<VLShopping> goods(int id) {
        auto item = std::make_shared<VLShopping>();
        item->product_ID = std::to_string(id);
        item->name = "商品 " + std::to_string(id);
        item->present = "10.00";
        item->original = "12.00";
        item->urlImage = std::nullopt;  // stored as ""
        return item;
    }
    // Opens the history board, reads its ids in order, and checks the table shows as many rows. A
    // missing board compares -1 against the ids' size, so that check fails. It goes back to the
    // tab each time, so the helper can be called again.
    std::vector<std::string> shownIds() {
        tapRow("我的浏览记录");
        auto board = top<VLMyShopHistoryBoard>();
        std::vector<std::string> ids;
        if (board)
            for (auto& item : board->goodsArray()) ids.push_back(item->product_ID.value_or(""));
        EXPECT_EQ(board ? board->tableView()->numberOfRowsInSection(0) : -1, static_cast<long>(ids.size()));
        backToMy();
        return ids;
    }
};

TEST_F(HistoryTest, TheLatestTwelveOpenedGoodsShowNewestFirstEachOnce) {
    // Clears history left by earlier tests so the first read is empty.
    NSUserDefaults::standardUserDefaults().removeObjectForKey(kVLGoodsHistoryKey);
    EXPECT_TRUE(shownIds().empty());

    // Thirteen inserts with at most 12 kept, so 1001 drops off: 1013 down to 1002 remain.
    // Re-inserting 1005 lifts it to the front without a second copy, and the null insert changes
    // nothing.
    for (int id = 1001; id <= 1013; ++id) VLSearchHistoryUtil::insertShopHistory(goods(id));
    VLSearchHistoryUtil::insertShopHistory(goods(1005));  // opened again: moves to the front
    VLSearchHistoryUtil::insertShopHistory(nullptr);
    EXPECT_EQ(shownIds(), (std::vector<std::string>{"1005", "1013", "1012", "1011", "1010", "1009", "1008", "1007",
                                                    "1006", "1004", "1003", "1002"}));
    tapRow("我的浏览记录");
    EXPECT_TRUE(driver.findByText("商品 1005"));
    EXPECT_TRUE(driver.writeScreenshot(screenshotPath("history.png")));

    // Entries hold property-list values only; a missing picture is stored as "".
    Value stored = NSUserDefaults::standardUserDefaults().arrayForKey(kVLGoodsHistoryKey);
    ASSERT_EQ(stored.count(), 12u);
    EXPECT_EQ(stored[0]["urlImage"], Value(""));
    // Entries carry haveParam, stored as false for these goods.
    EXPECT_EQ(stored[0]["haveParam"], Value::boolean(false));
    EXPECT_EQ(stored[0]["name"], Value("商品 1005"));
}

}  // namespace
