#pragma once
// Where the goods pages lead that other parts of the app provide: the "more" menu, the
// search page and the customer-service chat about a goods. Each is opened from here only,
// so the pages stay the same when those screens change.

#include <functional>
#include <memory>

class UIViewController;
class VLShopping;

// The "more" menu of "消息", "搜索" and "分享" over the board; the block gets the tapped index.
void vlShowMoreMenu(const std::shared_ptr<UIViewController>& board, std::function<void(long index)> block);
// The search page, pushed on the board's navigation controller.
void vlOpenSearch(const std::shared_ptr<UIViewController>& board);
// The chat with customer service about the goods, pushed on the board's navigation controller.
void vlOpenGoodsChat(const std::shared_ptr<UIViewController>& board, const std::shared_ptr<VLShopping>& goods);
// Puts the goods first in the browsing history.
void vlRecordGoodsVisit(const std::shared_ptr<VLShopping>& goods);
