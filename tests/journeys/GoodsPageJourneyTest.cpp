// From a goods list to the cart: the goods page with its pictures, header, reviews and
// option chooser, the chosen option put in the cart on the shop, and the cart it opens.

#include "JourneyFixture.h"

#include "Catalogue/Goods/VLShopping.h"
#include "Catalogue/GoodsDetail/VLChoiceView.h"
#include "Catalogue/GoodsDetail/VLShopDetailsBoard.h"
#include "Catalogue/GoodsList/VLSearchShopBoard.h"
#include "Catalogue/Home/VLHomeBoard.h"
#include "Catalogue/Search/VLSearchText.h"
#include "AppCore/Widgets/Carousel/CZScrollerView.h"
#include "Orders/Cart/VLShopBoard.h"
#include "uikit/UIButton.h"
#include "uikit/UILabel.h"

namespace {

class GoodsPageJourney : public JourneyTest {};

TEST_F(GoodsPageJourney, PicturesHeaderReviewsAndChooserPutTheChosenOptionInTheCart) {
    auto home = delegate->homeBoard();
    settle([&] { return home->slidingMenus().size() > 1; });
    tapView(home->searchField());
    settle([&] { return home->searchView() != nullptr; });
    ASSERT_TRUE(driver.type("奶粉\n"));
    std::shared_ptr<VLSearchShopBoard> list;
    settle([&] { return (list = top<VLSearchShopBoard>()) && list->goods().size() > 1; });
    ASSERT_TRUE(list);
    auto chosen = list->goods()[1];
    ASSERT_EQ(chosen->product_ID, "1018");  // 经典款 1段, 2段 (sold out) and 3段 (three left)
    tapText(chosen->name);

    std::shared_ptr<VLShopDetailsBoard> goods;
    settle([&] {
        return (goods = top<VLShopDetailsBoard>()) && !goods->shop()->present.empty() && goods->commentArray().size() == 2 &&
               picturesInSight(1);
    });
    ASSERT_TRUE(goods);
    step("goods");
    for (auto* shown : {"贝恩嘉 进口学生高钙奶粉", "￥171.00", "手机专享价", "快递：10元", "选择颜色、款式", "加入购物车", "立即购买"})
        EXPECT_TRUE(shows(shown)) << shown;
    ASSERT_TRUE(goods->scroller());
    host.advance(3.5);
    EXPECT_EQ(goods->scroller()->currentPage(), 1);  // the carousel turns by itself
    ASSERT_TRUE(driver.scrollToText(goods->tableView(), "查看全部评论"));
    settle([] { return true; });
    step("goods-reviews");
    EXPECT_TRUE(shows("尔莫评论"));
    goods->tableView()->setContentOffset(CGPointMake(0, -goods->tableView()->contentInset().top));
    host.advance(0.5);

    // "加入购物车" before a choice opens the chooser; the third option, two of it.
    tapText("加入购物车");
    settle([&] { return goods->popView()->superview() != nullptr; });
    host.advance(1);
    step("chooser");
    EXPECT_EQ(requestsTo("/Account/CartAdd"), 0);
    auto options = goods->popView()->optionButtons();
    ASSERT_EQ(options.size(), 3u);
    tapView(options[2]);
    tapView(driver.findByText("+"));
    EXPECT_EQ(goods->popView()->numberLabel()->text(), "2");
    tapView(goods->popView()->purchaseButton(0));
    settle([] { return overlayText() == "添加成功,在购物车等亲~"; });
    step("added");
    auto lines = server->state().carts.lines(kCustomer);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].goodsId, 1018);
    EXPECT_EQ(lines[0].count, 2);
    host.advance(3);
    EXPECT_TRUE(shows("已选经典款、3段"));

    // The page's cart button opens the cart with its total bar and check-out button in sight.
    tapView(goods->barButton(2));
    std::shared_ptr<VLShopBoard> cart;
    settle([&] { return (cart = top<VLShopBoard>()) && cart->listArray().size() == 1 && picturesInSight(1); });
    step("cart");
    EXPECT_TRUE(shows("购物车(1)"));
    EXPECT_TRUE(shows("贝恩嘉 进口学生高钙奶粉"));
    EXPECT_TRUE(shows("结算"));
    EXPECT_TRUE(shows("￥0.00"));
}

}  // namespace
