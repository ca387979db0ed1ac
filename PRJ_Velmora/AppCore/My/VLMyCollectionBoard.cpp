/*
 * Loads the signed-in customer's favourites from the shop's web API page by page and shows them as
 * goods rows. A swipe removes a row at once and asks the shop to delete it. viewDidLoad attaches
 * paging_ with postDatas as its loader, and each reply reports back through pageArrived or
 * pageFailed. Page 0 replaces goodsArray_ and bumps firstPagesTaken_. A delete's reply compares
 * that count with the value it captured, and when the shop refuses it hands the goods to restore.
 */
#include "AppCore/My/VLMyCollectionBoard.h"

#include <algorithm>

#include "AppCore/Account/FKUser.h"
#include "AppCore/Base/QXViewBoard+HUD.h"
#include "AppCore/Config/VLAppConfig.h"
#include "AppCore/My/VLCollectionCell.h"
#include "AppCore/My/VLMyGoodsRows.h"
#include "AppCore/Network/VLReplyMessage.h"
#include "AppCore/Network/ZWNetworkManager.h"
#include "Catalogue/Goods/VLShopping.h"
#include "Catalogue/Router/VLCellFinder.h"
#include "QXServices/Categories/NSObject/NSObject+TypeConversion.h"
#include "foundation/Log.h"
#include "uikit/scroll/UITableView.h"

namespace {

// The customer number is the current user id as decimal text, read at each request so it follows
// whoever is signed in then.
Value collectionCustomerNumber() { return Value(std::to_string(FKUser::sharedInstance()->userid())); }

}  // namespace

void VLMyCollectionBoard::viewDidLoad() {
    VLTableViewBoard::viewDidLoad();
    setTitle("我的收藏");
    // postDatas writes 10 into Skip and Take itself, so kPageSize must stay at 10 for the pager
    // and the requests to agree.
    paging_.attach(*this, {.firstPage = 0, .pageSize = kPageSize},
                   [this](std::int64_t page) { postDatas(static_cast<int>(page)); });
    paging_.loadFirstPage();
}

void VLMyCollectionBoard::postDatas(int page) {
    // Skip is computed in 64 bits: page 3 gives Skip 30 and Take 10, the favourites numbered 30 to
    // 39.
    Value parameters = Value::dictionary({{"KeyWords", Value("")},
                                          {"Skip", Value(static_cast<std::int64_t>(page) * 10)},
                                          {"Take", Value(10)},
                                          {"CusNo", collectionCustomerNumber()}});
    // A weak pointer lets a reply that arrives after the board is gone be dropped instead of
    // keeping the board alive.
    std::weak_ptr<VLMyCollectionBoard> weak = sharedAs<VLMyCollectionBoard>();
    ZWNetworkManager::POST(
        VLAppConfig::sharedInstance().webApiBase() + "Account/CusProductFavList", parameters,
        [weak, page](const Value& reply) {
            NSLog("%s", reply.description().c_str());
            auto board = weak.lock();
            if (!board) return;
            // Anything but a list reads as a page of one item, which is then skipped.
            Value items = asNSArray(reply["Data"]);
            // Only page 0 clears the rows; every later page appends to them.
            if (page == 0) {
                board->goodsArray_.clear();
                ++board->firstPagesTaken_;
            }
            // Items the router does not turn into a VLShopping add no row. The shop's raw count
            // still goes to the pager, so 10 items with one unknown add 9 rows and report 10.
            for (auto& item : items.elements())
                if (auto goods = std::dynamic_pointer_cast<VLShopping>(VLCellFinder::modelFromDic(item)))
                    board->goodsArray_.push_back(goods);
            board->paging_.pageArrived(page, items.count());
        },
        [weak, page](const std::shared_ptr<NSError>& error) {
            NSLog("favourites: %s", error ? error->localizedDescription().c_str() : "");
            // The list stays; the header or footer stops so the user can try again.
            if (auto board = weak.lock()) board->paging_.pageFailed(page);
        });
}

void VLMyCollectionBoard::postDelete(const std::shared_ptr<VLShopping>& goods, long row) {
    Value parameters = Value::dictionary({{"Product_ID", Value(goods->product_ID.value_or(""))}, {"CusNo", collectionCustomerNumber()}});
    std::weak_ptr<VLMyCollectionBoard> weak = sharedAs<VLMyCollectionBoard>();
    // The count is captured now; the answer compares it with the count then current to tell
    // whether the rows were replaced meanwhile.
    const std::uint64_t rowsAsked = firstPagesTaken_;
    ZWNetworkManager::POST(
        VLAppConfig::sharedInstance().webApiBase() + "Account/CusProductFavDelete", parameters,
        [weak, goods, row, rowsAsked](const Value& reply) {
            NSLog("%s", reply.description().c_str());
            auto board = weak.lock();
            if (!board) return;
            // Only a Code whose text is exactly "200" counts as deleted; the row is already gone,
            // so nothing more is done.
            if (asNSString(reply["Code"]).text() == "200") {
                showSuccess(*board, "删除成功");
                return;
            }
            // The third argument is true when a page 0 arrived between the request and this
            // answer.
            board->restore(goods, row, board->firstPagesTaken_ != rowsAsked);
            showError(*board, replyMessage(reply, "删除失败"));
        },
        [weak, goods, row, rowsAsked](const std::shared_ptr<NSError>&) {
            auto board = weak.lock();
            if (!board) return;
            board->restore(goods, row, board->firstPagesTaken_ != rowsAsked);
            showError(*board, "网络错误或超时");
        });
}

// A deletion the shop did not make puts the goods back where it was. A first page that
// came meanwhile shows the shop's own list instead: the goods is on it already, or lies
// beyond the pages loaded and comes with its own page, as any other row does; only a list
// that has ended gets it back at its old place.
void VLMyCollectionBoard::restore(const std::shared_ptr<VLShopping>& goods, long row, bool listReplaced) {
    // A goods counts as shown when it is the same object, or any row carries an equal product_ID,
    // so a reloaded copy is not added twice.
    const bool shown = std::any_of(goodsArray_.begin(), goodsArray_.end(), [&](const auto& item) {
        return item == goods || (item && item->product_ID && item->product_ID == goods->product_ID);
    });
    if (shown) return;
    if (listReplaced && !paging_.atEnd()) return;
    // The old row is clamped into 0..size. With 4 rows, row 7 goes back at index 4, the end, and
    // row -1 at index 0.
    const auto at = std::min<std::size_t>(static_cast<std::size_t>(std::max<long>(row, 0)), goodsArray_.size());
    goodsArray_.insert(goodsArray_.begin() + static_cast<std::ptrdiff_t>(at), goods);
    paging_.reloadRows();
}

long VLMyCollectionBoard::tableViewNumberOfRowsInSection(UITableView&, long) { return static_cast<long>(goodsArray_.size()); }

std::optional<CGFloat> VLMyCollectionBoard::tableViewHeightForRowAtIndexPath(UITableView&, NSIndexPath) {
    return VLCollectionCell::kRowHeight;
}

std::shared_ptr<UITableViewCell> VLMyCollectionBoard::tableViewCellForRowAtIndexPath(UITableView& table,
                                                                                     NSIndexPath indexPath) {
    return goodsRowCell(table, goodsArray_, indexPath);
}

void VLMyCollectionBoard::tableViewDidSelectRowAtIndexPath(UITableView&, NSIndexPath indexPath) {
    openGoodsRow(goodsArray_, indexPath, sharedAs<VLMyCollectionBoard>());
}

bool VLMyCollectionBoard::tableViewCanEditRowAtIndexPath(UITableView&, NSIndexPath) { return true; }

UITableViewCellEditingStyle VLMyCollectionBoard::tableViewEditingStyleForRowAtIndexPath(UITableView&, NSIndexPath) {
    return UITableViewCellEditingStyle::Delete;
}

void VLMyCollectionBoard::tableViewCommitEditingStyle(UITableView& table, UITableViewCellEditingStyle,
                                                      NSIndexPath indexPath) {
    // An index path that no longer names a row is ignored, so nothing is erased or sent.
    if (indexPath.section != 0 || indexPath.row < 0 || indexPath.row >= static_cast<long>(goodsArray_.size())) return;
    // The goods is taken before the erase below removes it from the array.
    goods_ = goodsArray_[static_cast<std::size_t>(indexPath.row)];
    // The request is sent with the row index before the erase, so a refusal can put the goods back
    // at that place.
    postDelete(goods_, indexPath.row);
    // The row goes at once; the shop's answer comes later.
    table.beginUpdates();
    // The array shrinks inside the update block, so the row count the table asks for afterwards
    // matches the deleted row.
    goodsArray_.erase(goodsArray_.begin() + indexPath.row);
    table.deleteRowsAtIndexPaths({indexPath}, UITableViewRowAnimation::Left);
    table.endUpdates();
}
