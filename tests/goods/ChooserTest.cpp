// Choosing a colour and style and a count on the chooser sheet, and what the page does with
// them: adding to the cart on the server, buying now, and the messages for what is missing.

#include "Catalogue/Goods/VLDetailsColorModel.h"
#include "Catalogue/GoodsDetail/VLChoiceView.h"
#include "GoodsPageFixture.h"
#include "tests/support/GoodsWithoutOptions.h"
#include "Orders/ConfirmOrder/VLConfirmOrderBoard.h"
#include "Orders/Order/VLProduct.h"
#include "uikit/CALayer.h"
#include "uikit/UIButton.h"
#include "uikit/UILabel.h"

namespace {

class ChooserTest : public GoodsPageTest {
protected:
    // Taps a bottom-bar button and waits for the sheet to be in place.
    void openChooserWith(const std::shared_ptr<VLShopDetailsBoard>& board, int barIndex) {
        tap(board->barButton(barIndex));
        ASSERT_TRUE(waitFor([&] { return board->popView()->superview() != nullptr; }));
        host.advance(VLGoodsPageBoard::kSlideSeconds / 2);  // tilting away, before lying back
        EXPECT_EQ(board->view()->layer()->transform(), VLGoodsPageBoard::firstTransform());
        screenshot("goods-chooser-tilt");
        host.advance(1);
    }
    std::shared_ptr<UIButton> option(const std::shared_ptr<VLShopDetailsBoard>& board, const std::string& title) {
        for (auto& button : board->popView()->optionButtons())
            if (button->titleForState(UIControlStateNormal) == title) return button;
        ADD_FAILURE() << "no option " << title;
        return nullptr;
    }
    void tapCount(const char* sign) {
        tapText(sign);
        host.advance(0.05);
    }
};

// The chooser's messages, as a suite of their own.
class ChooserMessagesTest : public ChooserTest {};

TEST_F(ChooserTest, TheChosenOptionAndCountGoIntoTheCartOnTheServer) {
    auto board = openGoods("1023");
    openChooserWith(board, 3);  // "加入购物车" before any choice opens the sheet, adding nothing
    EXPECT_EQ(requestsTo("/Account/CartAdd"), 0);
    auto sheet = board->popView();
    ASSERT_EQ(sheet->optionButtons().size(), 2u);
    // The first option is preselected; the page knows it at once.
    EXPECT_TRUE(sheet->optionButtons()[0]->isSelected());
    EXPECT_EQ(board->selectedColorModel()->color_Nm, "经典款");
    EXPECT_EQ(board->view()->layer()->transform(), VLGoodsPageBoard::secondTransform(board->view()->bounds().size.height));
    // The panel ends at the screen's bottom with its purchase buttons, 40 points of it below.
    auto panel = sheet->choiceView()->convertRectToView(sheet->choiceView()->bounds(), nullptr);
    EXPECT_DOUBLE_EQ(panel.maxY(), 667 + 40);
    EXPECT_DOUBLE_EQ(sheet->purchaseButton(1)->convertRectToView(sheet->purchaseButton(1)->bounds(), nullptr).maxY(), 667);
    screenshot("goods-chooser");

    tap(option(board, "有机款 1段"));
    EXPECT_EQ(board->selectedColorModel()->color_ID, "2");
    EXPECT_EQ(board->button_index(), 1);
    tap(option(board, "经典款 1段"));
    tapCount("+");
    tapCount("+");
    EXPECT_EQ(sheet->numberLabel()->text(), "3");
    EXPECT_EQ(board->number(), 3);
    tap(sheet->purchaseButton(0));
    ASSERT_TRUE(waitForOverlay("添加成功,在购物车等亲~"));
    auto lines = server->state().carts.lines(kCustomer);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].goodsId, 1023);
    EXPECT_EQ(lines[0].colorId, "1");
    EXPECT_EQ(lines[0].styleId, "1");
    EXPECT_EQ(lines[0].count, 3);

    // The sheet slid away and the page lies flat again; the option row shows the choice.
    host.advance(1);
    EXPECT_FALSE(sheet->superview());
    EXPECT_EQ(board->view()->layer()->transform(), CATransform3DIdentity);
    EXPECT_TRUE(driver.findByText("已选经典款、1段"));

    // With a choice made, "加入购物车" adds at once; beyond the limit of 5 the shop says why.
    tap(board->barButton(3));
    ASSERT_TRUE(waitForOverlay("该商品每人限购5件"));
    EXPECT_EQ(server->state().carts.lines(kCustomer)[0].count, 3);
}

TEST_F(ChooserTest, ASoldOutOptionIsRefusedWithTheShopsMessage) {
    auto board = openGoods("1023");
    openChooserWith(board, 3);
    tap(option(board, "有机款 1段"));
    tap(board->popView()->purchaseButton(0));
    ASSERT_TRUE(waitForOverlay("商品库存不足"));
    EXPECT_TRUE(server->state().carts.lines(kCustomer).empty());
}

TEST_F(ChooserMessagesTest, TheCountStaysWithinOneAndNinetyNine) {
    auto board = openGoods("1023");
    openChooserWith(board, 3);
    auto sheet = board->popView();
    tapCount("-");
    EXPECT_EQ(overlayText(), "商品不能小于一件");
    EXPECT_EQ(sheet->numberLabel()->text(), "1");
    host.advance(3);  // the message goes
    for (int i = 1; i < 99; ++i) tapCount("+");
    EXPECT_EQ(sheet->numberLabel()->text(), "99");
    tapCount("+");
    EXPECT_EQ(overlayText(), "商品不能超出库存");
    EXPECT_EQ(board->number(), 99);
    host.advance(3);

    // Closed by a tap beside the panel and opened again: the page's count and choice return.
    tap(sheet->subviews().front());
    host.advance(1);
    EXPECT_FALSE(sheet->superview());
    tapText("已选经典款、1段");
    ASSERT_TRUE(waitFor([&] { return sheet->superview() != nullptr; }));
    EXPECT_EQ(sheet->numberLabel()->text(), "99");
    EXPECT_TRUE(sheet->optionButtons()[0]->isSelected());
}

TEST_F(ChooserTest, BuyNowHandsOneLineAndItsTotalToConfirmOrder) {
    auto board = openGoods("1023");
    openChooserWith(board, 4);
    tapCount("+");
    tap(board->popView()->purchaseButton(1));
    host.advance(1);
    auto confirm = top<VLConfirmOrderBoard>();
    ASSERT_TRUE(confirm);
    ASSERT_EQ(confirm->products().size(), 1u);
    auto& line = *confirm->products()[0];
    EXPECT_EQ(line.goods, board->shop());
    EXPECT_EQ(line.num, 2);
    EXPECT_EQ(line.color->style_Nm, "1段");
    EXPECT_EQ(confirm->totalPrice(), "647.80");
}

TEST_F(ChooserMessagesTest, AListWithoutOptionsLeavesNothingChosenAndBuyingAsksForAChoice) {
    server->scriptReply("/Product/ProductItem", {R"({"Code":200,"Data":[],"Message":""})"});
    auto board = openGoods("1023");
    openChooserWith(board, 4);
    EXPECT_TRUE(board->popView()->optionButtons().empty());
    tap(board->popView()->purchaseButton(1));
    EXPECT_EQ(overlayText(), "请选择商品分类");
    EXPECT_TRUE(board->popView()->superview()) << "the sheet stays open";
    EXPECT_FALSE(top<VLConfirmOrderBoard>());
}

TEST_F(ChooserMessagesTest, GoodsWithoutOptionsCannotBeChosenAddedOrBought) {
    takeOptionsAway(server->state(), 1006);
    auto board = openGoods("1006");
    EXPECT_EQ(board->shop()->haveitems, "0");
    struct Case {
        int bar;
        const char* message;
    } cases[] = {{3, "该商品没有分类,不能加入购物车"}, {4, "该商品没有分类,不能购买"}};
    for (auto& c : cases) {
        tap(board->barButton(c.bar));
        EXPECT_EQ(overlayText(), c.message);
        host.advance(3);
    }
    tapText("选择颜色、款式");
    ASSERT_TRUE(waitForOverlay("该商品没有分类"));
    host.advance(1);
    EXPECT_FALSE(board->popView()->superview());
    EXPECT_EQ(requestsTo("/Account/CartAdd"), 0);
}

}  // namespace
