/*
 * Opens the customer-service chat by pushing a chat screen on the calling board's navigation
 * controller. The goods overload builds a ChatOpening with the configured chat setting id and,
 * when there is a goods, its id and types and the fixed origin placeholders. It then hands the
 * opening to the general overload. The general overload builds the screen, gives it the app's back
 * item and the signed-in user's avatar loader, and pushes it animated. An opening passed in
 * directly keeps whatever setting id the caller gave it.
 */
#include "AppCore/Chat/VLCustomerService.h"

#include "AppCore/Account/FKUser.h"
#include "AppCore/Config/VLAppConfig.h"
#include "Catalogue/Goods/VLShopping.h"
#include "QXControls/Categories/UIBarButtonItem/UIBarButtonItem+Expand.h"
#include "foundation/Log.h"
#include "kits/chat/ChatViewController.h"
#include "kits/imagecache/RemoteImage.h"
#include "uikit/UIBarButtonItem.h"
#include "uikit/UIButton.h"
#include "uikit/UIImageView.h"
#include "uikit/UINavigationController.h"
#include "uikit/UINavigationItem.h"
#include "uikit/graphics/UIImage.h"

namespace VLCustomerService {

namespace {

// Customer service's desk files every goods of this shop under one type.
constexpr const char* kGoodsType = "1";
// Where a chat about a goods says the customer comes from: fixed placeholders, the desk
// finds the goods by its id.
constexpr const char* kGoodsChatErpParam = "shop.example.com";
constexpr const char* kGoodsChatPageTitle = "iMac";
constexpr const char* kGoodsChatPageURL = "http://shop.example.com/";

// The app's back item, as on its own boards: the "返回" picture nearer the screen edge.
void setBackItem(const std::shared_ptr<ChatViewController>& chat) {
    // The back action holds the chat only weakly, so the item, which the chat's navigation item
    // owns, does not keep the chat alive.
    std::weak_ptr<ChatViewController> weak = chat;
    auto item = UIBarButtonItemExpand::itemWithImage(UIImage::imageNamed("返回"), [weak](UIButton&) {
        if (auto strong = weak.lock()) strong->leaveChat();
    });
    if (auto button = std::dynamic_pointer_cast<UIButton>(item->customView()))
        button->setImageEdgeInsets(UIEdgeInsetsMake(0, -10, 0, 10));
    chat->navigationItem()->setLeftBarButtonItem(item);
}

void loadOwnAvatar(const std::shared_ptr<UIImageView>& imageView) {
    // An absent or empty avatar address shows the default picture instead of loading anything.
    auto avatar = FKUser::sharedInstance()->uAvatar();
    auto placeholder = UIImage::imageNamed("user_default_icon");
    if (avatar && !avatar->empty()) setImageWithURL(imageView, *avatar, placeholder);
    else imageView->setImage(placeholder);
}

}  // namespace

ChatGoodsInfo goodsInfo(const VLShopping& goods) {
    ChatGoodsInfo info;
    // A goods without a product id is sent with an empty id.
    info.goodsId = goods.product_ID.value_or("");
    info.appGoodsType = kGoodsType;
    info.clientGoodsType = kGoodsType;
    return info;
}

std::shared_ptr<ChatViewController> openChat(const std::shared_ptr<UIViewController>& board,
                                             const std::shared_ptr<VLShopping>& goods) {
    ChatOpening opening;
    opening.settingId = VLAppConfig::sharedInstance().chatSettingsId();
    // Without goods, the opening carries only the setting id: a chat that is not about any goods.
    if (goods) {
        opening.goods = goodsInfo(*goods);
        opening.erpParam = kGoodsChatErpParam;
        opening.pageTitle = kGoodsChatPageTitle;
        opening.pageURL = kGoodsChatPageURL;
    }
    return openChat(board, std::move(opening));
}

std::shared_ptr<ChatViewController> openChat(const std::shared_ptr<UIViewController>& board, ChatOpening opening) {
    // A null board is treated like a board outside a navigation controller: nothing is opened and
    // nullptr is answered.
    auto nav = board ? board->navigationController() : nullptr;
    if (!nav) {
        NSLog("Customer-service chat not opened: the board is not in a navigation controller");
        return nullptr;
    }
    // The back item and the avatar loader are set before the push, so the screen already has them
    // when it is pushed.
    auto chat = std::make_shared<ChatViewController>(std::move(opening));
    setBackItem(chat);
    chat->setOwnAvatarLoader(loadOwnAvatar);
    nav->pushViewController(chat, true);
    return chat;
}

}  // namespace VLCustomerService
