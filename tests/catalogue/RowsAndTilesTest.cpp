// The goods tile, the price control and the goods page's rows, filled from models.

#include <gtest/gtest.h>

#include "AppCore/Base/VLScreen.h"
#include "AppCore/Widgets/Small/UICustomLineLabel.h"
#include "Catalogue/Goods/VLParameterModel.h"
#include "Catalogue/Goods/VLShopping.h"
#include "Catalogue/Goods/VLWebImageModel.h"
#include "Catalogue/GoodsDetail/VLDiscountCell.h"
#include "Catalogue/GoodsDetail/VLGoodDetailsCell.h"
#include "Catalogue/GoodsDetail/VLParameterCell.h"
#include "Catalogue/GoodsList/VLFilterArrow.h"
#include "Catalogue/GoodsList/VLShoppingCell.h"
#include "Catalogue/GoodsList/VLShoppingView.h"
#include "Catalogue/GoodsList/VLSortFilterButton.h"
#include "Catalogue/Router/VLAlbumModel.h"
#include "CatalogueFixture.h"
#include "foundation/JSON.h"
#include "uikit/UIButton.h"
#include "uikit/UIImageView.h"
#include "uikit/UILabel.h"
#include "uikit/graphics/UIImage.h"

namespace {

// Builds a goods model with only the present price, original price and name set. Every other field
// keeps the model's default, so each test sets only what it checks.
std::shared_ptr<VLShopping> goods(const std::string& present, const std::string& original, const std::string& name = "围巾") {
    auto model = std::make_shared<VLShopping>();
    model->present = present;
    model->original = original;
    model->name = name;
    return model;
}

// A tile made before any model shows sample prices, and a model that is not a VLShopping leaves
// them. For a goods, the test expects "￥" plus the present price, the cart button shown or hidden
// by length, and the original price placed beside the price.
TEST(GoodsTile, SamplePricesUntilAGoodsAndThePricePairWithinTheTile) {
    VLScreen::share().setWidth(375);
    auto size = VLShoppingCell::tileSize(375);
    VLShoppingView tile(CGRectMake(0, 0, size.width, size.height));
    // W is the tile's width on a 375-point screen. The two price labels must fit in W less 20
    // points of margin.
    CGFloat W = size.width;
    EXPECT_EQ(tile.priceLabel()->text(), "￥312.22");
    EXPECT_EQ(tile.originalPrice()->text(), "￥1334.99");
    // The original price carries line type 2 from construction, before any goods fills the tile.
    EXPECT_EQ(tile.originalPrice()->lineType(), 2);
    tile.fillDataShoppingView(std::make_shared<VLAlbumModel>());  // not a goods: nothing changes
    EXPECT_EQ(tile.priceLabel()->text(), "￥312.22");

    struct Case {
        const char* present;
        const char* original;
        bool iconShown;
    };
    // The prices run from short, through eight digits, to thirteen and sixteen digits before the
    // point. The icon is expected for the short and empty prices and hidden for the two long ones.
    // The empty case must still give "￥" alone.
    for (auto c : {Case{"99.00", "199.00", true}, Case{"12345678.90", "98765432.10", false}, Case{"", "", true},
                   Case{"1234567890123.00", "9876543210987654.00", false}}) {
        SCOPED_TRACE(c.present);
        tile.fillDataShoppingView(goods(c.present, c.original));
        EXPECT_EQ(tile.priceLabel()->text(), std::string("￥") + c.present);
        EXPECT_EQ(tile.shopBtn()->isHidden(), !c.iconShown);
        auto price = tile.priceLabel()->frame(), old = tile.originalPrice()->frame();
        // The original price starts 3 points past the price's right edge, whatever its width. A
        // price label ending at 80 puts the old price at 83.
        EXPECT_EQ(old.origin.x, price.maxX() + 3);
        // The two prices never take more than the tile's width less its margins.
        EXPECT_LE(price.size.width + old.size.width, W - 20 + 1e-9);
    }
}

// The two tiles carry tags 1213 and 1214, and the second starts 30 points past the first's width.
// With 4 as the index the second tile is hidden; with 5 it shows.
TEST_F(CatalogueTest, RowShowsOneOrTwoTilesAndEachTileOpensItsOwnGoods) {
    auto cell = std::make_shared<VLShoppingCell>(UITableViewCellStyle::Default, "identifier_shop");
    cell->setFrame(CGRectMake(0, 100, 375, 300));
    root->view()->addSubview(cell);
    auto& row = *cell;
    EXPECT_EQ(row.tile(0)->tag(), 1213);
    EXPECT_EQ(row.tile(1)->tag(), 1214);
    // A first tile 170 wide puts the second tile's left edge at 200.
    EXPECT_EQ(row.tile(1)->frame().origin.x, 30 + row.tile(0)->frame().size.width);
    int opened = 0;
    // Each fill passes a closure that writes its own index into opened, so a later tap shows which
    // closure a tile kept.
    row.setDataShopping(goods("1", "2"), 4, [&] { opened = 4; });
    EXPECT_TRUE(row.tile(1)->isHidden());
    row.setDataShopping(goods("1", "2"), 5, [&] { opened = 5; });
    EXPECT_FALSE(row.tile(1)->isHidden());
    // Filling a reused row replaces what its tiles open.
    row.setDataShopping(goods("1", "2"), 6, [&] { opened = 6; });
    row.setDataShopping(goods("1", "2"), 7, [&] { opened = 7; });
    // Pending host work runs before the taps, so they meet the row as the last two fills left it.
    host.runPending();
    // Tile 0 must call the closure from the fill with 6, and tile 1 the one from the fill with 7.
    // The closures from the fills with 4 and 5 are no longer reached.
    ASSERT_TRUE(driver.tap(std::static_pointer_cast<UIView>(row.tile(0))));
    EXPECT_EQ(opened, 6);
    ASSERT_TRUE(driver.tap(std::static_pointer_cast<UIView>(row.tile(1))));
    EXPECT_EQ(opened, 7);
}

// The control starts titled "价格" with the pictures "1-3-2" over "1-3-1". Type 2 changes only the
// lower picture and turns the title away from black. Type 0 restores both.
TEST(PriceControl, ArrowPicturesAndTitleColourByType) {
    VLSortFilterButton button(CGRectMake(0, 0, 125, 44));
    auto pictures = [&] {
        return button.arrow()->top()->image()->name() + "/" + button.arrow()->bottom()->image()->name();
    };
    EXPECT_EQ(button.title()->text(), "价格");
    EXPECT_EQ(pictures(), "1-3-2/1-3-1");
    button.setType(2);
    EXPECT_EQ(pictures(), "1-3-2/1-3-4");
    EXPECT_FALSE(button.title()->textColor()->isEqual(*UIColor::blackColor()));
    button.setType(0);
    EXPECT_EQ(pictures(), "1-3-2/1-3-1");
    EXPECT_TRUE(button.title()->textColor()->isEqual(*UIColor::blackColor()));
    // The arrow's own setType(1) changes the upper picture to "1-3-3". The unknown type 3 that
    // follows leaves both pictures as they are.
    button.arrow()->setType(1);
    button.arrow()->setType(3);  // no such type: the pictures stay
    EXPECT_EQ(pictures(), "1-3-3/1-3-1");
}

// For each mix of coupon and gift, and for postage heights 0, 17 and 34, the promotion cell must
// show just the listed rows. They stack 30 points apart from y 5, whether the cell is new or
// reused.
TEST(DetailRows, PromotionRowsByTicketAndGift) {
    VLScreen::share().setWidth(375);
    using R = VLDiscountCell::Row;
    struct Case {
        bool ticket, gift;
        std::vector<R> shown;
    };
    // Postage is always shown. The points row appears only when the goods has both a coupon and a
    // gift.
    const Case cases[] = {
        {true, false, {R::Coupon, R::Postage}},
        {false, true, {R::Gift, R::Postage}},
        {false, false, {R::Postage}},
        {true, true, {R::Coupon, R::Gift, R::Points, R::Postage}},
    };
    // An empty postage, one line and two.
    for (CGFloat measured : {0.0, 17.0, 34.0}) {
        // Each fill sets points to "120" and an empty postage text, so those two label texts are
        // the same in every case. Only the two flags and the measured height vary.
        auto fill = [measured](VLDiscountCell& cell, const Case& c) {
            auto model = goods("1", "2");
            model->haveTicket = c.ticket;
            model->havegift = c.gift;
            model->points = "120";
            model->postage = "";
            model->postageHeight = measured;
            cell.setDataDiscount(model);
        };
        for (const Case& c : cases) {
            // A new cell, and one the table reuses after a goods of each kind.
            for (const Case* before : {static_cast<const Case*>(nullptr), &cases[0], &cases[1], &cases[2], &cases[3]}) {
                SCOPED_TRACE(std::to_string(c.ticket) + std::to_string(c.gift) + " after " +
                             (before ? std::to_string(before->ticket) + std::to_string(before->gift) : "none") +
                             ", postage measured " + std::to_string(measured));
                VLDiscountCell cell(UITableViewCellStyle::Default, "index_discount");
                if (before) fill(cell, *before);
                fill(cell, c);
                EXPECT_EQ(cell.descriptionLabel(R::Points)->text(), "购买此商品可得120积分");
                EXPECT_EQ(cell.descriptionLabel(R::Postage)->text(), "");
                // With all four rows the expected tops are 5, 35, 65 and 95; with coupon and
                // postage only, 5 and 35.
                CGFloat y = 5;
                for (int row = 0; row < 4; ++row) {
                    bool shown = std::find(c.shown.begin(), c.shown.end(), R(row)) != c.shown.end();
                    EXPECT_EQ(cell.tagLabel(R(row))->isHidden(), !shown) << row;
                    if (!shown) continue;
                    // The rows that apply stand one under the other.
                    EXPECT_EQ(cell.tagLabel(R(row))->frame().origin.y, y) << row;
                    EXPECT_EQ(cell.descriptionLabel(R(row))->frame().origin.y, y) << row;
                    y += 30;
                }
                // The arrow goes with the coupon row: shown exactly when the goods has a ticket.
                EXPECT_EQ(cell.arrow()->isHidden(), !c.ticket);
                // The postage reaches to 5 points from the right edge, as high as measured + 8;
                // with coupons and a gift every row stays as made: one row high, 10 from the edge.
                const bool asMade = c.ticket && c.gift;
                // For every mix except both, the postage ends at 370 and stands measured + 8 high:
                // 8, 25 or 42. With both it ends at 365 and is 25 high.
                auto postage = cell.descriptionLabel(R::Postage)->frame();
                EXPECT_EQ(postage.maxX(), 375 - (asMade ? 10 : 5));
                EXPECT_EQ(postage.size.height, asMade ? 25 : measured + 8);
            }
        }
    }
}

// At 320 wide, an empty value gives a 30-high value label, and a long value takes the model's
// valueHeight, which must exceed 45. The picture row starts 300 high. A 750 × 1500 picture makes
// it 320 wide and 320 × 1500 / 750 = 640 high.
TEST(DetailRows, ParameterAndDescriptionPictureRows) {
    VLScreen::share().setWidth(320);
    VLParameterCell parameterRow(UITableViewCellStyle::Default, "index_parameter");
    auto parameter = VLParameterModel::modelParameterDic(JSONSerialization::decode(R"({"Name":"产地","Value":""})"));
    parameterRow.setDataParameterList(parameter);
    EXPECT_EQ(parameterRow.nameLabel()->text(), "产地");
    EXPECT_EQ(parameterRow.valueLabel()->text(), "");
    EXPECT_EQ(parameterRow.valueLabel()->frame().size.height, 30);
    auto longValue = VLParameterModel::modelParameterDic(JSONSerialization::decode(
        R"({"Name":"温馨提示","Value":"商品图片仅供参考，因拍摄灯光及显示器色差等原因，实物颜色可能与图片略有差异，请以收到的实物为准。"})"));
    parameterRow.setDataParameterList(longValue);
    EXPECT_EQ(parameterRow.valueLabel()->frame().size.height, longValue->valueHeight);
    EXPECT_GT(longValue->valueHeight, 45);

    VLGoodDetailsCell pictureRow(UITableViewCellStyle::Default, "index_webImage");
    EXPECT_EQ(pictureRow.container()->frame().size.height, 300);
    auto picture = VLWebImageModel::modelWebImageDic(
        JSONSerialization::decode(R"({"Content":"d.jpg","ImgWidth":750,"ImgHeight":1500,"Type":1})"));
    pictureRow.setDataImageView(picture);
    EXPECT_EQ(pictureRow.container()->frame().size.width, 320);
    EXPECT_EQ(pictureRow.container()->frame().size.height, 640);
    EXPECT_EQ(pictureRow.m_imageView()->frame().size.height, 640);
    // The screen width is a shared setting, so it goes back to 375 for later code in the same
    // process.
    VLScreen::share().setWidth(375);
}

}  // namespace
