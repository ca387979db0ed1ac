// The boards nothing opens: the overseas coming-soon board with the sample layout its table
// answers for, the goods description page against the shop, the corner badges, the album
// board and the drop-down filter view.

#include "../support/ImagePixels.h"
#include "Catalogue/Description/VLShopImageBoard.h"
#include "Catalogue/Goods/VLShopping.h"
#include "Catalogue/GoodsList/VLShoppingCell.h"
#include "Catalogue/GoodsList/VLShoppingView.h"
#include "Catalogue/Overseas/VLCoverFlowCell.h"
#include "Catalogue/Overseas/VLOverListCell.h"
#include "Catalogue/Overseas/VLOverseasBoard.h"
#include "Catalogue/Overseas/VLShopImageCell.h"
#include "Catalogue/Overseas/VLTriangleView.h"
#include "Catalogue/Unreached/VLAlbumBoard.h"
#include "Catalogue/Unreached/VLProductView.h"
#include "Catalogue/Unreached/VLSpecialModel.h"
#include "CatalogueFixture.h"
#include "kits/picker/EndlessPicturePicker.h"
#include "uikit/UIButton.h"
#include "uikit/UIImageView.h"
#include "uikit/UILabel.h"
#include "uikit/graphics/UIImage.h"
#include "web/UIWebView.h"

namespace {

class OverseasAndDescriptionTest : public CatalogueTest {
protected:
    // Turns points into screenshot pixels by the image's scale; at scale 2, point (370, 560) is
    // pixel (740, 1120).
    RGBA at(const std::shared_ptr<UIImage>& shot, double x, double y) {
        return pixel(*shot, int(x * shot->scale()), int(y * shot->scale()));
    }
    // Opens the description page of a goods and waits for the shop's answer, if one is asked.
    std::shared_ptr<VLShopImageBoard> openDescription(std::optional<std::string> productId, bool pageExpected = true) {
        auto goods = std::make_shared<VLShopping>();
        goods->product_ID = productId;
        auto board = std::make_shared<VLShopImageBoard>();
        board->setGoods(goods);
        nav->pushViewController(board, false);
        host.advance(0.5);
        // Only a goods with an id sends a request, so waitFor is skipped without one.
        if (productId) {
            EXPECT_TRUE(waitFor([&] { return !requestsTo("/Product/ProductDesc").empty(); }));
        }
        // The reply, then the page and its pictures.
        if (productId && pageExpected) {
            // A content height past 700 is the sign that the page and its pictures are laid out.
            // The run is capped at 10.
            driver.runUntil([&] { return board->webView()->scrollView()->contentSize().height > 700; }, 10);
        }
        host.advance(0.5);
        // Runs whatever work is still queued, so the board is settled before the caller checks it.
        host.runPending();
        return board;
    }
};

TEST_F(OverseasAndDescriptionTest, OverseasBoardShowsOnlyItsTitleAndComingSoonPicture) {
    auto board = std::make_shared<VLOverseasBoard>();
    nav->pushViewController(board, false);
    host.advance(0.5);
    EXPECT_EQ(board->title(), "找好货");
    EXPECT_EQ(board->tableView()->numberOfSections(), 0);
    std::shared_ptr<UIImageView> picture;
    for (auto& view : board->view()->subviews())
        if (auto image = std::dynamic_pointer_cast<UIImageView>(view)) picture = image;
    ASSERT_TRUE(picture && picture->image());
    EXPECT_EQ(picture->image()->name(), "敬请期待-找好货");
    EXPECT_FALSE(picture->image()->isPlaceholder());
    // The 360-point picture is centred: (375 − 360) / 2 = 7.5.
    EXPECT_EQ(picture->frame(), CGRectMake(7.5, 27, 360, 640));
    screenshot("overseas");
}

TEST_F(OverseasAndDescriptionTest, OverseasSampleLayoutAnswersEverySection) {
    auto board = std::make_shared<VLOverseasBoard>();
    nav->pushViewController(board, false);
    host.advance(0.5);
    auto& table = *board->tableView();
    double W = 375;
    // Seven empty entries give the goods rows something to lay out. Section 7 answers like section
    // 4, with the same header texts.
    board->shopListArray.resize(7);
    struct Case {
        long section;
        long rows;
        std::string cellClass;
        double height;
        double headerHeight;
        std::vector<std::string> headerTexts;
    } cases[] = {
        {0, 1, "UITableViewCell", W / 2.25, 0, {}},
        {1, 1, "VLCoverFlowCell", W / 2.88, 0, {}},
        {2, 2, "VLOverListCell", W / 2.26 + 15 + ((W - 45) / 2 / 0.66 + 15) * 4, 40, {"全球精选好货"}},
        {3, 1, "VLShopImageCell", ((W - 45) / 2 / 2.12 + 15) * 2 + 15, 40, {"玩具", "全球精选大牌"}},
        {4, 1, "VLShopImageCell", ((W - 45) / 2 / 2.12 + 15) * 2 + 15, 40, {"美妆", "全球精选大牌"}},
        {7, 1, "VLShopImageCell", ((W - 45) / 2 / 2.12 + 15) * 2 + 15, 40, {"美妆", "全球精选大牌"}},
    };
    for (auto& c : cases) {
        EXPECT_EQ(board->tableViewNumberOfRowsInSection(table, c.section), c.rows);
        auto cell = board->tableViewCellForRowAtIndexPath(table, NSIndexPath{c.section, 0});
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->className(), c.cellClass) << c.section;
        EXPECT_NEAR(*board->tableViewHeightForRowAtIndexPath(table, NSIndexPath{c.section, 0}), c.height, 1e-6) << c.section;
        EXPECT_EQ(*board->tableViewHeightForHeaderInSection(table, c.section), c.headerHeight);
        std::vector<std::string> texts;
        if (auto header = board->tableViewViewForHeaderInSection(table, c.section))
            for (auto& view : header->subviews())
                if (auto label = std::dynamic_pointer_cast<UILabel>(view)) texts.push_back(label->text());
        EXPECT_EQ(texts, c.headerTexts) << c.section;
    }
    // The banner is made once, with two pictures.
    auto first = board->tableViewCellForRowAtIndexPath(table, NSIndexPath{0, 0});
    EXPECT_EQ(board->numberOfImages(), 2);
    EXPECT_EQ(board->imageViewAtIndex(0)->frame(), CGRectMake(0, 0, W, W / 2.25));

    // The goods rows hold seven sample tiles with their corner badges.
    auto list = std::dynamic_pointer_cast<VLOverListCell>(board->tableViewCellForRowAtIndexPath(table, NSIndexPath{2, 0}));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->shopListArray().size(), 7u);
    long badges = 0;
    // Walks every depth of the view tree, since badges sit inside the tiles, not directly in the
    // content view.
    std::function<void(const std::shared_ptr<UIView>&)> count = [&](const std::shared_ptr<UIView>& view) {
        if (std::dynamic_pointer_cast<VLTriangleView>(view)) ++badges;
        for (auto& sub : view->subviews()) count(sub);
    };
    count(list->contentView());
    EXPECT_EQ(badges, 7);
    // tileW is 165.
    double tileW = (W - 45) / 2;
    auto tiles = list->contentView()->subviews();
    ASSERT_EQ(tiles.size(), 8u);  // the banner, then the tiles
    // Subview 4 is the fourth tile: the second column at 165 + 30 = 195 points. Its row is the
    // second, at 165 / 0.69 + 15 + 165.93 + 30 ≈ 450.06.
    EXPECT_NEAR(tiles[4]->frame().origin.x, tileW + 30, 1e-6);
    EXPECT_NEAR(tiles[4]->frame().origin.y, (tileW / 0.69 + 15) + W / 2.26 + 30, 1e-6);

    // The picker: five pictures, the middle one in front, the others lower and fainter.
    auto flow = std::dynamic_pointer_cast<VLCoverFlowCell>(board->tableViewCellForRowAtIndexPath(table, NSIndexPath{1, 0}));
    ASSERT_TRUE(flow);
    auto picker = flow->picker();
    // The height is W / 2.66 ≈ 140.98.
    EXPECT_EQ(picker->frame(), CGRectMake(10, 0, W - 20, W / 2.66));
    EXPECT_EQ(picker->itemSize(), CGSizeMake(100, 80));
    EXPECT_EQ(picker->selectedIndex(), 0u);
    // Scrolling round past the last picture comes back to the first.
    for (int step = 1; step <= 5; ++step) {
        auto scroll = picker->scrollView();
        scroll->setContentOffset(CGPointMake(scroll->contentOffset().x + 100, 0));
        EXPECT_EQ(picker->selectedIndex(), std::size_t(step % 5));
    }
}

TEST_F(OverseasAndDescriptionTest, DescriptionPageShowsTheServedHtml) {
    auto board = openDescription("1001");
    auto sent = requestsTo("/Product/ProductDesc");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].field("productid"), "1001");
    auto web = board->webView();
    // The frame is the screen height less 50 points: 617.
    EXPECT_EQ(web->frame(), CGRectMake(0, 0, 375, 667 - 50));
    EXPECT_TRUE(web->scalesPageToFit());
    // The page's grey, and the goods' two pictures at the screen's width (about 300 points
    // tall each) under the texts.
    EXPECT_GT(web->scrollView()->contentSize().height, 600);
    auto shot = driver.screenshot();
    screenshot("description");
    // This point, near the right edge, falls on the page's own grey background.
    EXPECT_EQ(at(shot, 370, 560), (RGBA{241, 241, 241, 255}));
}

TEST_F(OverseasAndDescriptionTest, DescriptionPageStaysEmptyWithoutGoodsOrText) {
    auto none = openDescription(std::nullopt);
    EXPECT_TRUE(requestsTo("/Product/ProductDesc").empty());
    EXPECT_EQ(none->webView()->scrollView()->contentSize().height, 0);
    nav->popViewControllerAnimated(false);

    // A dictionary with Html, an array and a number are each scripted as Data. None of them lays
    // out a page.
    for (const char* data : {R"({"Html":"<p>x</p>"})", "[1]", "12"}) {
        testshop::ScriptedReply reply;
        reply.body = std::string(R"({"Code":200,"Message":"","Data":)") + data + "}";
        server().scriptReply("/Product/ProductDesc", reply);
        // Clearing earlier requests makes the helper's wait see only this round's request.
        server().clearRequests();
        // pageExpected is false, so the helper does not wait for a 700-point page.
        auto board = openDescription("1001", false);
        host.advance(0.5);
        host.runPending();
        EXPECT_EQ(board->webView()->scrollView()->contentSize().height, 0) << data;
        nav->popViewControllerAnimated(false);
    }
}

TEST_F(OverseasAndDescriptionTest, CornerBadgesFillTheirTopLeftTriangle) {
    struct Case {
        std::shared_ptr<UIView> view;
        double side;
    } cases[] = {{std::make_shared<VLTriangleView>(CGRectMake(0, 100, 60, 60)), 50},
                 {std::make_shared<VLGoodTriangleView>(CGRectMake(100, 100, 60, 60)), 40}};
    for (auto& c : cases) root->view()->addSubview(c.view);
    host.advance(0.1);
    auto shot = driver.screenshot();
    for (auto& c : cases) {
        // Converting to the window (a null view) gives the point in screenshot coordinates.
        CGPoint o = c.view->convertPointToView(CGPointZero, nullptr);
        // Points at 0.4 of the side lie inside the triangle. For side 50, (20, 20) is red and (30,
        // 30) shows white.
        EXPECT_EQ(at(shot, o.x + 3, o.y + 3), (RGBA{255, 0, 0, 255}));
        EXPECT_EQ(at(shot, o.x + c.side * 0.4, o.y + c.side * 0.4), (RGBA{255, 0, 0, 255}));
        // Past the diagonal the page shows through.
        EXPECT_EQ(at(shot, o.x + c.side * 0.6, o.y + c.side * 0.6), (RGBA{255, 255, 255, 255}));
    }
}

TEST_F(OverseasAndDescriptionTest, AlbumBoardListsItsSampleEntriesInRowsOfTwo) {
    auto board = std::make_shared<VLAlbumBoard>();
    nav->pushViewController(board, false);
    host.advance(0.5);
    EXPECT_EQ(board->title(), "商品列表");
    // Seven sample entries in rows of two fill four rows.
    EXPECT_EQ(board->imageArray().size(), 7u);
    EXPECT_EQ(board->imageArray()[6], "touxiang6");
    EXPECT_EQ(board->tableView()->numberOfRowsInSection(0), 4);
    // 330 × 0.5 / 0.69 + 20 ≈ 259.13.
    EXPECT_NEAR(*board->tableViewHeightForRowAtIndexPath(*board->tableView(), NSIndexPath{0, 0}), 330 * 0.5 / 0.69 + 20, 1e-6);
    // A sample entry is no goods: a tap opens nothing.
    auto cell = std::dynamic_pointer_cast<VLShoppingCell>(board->tableView()->cellForRowAtIndexPath(NSIndexPath{0, 0}));
    ASSERT_TRUE(cell);
    ASSERT_TRUE(driver.tap(cell->tile(0)));
    host.advance(0.5);
    // Nothing is pushed, so the album board stays on top.
    EXPECT_EQ(nav->topViewController(), board);
}

TEST_F(OverseasAndDescriptionTest, FilterViewKeepsTheRowsChosenInEachColumn) {
    auto view = VLProductView::initWithFrame(CGRectMake(0, 64, 375, 44));
    root->view()->addSubview(view);
    view->shopBrandArray(Value::array({Value("奶粉"), Value("纸尿裤")}), Value::array({Value("销量"), Value("价格")}),
                         Value::array({Value::dictionary({{"title", Value("国际")}, {"data", Value::array({Value("贝恩嘉"), Value("小禾苗")})}}),
                                       Value::dictionary({{"title", Value("国产")}, {"data", Value::array({Value("云朵")})}})}));
    host.advance(0.1);
    // After the data is set, this index already reads 1.
    EXPECT_EQ(view->currentData1SelectedIndex, 1);
    auto menu = view->menu();
    ASSERT_EQ(menu->titleButtons().size(), 3u);
    // Columns and rows as the menu's taps choose them.
    menu->openColumn(0);
    EXPECT_EQ(menu->openColumnIndex(), 0);
    // Each triple is a column, a left row and a right row, where −1 means no right row. Choosing
    // only a left row records parentIndex and keeps the column open.
    menu->chooseRow({0, 1, -1});
    EXPECT_EQ(view->parentIndex, 1);
    EXPECT_EQ(menu->openColumnIndex(), 0);  // the right list waits for its row
    // Choosing the right row records childrenIndex and closes the menu (−1). The column title then
    // shows the chosen group's first item.
    menu->chooseRow({0, 1, 0});
    EXPECT_EQ(view->childrenIndex, 0);
    EXPECT_EQ(menu->openColumnIndex(), -1);
    EXPECT_EQ(menu->titleButtons()[0]->titleForState(UIControlStateNormal), "云朵");
    menu->openColumn(1);
    menu->chooseRow({1, 1, -1});
    EXPECT_EQ(view->typeIndex, 1);
    menu->openColumn(2);
    // Choosing in the third column also sets childrenIndex, and that column's title takes the
    // second sort entry.
    menu->chooseRow({2, 1, -1});
    EXPECT_EQ(view->childrenIndex, 1);
    EXPECT_EQ(menu->titleButtons()[2]->titleForState(UIControlStateNormal), "价格");
    // A non-dictionary gives no model, while even an empty dictionary gives one.
    EXPECT_FALSE(VLSpecialModel::modelSpecialDic(Value("x")));
    EXPECT_TRUE(VLSpecialModel::modelSpecialDic(Value::dictionary({})));
}

}  // namespace
