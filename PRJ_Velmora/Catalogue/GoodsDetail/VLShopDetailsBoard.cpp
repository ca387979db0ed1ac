/*
 * Runs the goods page's own parts on top of VLGoodsPageBoard: the header row from
 * VLShopDetailsCell, a visit record once the detail is filled, and the five-button bottom bar. The
 * bar's buttons all route through barTapped by index. The two purchase buttons check that the
 * goods has options and that one is chosen before adding to the cart or confirming an order.
 * purchaseTapped handles the chooser's answer: 1 means buy, anything else means add to cart.
 */
#include "Catalogue/GoodsDetail/VLShopDetailsBoard.h"

#include "AppCore/Base/QXViewBoard+HUD.h"
#include "AppCore/Base/VLScreen.h"
#include "Catalogue/Goods/VLDetailsColorModel.h"
#include "Catalogue/Goods/VLShopping.h"
#include "Catalogue/GoodsDetail/VLGoodsPageLinks.h"
#include "Catalogue/GoodsDetail/VLShopDetailsCell.h"
#include "Catalogue/VLCatalogueColors.h"
#include "Orders/Cart/VLShopBoard.h"
#include "QXControls/Categories/UIButton/UIButton+Block.h"
#include "uikit/UIButton.h"
#include "uikit/UILabel.h"
#include "uikit/UINavigationController.h"
#include "uikit/graphics/UIFont.h"

void VLShopDetailsBoard::viewDidLoad() {
    // The base set-up runs first, then the table, data, page, bar and comment requests in that
    // order.
    VLGoodsPageBoard::viewDidLoad();
    setUpGoodsTable();
    getDatas();
    setUpGoodsPage();
    shopClickView();
    postCommentList();
    buttonIndex_ = 0;
}

// Called once the base board has filled shop_; that is when the visit is recorded.
void VLShopDetailsBoard::detailFilled() { vlRecordGoodsVisit(shop_); }

std::shared_ptr<UITableViewCell> VLShopDetailsBoard::pageCell(UITableView& table, Section) {
    // Rows are reused under "index_shopNew" and refilled from shop_ each time, so a reused row
    // never keeps stale goods.
    auto cell = std::dynamic_pointer_cast<VLShopDetailsCell>(table.dequeueReusableCellWithIdentifier("index_shopNew"));
    if (!cell) {
        cell = std::make_shared<VLShopDetailsCell>(UITableViewCellStyle::Default, "index_shopNew");
        cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
    }
    cell->setDataShopNew(shop_);
    return cell;
}

// Matches the cell's layout exactly: the grey band ends 75 points below the top of a name of this
// height.
CGFloat VLShopDetailsBoard::pageRowHeight(Section) const { return shop_->nameHeight + 75; }

// ---- the bottom bar

void VLShopDetailsBoard::shopClickView() {
    auto bar = addBottomBar();
    CGFloat W = VLScreen::share().width();
    const char* icons[] = {"客服", "收藏", "购物车"};
    const CGFloat iconWidths[] = {17, 18, 19.5};
    // The three icon buttons are each a sixth of the width and fill the left half. The two
    // purchase buttons are each a quarter and fill the right half. On a 360-wide screen the icons
    // are 60 wide and the purchase buttons are 90 wide, at x 180 and 270.
    CGFloat w = W / 6;
    for (int i = 0; i < 3; ++i) {
        barButtons_[i] = iconBarButton(icons[i], iconWidths[i], CGRectMake(w * i, 0, w, 50));
        bar->addSubview(barButtons_[i]);
    }
    const char* purchases[] = {"加入购物车", "立即购买"};
    std::shared_ptr<UIColor> colours[] = {UIColor::colorWithRed(241 / 255.0, 137 / 255.0, 61 / 255.0, 1), vlAccentColor()};
    for (int i = 0; i < 2; ++i) {
        auto button = UIButton::buttonWithType(UIButtonType::Custom);
        button->setFrame(CGRectMake(W / 2 + W / 4 * i, 0, W / 4, 50));
        button->setBackgroundColor(colours[i]);
        button->setTitle(purchases[i], UIControlStateNormal);
        button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
        button->titleLabel()->setFont(UIFont::systemFontOfSize(14));
        barButtons_[3 + i] = button;
        bar->addSubview(button);
    }
    // Each handler holds the board weakly and carries its button's index, so a tap after the board
    // is gone does nothing.
    std::weak_ptr<VLShopDetailsBoard> weak = sharedAs<VLShopDetailsBoard>();
    for (int i = 0; i < 5; ++i)
        addTouchUpInsideEventHandler(*barButtons_[i], [weak, i](UIButton&) {
            if (auto self = weak.lock()) self->barTapped(i);
        });
}

void VLShopDetailsBoard::barTapped(int index) {
    // Customer service and favourite work without a signed-in user; the cart and purchase buttons
    // stop here if needsUser() says so.
    if (index == 0) {
        openCustomerService();
        return;
    }
    if (index == 1) {
        favouriteTapped(barButtons_[1]);
        return;
    }
    if (needsUser()) return;
    if (index == 2) {
        // Opened from the cart, the cart button goes back to it; otherwise a new cart board is
        // pushed with setIsFirst(true).
        if (detail_) {
            leftButtonItem();
        } else if (auto nav = navigationController()) {
            auto cart = std::make_shared<VLShopBoard>();
            cart->setIsFirst(true);
            nav->pushViewController(cart, true);
        }
        return;
    }
    // Index 3 is add to cart and index 4 is buy now; they differ only in the error text and the
    // final step.
    bool adding = index == 3;
    // Goods sold without options cannot be put in the cart or bought as a line.
    if (shop_->haveitems == "0") {
        showError(*this, adding ? "该商品没有分类,不能加入购物车" : "该商品没有分类,不能购买");
    } else if (!selectedColorModel_->color_Nm) {
        postGoodsClassify();
    } else if (adding) {
        cartAdd();
    } else {
        pushConfirmBoard();
    }
}

void VLShopDetailsBoard::purchaseTapped(long index) {
    // Buying needs a chosen option and shows "请选择商品分类" without closing the chooser. Otherwise the
    // chooser closes before the sign-in check and the confirm board.
    if (index == 1) {
        if (!selectedColorModel_->color_Nm) {
            showError(*this, "请选择商品分类");
            return;
        }
        close();
        if (!needsUser()) pushConfirmBoard();
        return;
    }
    // Any other index adds to the cart: close, check for a user, add, then reload the table.
    close();
    if (needsUser()) return;
    cartAdd();
    reloadData();
}
