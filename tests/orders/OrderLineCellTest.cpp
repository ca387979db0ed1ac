/*
 * Checks that an order line cell shows the same things whether it is built with type "1" or "2".
 * It shows the count, the current price and the colour and style options. The old price is struck
 * out and set 3 points right of the current price, and the picture sits at a fixed frame.
 */
#include "AppCore/Widgets/Small/UICustomLineLabel.h"
#include "Catalogue/Goods/VLDetailsColorModel.h"
#include "Catalogue/Goods/VLShopping.h"
#include "Orders/Order/VLMyAllOrderCell.h"
#include "Orders/Order/VLProduct.h"
#include "SignedInFixture.h"
#include "uikit/UIImageView.h"
#include "uikit/UILabel.h"
#include "uikit/scroll/UITableView.h"

namespace {

using OrderLineCellTest = SignedInTest;

TEST_F(OrderLineCellTest, ALineShowsCountPricesAndOptionsWhateverTheType) {
    auto line = std::make_shared<VLProduct>();
    line->num = 2;
    line->goods = std::make_shared<VLShopping>();
    line->goods->name = "贝恩嘉 家庭装婴儿配方奶粉";
    line->goods->present = "12.50";
    line->goods->original = "15.00";
    line->goods->urlImage = server->imageBaseURL() + "goods/milk-1.jpg";
    line->color = std::make_shared<VLDetailsColorModel>();
    line->color->color_Nm = "经典款";
    line->color->style_Nm = "1段";
    // Each type gets a fresh cell bound to the same line.
    for (const char* type : {"1", "2"}) {
        SCOPED_TRACE(type);
        auto cell = std::make_shared<VLMyAllOrderCell>("order_line", type);
        cell->setFrame(CGRectMake(0, 0, 375, 100));
        cell->setProduct(line, nullptr);
        root->view()->addSubview(cell);
        // Lets the cell lay out before its labels and frames are read.
        host.advance(0.1);
        EXPECT_TRUE(driver.findByText("x2"));
        EXPECT_TRUE(driver.findByText("￥12.50"));
        EXPECT_TRUE(driver.findByText("颜色分类: 经典款 1段"));
        EXPECT_EQ(cell->oldPriceLabel()->text(), "￥15.00");
        EXPECT_EQ(cell->oldPriceLabel()->lineType(), 2);
        EXPECT_EQ(cell->oldPriceLabel()->frame().origin.x,
                  cell->priceLabel()->frame().origin.x + cell->priceLabel()->frame().size.width + 3);
        EXPECT_EQ(cell->picture()->frame(), CGRectMake(15, 10, 80, 80));
        // Removed so the next pass's findByText sees only the new cell.
        cell->removeFromSuperview();
    }
}

}  // namespace
