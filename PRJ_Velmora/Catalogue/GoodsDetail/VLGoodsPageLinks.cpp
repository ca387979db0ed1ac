#include "Catalogue/GoodsDetail/VLGoodsPageLinks.h"

#include "AppCore/Base/QXViewBoard+HUD.h"
#include "Catalogue/Search/VLSearchHistoryUtil.h"
#include "QXControls/Utils/QXViewBoard/QXViewBoard.h"
#include "uikit/alerts/UIAlertController.h"

void vlShowMoreMenu(const std::shared_ptr<UIViewController>& board, std::function<void(long index)> block) {
    if (!board) return;
    auto menu = UIAlertController::alertControllerWithTitle("", "", UIAlertControllerStyle::ActionSheet);
    const char* entries[] = {"消息", "搜索", "分享"};
    for (long i = 0; i < 3; ++i)
        menu->addAction(UIAlertAction::actionWithTitle(entries[i], UIAlertActionStyle::Default, [block, i](UIAlertAction&) {
            if (block) block(i);
        }));
    menu->addAction(UIAlertAction::actionWithTitle("取消", UIAlertActionStyle::Cancel));
    board->presentViewController(menu, true);
}

// The search page and the chat screens come with their own screens; until then the
// shopper is told so instead of nothing happening.
void vlOpenSearch(const std::shared_ptr<UIViewController>& board) {
    if (auto base = std::dynamic_pointer_cast<QXViewBoard>(board)) showError(*base, "暂未开通，敬请期待哦~");
}

void vlOpenGoodsChat(const std::shared_ptr<UIViewController>& board, const std::shared_ptr<VLShopping>&) {
    if (auto base = std::dynamic_pointer_cast<QXViewBoard>(board)) showError(*base, "暂未开通，敬请期待哦~");
}

void vlRecordGoodsVisit(const std::shared_ptr<VLShopping>& goods) { VLSearchHistoryUtil::insertShopHistory(goods); }
