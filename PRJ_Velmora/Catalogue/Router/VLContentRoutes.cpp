#include "Catalogue/Router/VLContentRoutes.h"

#include "AppCore/Base/VLTableViewBoard.h"
#include "Catalogue/Goods/VLShopping.h"
#include "Catalogue/GoodsDetail/VLShopDetailsBoard.h"
#include "Catalogue/GoodsList/VLSearchShopBoard.h"
#include "Catalogue/Router/VLAlbumModel.h"
#include "Catalogue/Web/VLWebUrlModel.h"
#include "QXControls/Utils/QXWebBoard/QXWebBrowser.h"

namespace {

std::shared_ptr<UIViewController> goodsPage(const std::shared_ptr<NSObject>& model) {
    auto board = std::make_shared<VLShopDetailsBoard>();
    board->setShop(std::static_pointer_cast<VLShopping>(model));
    return board;
}

std::shared_ptr<UIViewController> goodsList(const std::shared_ptr<NSObject>& model) {
    auto board = std::make_shared<VLSearchShopBoard>();
    board->setAlbum(std::static_pointer_cast<VLAlbumModel>(model));
    return board;
}

// Until the app's own web board exists a web link opens in the framework's browser,
// with the app's client mark on the address.
std::shared_ptr<UIViewController> webPage(const std::shared_ptr<NSObject>& model) {
    auto page = std::static_pointer_cast<VLWebUrlModel>(model);
    auto browser = QXWebBrowser::webBrowser();
    browser->setTitle(page->titleStr.value_or(""));
    browser->loadURLString(page->webUrl.value_or("") + "?client=ios");
    return browser;
}

}  // namespace

const std::vector<VLContentRoute>& vlContentRoutes() {
    static const std::vector<VLContentRoute> routes = {
        {"VLShopping", goodsPage},
        {"VLAlbumModel", goodsList},
        {"VLWebUrlModel", webPage},
    };
    return routes;
}
