/*
 * Fills the router's table with three factories. Each makes a fresh board and hands it the model:
 * goods details for goods, a goods list for an album, or a web page.
 */
#include "Catalogue/Router/VLContentRoutes.h"

#include "AppCore/Base/VLTableViewBoard.h"
#include "AppCore/Web/VLWebViewBoard.h"
#include "Catalogue/Goods/VLShopping.h"
#include "Catalogue/GoodsDetail/VLShopDetailsBoard.h"
#include "Catalogue/GoodsList/VLSearchShopBoard.h"
#include "Catalogue/Router/VLAlbumModel.h"
#include "Catalogue/Web/VLWebUrlModel.h"

namespace {

// The static_pointer_cast holds only because modelClick calls a factory just for models whose
// className() equals the entry's modelClass.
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

std::shared_ptr<UIViewController> webPage(const std::shared_ptr<NSObject>& model) {
    auto board = std::make_shared<VLWebViewBoard>();
    board->setWebModel(std::static_pointer_cast<VLWebUrlModel>(model));
    return board;
}

}  // namespace

// Built once, on first call. Each name must match its model's className() exactly, so a subclass
// that overrides className() misses its parent's entry.
const std::vector<VLContentRoute>& vlContentRoutes() {
    static const std::vector<VLContentRoute> routes = {
        {"VLShopping", goodsPage},
        {"VLAlbumModel", goodsList},
        {"VLWebUrlModel", webPage},
    };
    return routes;
}
