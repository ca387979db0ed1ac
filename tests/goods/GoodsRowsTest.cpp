// The rows of the goods page and its panel, filled from models: the coupon ticket in each
// variant, the review row and its heights, and the header row's fallbacks and layout.

#include <gtest/gtest.h>

#include "AppCore/Base/VLScreen.h"
#include "AppCore/Widgets/Small/UICustomLineLabel.h"
#include "Catalogue/Goods/VLShopping.h"
#include "Catalogue/GoodsDetail/VLShopDetailsCell.h"
#include "Orders/Review/VLCommentCell.h"
#include "Orders/Review/VLCommentModel.h"
#include "Promotions/Coupon/HPDiscountCell.h"
#include "Promotions/Coupon/VLDiscountModel.h"
#include "Promotions/Coupon/VLDiscountView.h"
#include "Promotions/Coupon/VLShopBtnCell.h"
#include "foundation/JSON.h"
#include "host/HeadlessHost.h"
#include "uikit/UIButton.h"
#include "uikit/UIImageView.h"
#include "uikit/UILabel.h"

namespace {

// These row tests need no shop or navigation. They build cells directly on a headless host. The
// screen is fixed at 375 × 667, so widths derived from it, such as the gift tile width 375 / 4,
// are known numbers.
class GoodsRowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        VLScreen::share().setWidth(375);
        VLScreen::share().setHeight(667);
    }
    // Builds a coupon from JSON with amount 50. Its coupon period and its ticket period differ, so
    // each variant's choice of period can be told apart. IsReceived is 1 or 0 from received.
    // isSelected is set after decoding because the JSON does not carry it.
    static std::shared_ptr<VLDiscountModel> coupon(bool received, bool selected) {
        auto model = VLDiscountModel::modelDiscountDic(JSONSerialization::decode(
            R"({"Amount":50,"Title":"满199减50","TicketType":"全场通用","BeginTime":"2026.01.01","EndTime":"2026.02.01",
                "TicketBeginTime":"2026.12.14","TicketEndTime":"2027.01.13","IsReceived":)" +
            std::string(received ? "1" : "0") + "}"));
        model->isSelected = selected;
        return model;
    }
    HeadlessHost host;
};

// Each case is a ticket type string given to the cell's constructor. pill means the pill is
// visible, stubAmount means the red stub amount shows, and selectButton means a select button
// exists at all. Only type "4" shows the ticket period; every other type shows the coupon period.
// The empty type behaves like "5".
TEST_F(GoodsRowsTest, EachTicketVariantShowsItsStubAndControl) {
    struct Case {
        const char* type;
        bool pill, stubAmount, selectButton;
        const char* validity;
    } cases[] = {
        {"1", false, true, false, "使用期2026.01.01-2026.02.01"},
        {"2", false, false, false, "使用期2026.01.01-2026.02.01"},
        {"3", false, true, false, "使用期2026.01.01-2026.02.01"},
        {"4", true, true, false, "使用期2026.12.14-2027.01.13"},
        {"5", false, false, true, "使用期2026.01.01-2026.02.01"},
        {"", false, false, true, "使用期2026.01.01-2026.02.01"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.type);
        // A fresh cell for each case, because the type is fixed when the cell is built.
        auto cell = std::make_shared<HPDiscountCell>("index_discount", c.type);
        cell->setDataDiscount(coupon(false, true));
        EXPECT_EQ(!cell->pill()->isHidden(), c.pill);
        EXPECT_EQ(!cell->redPriceLabel()->isHidden(), c.stubAmount);
        EXPECT_EQ(cell->selectedButton() != nullptr, c.selectButton);
        if (cell->selectedButton()) {
            // The model was built selected, so any select button that exists must show it.
            EXPECT_TRUE(cell->selectedButton()->isSelected());
        }
        EXPECT_EQ(cell->timeLable()->text(), c.validity);
        EXPECT_EQ(cell->priceLable()->text(), "￥50");
        EXPECT_EQ(cell->titleLabel()->text(), "满199减50");
        EXPECT_EQ(cell->currencyLable()->text(), "全场通用");
    }
}

// The same cell gets received false, then true, then false, so the taken stamp and the button
// title are checked in both directions on a refill, not only on a fresh cell. The block counts
// calls: one simulated touch-up must give exactly one.
TEST_F(GoodsRowsTest, ACollectTicketShowsWhetherItIsHeldAndReportsItsButton) {
    auto cell = std::make_shared<HPDiscountCell>("index_discount", "4");
    int claims = 0;
    cell->initDiscountButtonBlock([&](UIButton&) { ++claims; });
    for (bool received : {false, true, false}) {
        cell->setDataDiscount(coupon(received, false));
        EXPECT_EQ(cell->takenImageView()->isHidden(), !received);
        EXPECT_EQ(cell->buttonLabel()->titleForState(UIControlStateNormal), received ? "已领取" : "点击领取");
    }
    cell->buttonLabel()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(claims, 1);
}

// offsetHeight is the review text's height, computed when the model decodes. A row is offsetHeight
// + 75 without pictures and offsetHeight + 160 with them, so pictures add 85 points. A null
// HeadUrl decodes to "", and a JSON value that is not an object gives no model.
TEST_F(GoodsRowsTest, AReviewRowIsItsTextHighPlusAStripForPictures) {
    auto plain = VLCommentModel::modelCommentDic(JSONSerialization::decode(
        R"({"NickName":"晴天","CreateTime":"2026-11-24","ReviewText":"质量不错，和描述的一样。","Imgs":null})"));
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->commentType);
    EXPECT_GT(plain->offsetHeight, 0);
    EXPECT_EQ(plain->rowHeight(), plain->offsetHeight + 75);
    auto pictures = VLCommentModel::modelCommentDic(JSONSerialization::decode(
        R"({"ReviewText":"质量不错，和描述的一样。","HeadUrl":null,
            "Imgs":[{"ImgUrl":"a"},{"ImgUrl":"b"},{"ImgUrl":"c"},{"ImgUrl":"d"},{"ImgUrl":"e"}]})"));
    EXPECT_TRUE(pictures->commentType);
    EXPECT_EQ(pictures->rowHeight(), pictures->offsetHeight + 160);
    EXPECT_EQ(pictures->headUrl, "");
    EXPECT_FALSE(VLCommentModel::modelCommentDic(JSONSerialization::decode(R"("text")")));

    // A reused row shows three thumbnails at most, and none for a review without pictures.
    auto cell = std::make_shared<VLCommentCell>(UITableViewCellStyle::Default, "index_comment");
    cell->setDataCommentList(pictures);
    ASSERT_TRUE(cell->pictureStrip());
    EXPECT_EQ(cell->pictureStrip()->subviews().size(), 3u);
    // The strip starts right below the text, at offsetHeight + 75, which is the full height of a
    // plain row.
    EXPECT_EQ(cell->pictureStrip()->frame().origin.y, pictures->offsetHeight + 75);
    auto strip = cell->pictureStrip();
    // The strip is kept before refilling, so the test can check that it was removed from the view
    // tree and not only dropped from the cell.
    cell->setDataCommentList(plain);
    EXPECT_FALSE(cell->pictureStrip());
    EXPECT_FALSE(strip->superview());
}

// Price and MarketPrice are empty, and there are no follow or sales counts. The labels fall back
// to zero counts, an empty present price of zero width, and a hidden discount label. The phone
// label still sits 10 points right of the original price. The long name wraps, so nameHeight is
// above 30 and the grey band ends at nameHeight + 75.
TEST_F(GoodsRowsTest, TheHeaderRowFallsBackForMissingValuesAndGrowsWithALongName) {
    auto goods = std::make_shared<VLShopping>();
    goods->modelGoodDic(JSONSerialization::decode(
        R"({"Code":200,"Data":{"Name":"名字很长的商品名字很长的商品名字很长的商品名字很长的商品名字很长的商品","Price":"","MarketPrice":""}})"));
    auto cell = std::make_shared<VLShopDetailsCell>(UITableViewCellStyle::Default, "index_shopNew");
    cell->setDataShopNew(goods);
    EXPECT_EQ(cell->followLabel()->text(), "已有0人关注");
    EXPECT_EQ(cell->monthlySalesLabel()->text(), "月售0笔");
    EXPECT_EQ(cell->presentLabel()->text(), "");
    EXPECT_EQ(cell->presentLabel()->frame().size.width, 0);
    EXPECT_TRUE(cell->discountLabel()->isHidden());
    EXPECT_EQ(cell->phoneLabel()->frame().minX(), cell->originalLabel()->frame().maxX() + 10);
    EXPECT_GT(goods->nameHeight, 30) << "the name wraps";
    // The row the board gives it is filled exactly, down to the grey band.
    EXPECT_DOUBLE_EQ(cell->band()->frame().maxY(), goods->nameHeight + 75);
}

TEST_F(GoodsRowsTest, TheGiftRowShowsAtMostFiveTilesAndThePanelShowsGiftsOnlyForGoodsWithGifts) {
    // T is one gift tile's width, a quarter of the 375-point screen: 93.75.
    const CGFloat T = 375 / 4.0;
    struct Case {
        std::size_t gifts, tiles;
        CGFloat contentWidth;
    } cases[] = {{0, 0, 20}, {2, 2, T * 2 + 20 + 20}, {7, 5, T * 5 + 80}};
    auto cell = std::make_shared<VLShopBtnCell>(UITableViewCellStyle::Default, "index_lists");
    for (auto& c : cases) {
        SCOPED_TRACE(c.gifts);
        std::vector<std::shared_ptr<VLShopping>> gifts;
        for (std::size_t i = 0; i < c.gifts; ++i) {
            auto gift = std::make_shared<VLShopping>();
            gift->name = "赠品" + std::to_string(i);
            gift->present = "9.90";
            gifts.push_back(gift);
        }
        // The same cell is refilled in each case, so its tile count shows that the previous case's
        // tiles were removed.
        cell->setDetaolsCellData(gifts, {});
        EXPECT_EQ(cell->btnScroller()->subviews().size(), c.tiles);
        EXPECT_DOUBLE_EQ(cell->btnScroller()->contentSize().width, c.contentWidth);
    }
    // The panel is given one gift in both runs, but its gift section appears only when havegift is
    // true: one section without it, two with it.
    std::vector<std::shared_ptr<NSObject>> gifts{std::make_shared<VLShopping>()};
    for (bool havegift : {false, true}) {
        auto panel = VLDiscountView::initWithFrame(CGRectMake(0, 64, 375, 553), gifts, havegift);
        EXPECT_EQ(panel->numberOfSectionsInTableView(*panel), havegift ? 2 : 1);
    }
}

// Section 0's header is 50 high and titled "优惠券"; section 1's is 40 high and titled "赠品". Each
// title is centred on the 375-point width and at half its header's height. Two 0.5-high hairlines
// at that height run from x 15 to 10 points short of the title, and from 10 points past it to x
// 360.
TEST_F(GoodsRowsTest, ThePanelsHeaderTitlesSitInTheMiddleOfTheirHeadersBetweenTwoHairlines) {
    auto panel = VLDiscountView::initWithFrame(CGRectMake(0, 64, 375, 553), {}, true);
    for (long section : {0L, 1L}) {
        SCOPED_TRACE(section);
        auto header = panel->tableViewViewForHeaderInSection(*panel, section);
        CGFloat height = *panel->tableViewHeightForHeaderInSection(*panel, section);
        EXPECT_EQ(height, section == 0 ? 50 : 40);
        std::shared_ptr<UILabel> title;
        std::vector<CGRect> hairlines;
        for (auto& view : header->subviews()) {
            // Subviews are sorted by type: the label is the title, and any other view exactly 0.5
            // high counts as a hairline. hairlines[0] is expected to be the left one, in subview
            // order.
            if (auto label = std::dynamic_pointer_cast<UILabel>(view)) title = label;
            else if (view->frame().size.height == 0.5) hairlines.push_back(view->frame());
        }
        ASSERT_TRUE(title);
        EXPECT_EQ(title->text(), section == 0 ? "优惠券" : "赠品");
        EXPECT_DOUBLE_EQ(title->frame().midX(), 375 / 2.0);
        EXPECT_DOUBLE_EQ(title->frame().midY(), height / 2);
        ASSERT_EQ(hairlines.size(), 2u);
        for (auto& line : hairlines) EXPECT_DOUBLE_EQ(line.minY(), height / 2);
        EXPECT_DOUBLE_EQ(hairlines[0].minX(), 15);
        EXPECT_DOUBLE_EQ(hairlines[0].maxX(), title->frame().minX() - 10);
        EXPECT_DOUBLE_EQ(hairlines[1].minX(), title->frame().maxX() + 10);
        EXPECT_DOUBLE_EQ(hairlines[1].maxX(), 375 - 15);
    }
}

}  // namespace
