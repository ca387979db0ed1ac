// The find-goods board against the demo shop: the class column with its red bar, the grid
// of tail classes, tiles opening their goods lists, search from the bar and the bell.

#include "../support/ImagePixels.h"
#include "AppCore/News/VLNewsBoard.h"
#include "Catalogue/Classification/VLClassificationBoard.h"
#include "Catalogue/Classification/VLGoodsClassCell.h"
#include "Catalogue/Classification/VLGoodsClassModel.h"
#include "Catalogue/GoodsList/VLSearchShopBoard.h"
#include "Catalogue/Home/VLMessageBell.h"
#include "Catalogue/Router/VLCellFinder.h"
#include "Catalogue/Search/VLSearchText.h"
#include "Catalogue/VLCatalogueColors.h"
#include "CatalogueFixture.h"
#include "uikit/CALayer.h"
#include "uikit/UIBarButtonItem.h"
#include "uikit/UILabel.h"
#include "uikit/UINavigationItem.h"
#include "uikit/scroll/UIScrollView.h"
#include "uikit/text/UITextView.h"

namespace {

class ClassificationBoardTest : public CatalogueTest {
protected:
    // Pushes a board of the given type and waits until its class list has loaded, then lets timed
    // layout work run.
    std::shared_ptr<VLClassificationBoard> open(int type = 0) {
        auto board = std::make_shared<VLClassificationBoard>(type);
        // The board stores the click handler, so the handler holds a weak pointer to keep the
        // board from owning itself.
        std::weak_ptr<VLClassificationBoard> weak = board;
        board->itemClick([weak](const std::shared_ptr<NSObject>& model) { VLCellFinder::modelClick(model, weak.lock()); });
        nav->pushViewController(board, false);
        host.runPending();
        // Prints the view tree when the classes never arrive.
        EXPECT_TRUE(waitFor([&] { return !board->dataSource().empty(); })) << driver.viewTree();
        host.advance(0.5);
        return board;
    }
    void scriptClasses(const std::string& data) {
        testshop::ScriptedReply reply;
        // Wraps the data in a Code 200 envelope so the reply looks successful and only its Data
        // differs.
        reply.body = R"({"Code":200,"Message":"","Data":)" + data + "}";
        server().scriptReply("/Class/More", reply);
    }
    // The names of the grid's tiles, in order.
    std::vector<std::string> tileNames() {
        std::vector<std::string> names;
        // Reads only visible text views, so tile names from hidden cells or other boards are left
        // out.
        for (auto& text : driver.findAllOfType<UITextView>())
            if (driver.isVisible(*text)) names.push_back(text->text());
        return names;
    }
    std::shared_ptr<UILabel> entryLabel(const std::string& name) {
        return std::dynamic_pointer_cast<UILabel>(driver.findByText(name));
    }
    static bool isColour(const std::shared_ptr<UIColor>& color, const std::shared_ptr<UIColor>& expected) {
        // A null colour never matches.
        return color && color->isEqual(*expected);
    }
};

TEST_F(ClassificationBoardTest, ClassesFillTheColumnAndTheFirstIsSelectedWithItsTiles) {
    auto board = open();
    // The demo shop has ten classes, fetched with one request.
    ASSERT_EQ(board->dataSource().size(), 10u);
    EXPECT_EQ(board->title(), "找好货");
    EXPECT_EQ(requestsTo("/Class/More").size(), 1u);
    // The grid sits right of the 90-point column: x 90, width 375 − 90 = 285, full height 667.
    EXPECT_EQ(board->tableView()->frame(), CGRectMake(90, 0, 375 - 90, 667));
    EXPECT_EQ(board->leftColumn()->contentSize().height, 15 * VLClassificationBoard::kRowHeight);

    auto first = board->leftColumn()->viewWithTag(VLClassificationBoard::kEntryTag);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->frame(), CGRectMake(0, 0, 90, VLClassificationBoard::kRowHeight));
    EXPECT_TRUE(isColour(first->backgroundColor(), UIColor::whiteColor()));
    EXPECT_TRUE(isColour(entryLabel("母婴")->textColor(), vlAccentColor()));
    EXPECT_TRUE(isColour(entryLabel("美妆")->textColor(), UIColor::lightGrayColor()));
    // The red bar is a sublayer of the selected entry's layer, so it moves with the selection.
    EXPECT_EQ(board->layerView()->superlayer().get(), first->layer().get());
    EXPECT_EQ(tileNames(), (std::vector<std::string>{"婴儿奶粉", "成长奶粉", "纸尿裤", "拉拉裤", "奶瓶", "辅食"}));

    // Two rows of three tiles: the row is as tall as both with their gaps.
    double t = (375 - 130) / 3.0;
    // With t = 245 / 3 ≈ 81.67 and tile height t / 0.59 ≈ 138.42, six tiles fill two rows: 2 ×
    // 148.42 + 20 ≈ 316.8.
    auto height = board->tableViewHeightForRowAtIndexPath(*board->tableView(), NSIndexPath{0, 0});
    EXPECT_NEAR(*height, 2 * (t / 0.59 + 10) + 20, 1e-3);

    auto shot = driver.screenshot();
    screenshot("classification-first");
    // The red bar at the selected entry's left edge, the white entry, the grey tile pictures.
    double scale = shot->scale();
    // Converts points to screenshot pixels with the screenshot's scale.
    auto at = [&](double x, double y) { return pixel(*shot, int(x * scale), int(y * scale)); };
    EXPECT_EQ(at(1, 64 + 25), (RGBA{239, 46, 42, 255}));
    EXPECT_EQ(at(40, 64 + 5), (RGBA{255, 255, 255, 255}));
}

TEST_F(ClassificationBoardTest, TappingAClassShowsItsTilesAndTappingItAgainKeepsTheGrid) {
    auto board = open();
    tapText("美妆");
    EXPECT_EQ(board->selectedIndex(), 1);
    auto second = board->leftColumn()->viewWithTag(VLClassificationBoard::kEntryTag + 1);
    EXPECT_EQ(board->layerView()->superlayer().get(), second->layer().get());
    EXPECT_TRUE(isColour(entryLabel("母婴")->textColor(), UIColor::lightGrayColor()));
    EXPECT_TRUE(isColour(entryLabel("美妆")->textColor(), vlAccentColor()));
    auto tiles = tileNames();
    ASSERT_FALSE(tiles.empty());
    // None of the first class's tiles remain once the second class is selected.
    EXPECT_EQ(std::count(tiles.begin(), tiles.end(), "婴儿奶粉"), 0);
    screenshot("classification-second");

    // The same entry again: no reload, so the cell's tiles stay the same views.
    auto cell = std::dynamic_pointer_cast<VLGoodsClassCell>(board->tableView()->cellForRowAtIndexPath(NSIndexPath{0, 0}));
    ASSERT_TRUE(cell);
    auto tileBefore = cell->contentView()->subviews().front();
    tapText("美妆");
    // The first subview is the same object, so the cell was not rebuilt.
    EXPECT_EQ(cell->contentView()->subviews().front(), tileBefore);
}

TEST_F(ClassificationBoardTest, ATileOpensTheGoodsListOfItsClass) {
    auto board = open();
    tapText("成长奶粉");
    host.advance(0.5);
    // The tapped tile pushes a goods list titled with its class name.
    auto list = std::dynamic_pointer_cast<VLSearchShopBoard>(nav->topViewController());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->title(), "成长奶粉");
    ASSERT_TRUE(waitFor([&] { return !list->goods().empty(); }));
    auto sent = requestsTo("/Product/ProductList");
    ASSERT_FALSE(sent.empty());
    // The last list request carries the tapped class's id as CateId.
    EXPECT_EQ(sent.back().field("CateId"), "10102");
}

TEST_F(ClassificationBoardTest, TilesLayOutInThreeColumnsAndRowHeightFollowsTheirCount) {
    // Seven tail classes, one entry not a dictionary, and a class that is not one either.
    std::string tails;
    for (int i = 1; i <= 7; ++i) tails += R"({"ID":)" + std::to_string(i) + R"(,"Name":"T)" + std::to_string(i) + R"(","ImgUrl":""},)";
    // The string "x" among the tails and the 5 in the top-level list are not dictionaries and are
    // skipped, leaving one class with seven tiles.
    scriptClasses(R"([{"Name":"七类","TailClasses":[)" + tails + R"("x"]}, 5])");
    auto board = open();
    ASSERT_EQ(board->dataSource().size(), 1u);
    ASSERT_EQ(board->dataSource()[0]->goodsClassArray.size(), 7u);
    EXPECT_EQ(board->dataSource()[0]->goodsClassArray[0]->type, 30u);
    double t = (375 - 130) / 3.0, h = t / 0.59;
    auto height = board->tableViewHeightForRowAtIndexPath(*board->tableView(), NSIndexPath{0, 0});
    // Seven tiles need three rows of three, so the row is 3 × (h + 10) + 20.
    EXPECT_NEAR(*height, 3 * (h + 10) + 20, 1e-3);
    auto cell = std::dynamic_pointer_cast<VLGoodsClassCell>(board->tableView()->cellForRowAtIndexPath(NSIndexPath{0, 0}));
    ASSERT_TRUE(cell);
    auto tiles = cell->contentView()->subviews();
    ASSERT_EQ(tiles.size(), 7u);
    // Tile 4 is in row 1, column 1: x = 10 + (t + 10) = t + 20 and y = 10 + (h + 10) = h + 20,
    // which shows a 10-point margin and gap.
    EXPECT_NEAR(tiles[4]->frame().origin.x, t + 20, 1e-3);
    EXPECT_NEAR(tiles[4]->frame().origin.y, h + 20, 1e-3);
    // Tile 6 starts row 2 at the left margin, so its y is 10 + 2 × (h + 10).
    EXPECT_NEAR(tiles[6]->frame().origin.x, 10, 1e-3);
    EXPECT_NEAR(tiles[6]->frame().origin.y, 2 * (h + 10) + 10, 1e-3);
    EXPECT_NEAR(tiles[0]->frame().size.height, h, 1e-3);
}

TEST_F(ClassificationBoardTest, FailedOrOddClassRepliesLeaveColumnAndGridEmpty) {
    // A string, an empty array and an object in place of an array each leave the board empty.
    for (const char* data : {R"("none")", "[]", R"({"Name":"x"})"}) {
        scriptClasses(data);
        auto board = std::make_shared<VLClassificationBoard>(0);
        nav->pushViewController(board, false);
        ASSERT_TRUE(waitFor([&] { return !requestsTo("/Class/More").empty(); }));
        // Gives the reply time to be handled before checking that nothing was built.
        host.advance(1);
        host.runPending();
        EXPECT_TRUE(board->dataSource().empty()) << data;
        EXPECT_FALSE(board->leftColumn()->viewWithTag(VLClassificationBoard::kEntryTag)) << data;
        EXPECT_EQ(board->tableView()->numberOfRowsInSection(0), 0) << data;
        // Popping the board and clearing the requests keeps the next round's wait from seeing this
        // round's request.
        nav->popViewControllerAnimated(false);
        server().clearRequests();
    }
}

TEST_F(ClassificationBoardTest, SearchFromTheBarOpensTheListForTheWordAndTheCoverEndsEditing) {
    auto board = open();
    auto field = board->searchText();
    ASSERT_TRUE(field);
    // The search field stands in the navigation bar as its title view.
    EXPECT_EQ(board->navigationItem()->titleView(), field);

    // A tap beside the field while editing ends it without searching.
    ASSERT_TRUE(driver.tap(field));
    // Editing lays a cover view over the board.
    ASSERT_TRUE(board->view()->viewWithTag(VLClassificationBoard::kCoverTag));
    // A tap on the cover away from the field ends editing and removes the cover, without
    // navigating.
    ASSERT_TRUE(driver.tapPoint(CGPointMake(200, 300)));
    host.advance(0.5);
    EXPECT_FALSE(board->view()->viewWithTag(VLClassificationBoard::kCoverTag));
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_EQ(nav->topViewController(), board);

    ASSERT_TRUE(driver.tap(field));
    ASSERT_TRUE(driver.type("奶粉"));
    ASSERT_TRUE(driver.pressReturn());
    host.advance(0.5);
    auto list = std::dynamic_pointer_cast<VLSearchShopBoard>(nav->topViewController());
    ASSERT_TRUE(list);
    // The results board's title quotes the search word.
    EXPECT_EQ(list->title(), "\"奶粉\"的搜索结果");
    EXPECT_FALSE(board->view()->viewWithTag(VLClassificationBoard::kCoverTag));
    ASSERT_TRUE(waitFor([&] { return !requestsTo("/Product/ProductList").empty(); }));
    EXPECT_EQ(requestsTo("/Product/ProductList").back().field("KeyWord"), "奶粉");

    // Back on the board the field is in the bar again.
    nav->popViewControllerAnimated(false);
    host.advance(0.5);
    // Coming back puts the field into a view hierarchy again.
    EXPECT_TRUE(field->superview());
}

TEST_F(ClassificationBoardTest, TabRootShowsTheLogoAndTheBellOpensMessagesWithoutSignIn) {
    auto board = std::make_shared<VLClassificationBoard>(1);
    // Type 1 marked as top makes the board a tab root, so it becomes the root of a new navigation
    // controller.
    board->setIsTop(true);
    nav = UINavigationController::initWithRootViewController(board);
    host.window()->setRootViewController(nav);
    host.runPending();
    ASSERT_TRUE(waitFor([&] { return !board->dataSource().empty(); }));
    host.advance(0.5);
    std::shared_ptr<UIView> logo;
    for (auto& item : board->navigationItem()->leftBarButtonItems())
        if (item->customView()) logo = item->customView();
    ASSERT_TRUE(logo);
    // The logo is the custom view among the left bar items, sized 55 × 17.
    EXPECT_EQ(logo->frame().size, CGSizeMake(55, 17));
    screenshot("classification-tab");

    auto bell = board->bellView();
    ASSERT_TRUE(bell);
    EXPECT_FALSE(bell->isUnreadShown());
    // The bell follows the news board's unread flag at once.
    VLNewsBoard::sharedInstance()->setHasUnread(true);
    EXPECT_TRUE(bell->isUnreadShown());
    // The tap leaves the dot; the centre clears the flag once it shows, and the dot follows.
    ASSERT_TRUE(driver.tap(bell));
    // The tap alone leaves the dot; after half a second the news board is on top, its flag is
    // cleared, and the dot goes with it.
    EXPECT_TRUE(bell->isUnreadShown());
    host.advance(0.5);
    EXPECT_EQ(nav->topViewController(), VLNewsBoard::sharedInstance());
    EXPECT_FALSE(bell->isUnreadShown());
}

}  // namespace
