// The goods pages' bottom bar pieces, the option fetch, the cart and confirm order.

#include <cstdio>
#include <cstdlib>

#include "AppCore/Account/FKUser.h"
#include "AppCore/Account/QNLoginBoard.h"
#include "AppCore/Base/QXViewBoard+HUD.h"
#include "AppCore/Base/VLAmount.h"
#include "AppCore/Base/VLScreen.h"
#include "AppCore/Config/VLAppConfig.h"
#include "AppCore/Network/QNEncryption.h"
#include "AppCore/Network/ZWNetworkManager.h"
#include "Catalogue/Goods/VLDetailsColorModel.h"
#include "Catalogue/Goods/VLShopping.h"
#include "Catalogue/GoodsDetail/VLChoiceView.h"
#include "Catalogue/GoodsDetail/VLGoodsPageBoard.h"
#include "Catalogue/VLCatalogueColors.h"
#include "Orders/ConfirmOrder/VLConfirmOrderBoard.h"
#include "Orders/Order/VLProduct.h"
#include "QXServices/Categories/NSObject/NSObject+TypeConversion.h"
#include "uikit/UIButton.h"
#include "uikit/UILabel.h"
#include "uikit/UINavigationController.h"
#include "uikit/graphics/UIFont.h"
#include "uikit/graphics/UIImage.h"

// Pops one level only when the board sits in a navigation stack; otherwise the tap does nothing.
void VLGoodsPageBoard::leftButtonItem() {
    if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}

// A user id of zero counts as signed out. The login board is pushed and true tells the caller to
// stop, which is how favouriteTapped returns before it sends any request.
bool VLGoodsPageBoard::needsUser() {
    if (FKUser::sharedInstance()->userid() != 0) return false;
    QNLoginBoard::pushLoginBoard(sharedAs<UIViewController>(), {});
    return true;
}

// ---- the bottom bar

std::shared_ptr<UIView> VLGoodsPageBoard::addBottomBar() {
    // Each new bar resets the quantity to one, so the next cart or order starts from a count of
    // one.
    number_ = 1;
    CGFloat W = VLScreen::share().width(), H = VLScreen::share().height();
    // The bar takes the last 50 points of the screen, the same strip that setUpGoodsTable leaves
    // below the table frame of H - 50.
    auto bar = std::make_shared<UIView>(CGRectMake(0, H - 50, W, 50));
    bar->setBackgroundColor(UIColor::whiteColor());
    auto line = std::make_shared<UIView>(CGRectMake(0, 0, W, 0.5));
    line->setBackgroundColor(vlLineGreyColor());
    bar->addSubview(line);
    view()->addSubview(bar);
    return bar;
}

std::shared_ptr<UIButton> VLGoodsPageBoard::iconBarButton(const std::string& name, CGFloat iconWidth, CGRect frame) {
    auto button = UIButton::buttonWithType(UIButtonType::Custom);
    button->setFrame(frame);
    button->setBackgroundColor(UIColor::whiteColor());
    button->setTitle(name, UIControlStateNormal);
    button->titleLabel()->setFont(UIFont::systemFontOfSize(13));
    button->setTitleColor(UIColor::grayColor(), UIControlStateNormal);
    button->setTitleColor(vlAccentColor(), UIControlStateHighlighted);
    button->setTitleColor(vlAccentColor(), UIControlStateSelected);
    button->setImage(UIImage::imageNamed(name), UIControlStateNormal);
    // The "_h" image serves for both the highlighted and the selected states, so a selected button
    // keeps its lit icon and accent title.
    auto lit = UIImage::imageNamed(name + "_h");
    button->setImage(lit, UIControlStateHighlighted);
    button->setImage(lit, UIControlStateSelected);
    // Example: a 60-point-wide button with a 24-point icon gets 18 points of inset on each side,
    // which centres the icon. The top and bottom insets of 5 and 20 keep it above the title; the
    // title's top inset of 45 and left inset of -iconWidth move it under the icon.
    CGFloat side = (frame.size.width - iconWidth) / 2;
    button->setImageEdgeInsets(UIEdgeInsetsMake(5, side, 20, side));
    button->setTitleEdgeInsets(UIEdgeInsetsMake(50 - 5, -iconWidth, 20, 0));
    return button;
}

void VLGoodsPageBoard::favouriteTapped(const std::shared_ptr<UIButton>& button) {
    // The selection state picks the request: selected means the goods is already a favourite, so
    // the tap removes it. Both requests change the selection only after a 200 reply.
    if (needsUser()) return;
    if (button->isSelected()) postDelete(button);
    else productFavAdd(button);
}

// ---- options, cart and buying

void VLGoodsPageBoard::postGoodsClassify() {
    // The loading HUD stays up until the reply; every outcome below either hides it or replaces it
    // with a status.
    showLoadingWithStatus(*this, "加载中...");
    // A fresh option model drops any earlier colour and style, so the chooser is filled only from
    // this reply.
    selectedColorModel_ = std::make_shared<VLDetailsColorModel>();
    std::weak_ptr<VLGoodsPageBoard> weak = sharedAs<VLGoodsPageBoard>();
    ZWNetworkManager::POST(
        VLAppConfig::sharedInstance().webApiBase() + "Product/ProductItem",
        QNEncryption::encryption(Value::mutableDictionary({{"Product_ID", Value(goodsID())}}), "/Product/ProductItem"),
        [weak](const Value& reply) {
            auto self = weak.lock();
            if (!self) return;
            auto code = asNSString(reply["Code"]).text();
            // On code 200 the option model is filled from the reply. It is then handed to the
            // chooser, with the goods and the last chosen button index, before the sheet slides
            // in. Code 505 replaces the HUD with a status message; any other code just hides the
            // HUD.
            if (code == "200") {
                hideHud(*self);
                self->selectedColorModel_->modelDetailsColorDic(reply);
                self->popView_->fillSetDataChoice(self->selectedColorModel_, self->shop_, self->buttonIndex_);
                self->show();
            } else if (code == "505") {
                showWithStatus(*self, "该商品没有分类");
            } else {
                hideHud(*self);
            }
        },
        [weak](const std::shared_ptr<NSError>&) {
            if (auto self = weak.lock()) hideHud(*self);
        });
}

void VLGoodsPageBoard::cartAdd() {
    // Reads what the chooser last stored, so an option never chosen goes out as an empty string.
    // selectedColorModel_ must exist; setUpGoodsTable, setUpGoodsPage and postGoodsClassify each
    // create it.
    auto& chosen = *selectedColorModel_;
    auto parameters = Value::mutableDictionary({
        {"Product_ID", Value(goodsID())},
        {"Num", Value(std::to_string(number_))},
        {"CusNo", Value(std::to_string(FKUser::sharedInstance()->userid()))},
        {"Color_ID", Value(chosen.color_ID.value_or(""))},
        {"Style_ID", Value(chosen.style_ID.value_or(""))},
        {"ClientType", Value("0")},
    });
    std::weak_ptr<VLGoodsPageBoard> weak = sharedAs<VLGoodsPageBoard>();
    ZWNetworkManager::POST(
        VLAppConfig::sharedInstance().webApiBase() + "Account/CartAdd",
        QNEncryption::encryption(parameters, "/Account/CartAdd"),
        [weak](const Value& reply) {
            auto self = weak.lock();
            if (!self) return;
            // Only a reply gives feedback: success text on code 200, otherwise the server's
            // Message. A failed request shows nothing.
            if (asNSString(reply["Code"]).text() == "200") showSuccess(*self, "添加成功,在购物车等亲~");
            else showError(*self, asNSString(reply["Message"]).text());
        },
        [](const std::shared_ptr<NSError>&) {});
}

// The total is the goods' own price from its detail, times the quantity.
void VLGoodsPageBoard::pushConfirmBoard() {
    auto line = std::make_shared<VLProduct>();
    line->color = selectedColorModel_;
    line->goods = shop_;
    line->num = number_;
    char total[64];
    // Example: if floatAmountOf reads the present price as 39.9, a quantity of 3 gives the text
    // "119.70", always with two decimals.
    std::snprintf(total, sizeof total, "%.2f", double(floatAmountOf(shop_->present)) * number_);
    auto board = std::make_shared<VLConfirmOrderBoard>();
    // The confirm board learns whether the purchase comes through group buy before it gets its
    // single order line.
    board->setIsFromGroupBuy(buysAtGroupBuy());
    board->setProducts({line});
    board->setTotalPrice(total);
    if (auto nav = navigationController()) nav->pushViewController(board, true);
}
