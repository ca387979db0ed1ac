#include "Catalogue/GoodsDetail/VLGoodsPageLinks.h"

#include "AppCore/Base/QXViewBoard+HUD.h"
#include "AppCore/Chat/VLCustomerService.h"
#include "AppCore/News/VLRightBtnView.h"
#include "Catalogue/Search/VLSearchHistoryUtil.h"
#include "QXControls/Utils/QXViewBoard/QXViewBoard.h"

void vlShowMoreMenu(const std::shared_ptr<UIViewController>& board, std::function<void(long index)> block) {
    if (!board) return;
    VLRightBtnView::showInKeyWindow(std::move(block));
}

// The search page comes with its own screen; until then the shopper is told so instead of
// nothing happening.
void vlOpenSearch(const std::shared_ptr<UIViewController>& board) {
    if (auto base = std::dynamic_pointer_cast<QXViewBoard>(board)) showError(*base, "暂未开通，敬请期待哦~");
}

void vlOpenGoodsChat(const std::shared_ptr<UIViewController>& board, const std::shared_ptr<VLShopping>& goods) {
    VLCustomerService::openChat(board, goods);
}

void vlRecordGoodsVisit(const std::shared_ptr<VLShopping>& goods) { VLSearchHistoryUtil::insertShopHistory(goods); }
