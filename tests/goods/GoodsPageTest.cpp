// The goods page of a demo goods: what it shows, and how its sections follow what arrived.

#include "Catalogue/GoodsDetail/VLShopDetailsCell.h"
#include "Catalogue/Search/VLSearchHistoryUtil.h"
#include "GoodsPageFixture.h"
#include "Orders/Review/VLCommentModel.h"
#include "uikit/UIImageView.h"
#include "uikit/UILabel.h"
#include "uikit/scroll/UITableView.h"

namespace {

using Section = VLShopDetailsBoard::Section;

// Page 1023 lists eight sections in a fixed order. The counts that follow (3 carousel pictures, 2
// description images, 5 parameter rows, a 2-review preview and 1 entry in goodsArray) all come
// from the demo shop's record for that goods, so a change to the demo data moves them.
TEST_F(GoodsPageTest, ShowsTheGoodsWithPicturesHeaderOptionsPromotionsDescriptionParametersAndReviews) {
    auto board = openGoods("1023");
    auto& table = *board->tableView();
    ASSERT_EQ(board->numberOfSectionsInTableView(table), 8);
    const Section expected[] = {Section::Pictures, Section::Header, Section::Options, Section::Promotions,
                                Section::Description, Section::Parameters, Section::Reviews, Section::AllReviews};
    for (long s = 0; s < 8; ++s) EXPECT_EQ(board->sectionKind(s), expected[s]) << s;
    EXPECT_EQ(board->imageArray().size(), 3u);
    EXPECT_EQ(board->webImageArray().size(), 2u);  // the text item of the description makes no row
    // Section 5 is Parameters in the expected order above, so its five rows are the goods'
    // parameters.
    EXPECT_EQ(table.numberOfRowsInSection(5), 5);
    EXPECT_EQ(board->commentArray().size(), 2u);
    EXPECT_EQ(board->goodsArray().size(), 1u);

    EXPECT_TRUE(driver.findByText("小禾苗 热卖儿童成长奶粉"));
    EXPECT_TRUE(driver.findByText("￥323.90"));
    EXPECT_TRUE(driver.findByText("选择颜色、款式"));
    EXPECT_TRUE(driver.findByText("快递：10元"));
    EXPECT_EQ(board->shop()->haveitems, "1");
    // The visit leads the browsing history.
    auto history = VLSearchHistoryUtil::getShopHistory();
    ASSERT_FALSE(history.empty());
    EXPECT_EQ(history.front()->product_ID, "1023");
    EXPECT_EQ(history.front()->name, "小禾苗 热卖儿童成长奶粉");
    // The carousel's pictures come through the image cache.
    auto pages = board->scroller()->scrollView()->subviews();
    ASSERT_FALSE(pages.empty());
    // The second subview of the carousel's scroll view must be an image view. Its image has to
    // arrive from the cache before the screenshot is taken.
    auto picture = std::dynamic_pointer_cast<UIImageView>(pages[1]);
    ASSERT_TRUE(picture);
    EXPECT_TRUE(waitFor([&] { return picture->image() != nullptr; }));
    host.advance(0.5);
    screenshot("goods-page-top");
    // The postage row states the rule the shop charges by.
    ASSERT_TRUE(driver.scrollToText(board->tableView(), "满200元包邮，不满200元收取运费10元，下单后48小时内发货"));
    host.advance(0.5);
    screenshot("goods-page-postage");

    // Every request of the page is signed; the review preview asks for two.
    auto reviews = lastRequestTo("/Product/ProductReviewList");
    ASSERT_TRUE(reviews);
    EXPECT_EQ(reviews->field("Num"), "2");
    EXPECT_EQ(reviews->field("CusNo"), std::to_string(kCustomer));
    // Valid is the test shop's verdict on the request's signature. The detail request is held to
    // the same check on the next line.
    EXPECT_EQ(reviews->signature, testshop::SignatureStatus::Valid);
    EXPECT_EQ(lastRequestTo("/Product/ProductDetailV2")->signature, testshop::SignatureStatus::Valid);

    // Scrolling to the footer row brings the last review into view. The advance lets those cells
    // lay out before their text is searched.
    ASSERT_TRUE(driver.scrollToText(board->tableView(), "查看全部评论"));
    host.advance(1);
    EXPECT_TRUE(driver.findByText("尔莫评论"));
    screenshot("goods-page-bottom");
}

// The drag pulls the table down 300 points (y 300 to 600) over 0.5 s. The wait needs both a second
// detail request and the HUD gone. The arrays are then compared with the first load's counts, so a
// refresh that added to them would show 6 pictures instead of 3.
TEST_F(GoodsPageTest, APullDownRefreshesTheGoodsAndListsEachPartOnce) {
    auto board = openGoods("1023");
    ASSERT_EQ(requestsTo("/Product/ProductDetailV2"), 1);
    driver.drag(CGPointMake(180, 300), CGPointMake(180, 600), 0.5, 10, 0.2);
    host.advance(1);
    ASSERT_TRUE(waitFor([&] { return requestsTo("/Product/ProductDetailV2") == 2 && !ProgressHUD::isVisible(); }));
    host.advance(1);
    EXPECT_EQ(board->imageArray().size(), 3u);
    EXPECT_EQ(board->webImageArray().size(), 2u);
    EXPECT_EQ(board->goodsArray().size(), 1u);
    EXPECT_EQ(board->tableView()->numberOfRowsInSection(5), 5);
    // The review count is still the one request openGoods made: a refresh reloads only the goods
    // detail.
    EXPECT_EQ(requestsTo("/Product/ProductReviewList"), 1) << "the review preview is loaded once";
}

}  // namespace
