/*
 * Hands each goods-page link straight to the screen or store that provides it: the menu in the key
 * window, the search page, the customer-service chat and the browsing history.
 */
#include "Catalogue/GoodsDetail/VLGoodsPageLinks.h"

#include "AppCore/Chat/VLCustomerService.h"
#include "AppCore/News/VLRightBtnView.h"
#include "Catalogue/Search/VLSearchBoard.h"
#include "Catalogue/Search/VLSearchHistoryUtil.h"

void vlShowMoreMenu(const std::shared_ptr<UIViewController>& board, std::function<void(long index)> block) {
    // A null board shows no menu; otherwise the board is not passed on.
    if (!board) return;
    VLRightBtnView::showInKeyWindow(std::move(block));
}

void vlOpenSearch(const std::shared_ptr<UIViewController>& board) { VLSearchBoard::pushFromMenu(board); }

void vlOpenGoodsChat(const std::shared_ptr<UIViewController>& board, const std::shared_ptr<VLShopping>& goods) {
    VLCustomerService::openChat(board, goods);
}

void vlRecordGoodsVisit(const std::shared_ptr<VLShopping>& goods) { VLSearchHistoryUtil::insertShopHistory(goods); }
