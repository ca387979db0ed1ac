/*
 * Loads the reviews of one goods page by page and serves them as table rows. viewDidLoad hands the
 * paging helper postCommentList as its loader, with page 1 first and kPageSize to a page. Each
 * reply comes back through takePage, which merges it into commentArray_ and then reports to the
 * helper with pageArrived or pageFailed. Row count, row height and cell contents all read
 * commentArray_, so the table shows whatever the last merged page left there.
 */
#include "Orders/Review/VLCommentListBoard.h"

#include "AppCore/Account/FKUser.h"
#include "AppCore/Config/VLAppConfig.h"
#include "AppCore/Network/ZWNetworkManager.h"
#include "Catalogue/Goods/VLShopping.h"
#include "Orders/Review/VLCommentCell.h"
#include "Orders/Review/VLCommentModel.h"
#include "QXControls/Categories/UITableViewCell/UITableViewCell+Expand.h"
#include "QXServices/Categories/NSObject/NSObject+TypeConversion.h"
#include "foundation/Log.h"

void VLCommentListBoard::viewDidLoad() {
    VLTableViewBoard::viewDidLoad();
    setTitle("评论列表");
    // The helper calls this lambda with the page it wants, both for the first page and for later
    // ones.
    paging_.attach(*this, {.firstPage = 1, .pageSize = kPageSize}, [this](std::int64_t page) { postCommentList(page); });
    paging_.loadFirstPage();
}

void VLCommentListBoard::postCommentList(std::int64_t page) {
    // Without a shop or a product_ID the request still goes out, with an empty goods id.
    std::string goodsId = shop_ && shop_->product_ID ? *shop_->product_ID : "";
    std::string cusNo = std::to_string(FKUser::sharedInstance()->userid());
    NSLog("reviews of goods %s for customer %s, page %lld", goodsId.c_str(), cusNo.c_str(), static_cast<long long>(page));
    auto parameters = Value::mutableDictionary({
        {"Product_ID", Value(goodsId)},
        {"CusNo", Value(cusNo)},
        {"PageNo", Value(std::to_string(page))},
        {"Num", Value(std::to_string(kPageSize))},
    });
    // The callbacks hold the board weakly, so a reply that arrives after the board is gone is
    // dropped instead of keeping the board alive.
    std::weak_ptr<VLCommentListBoard> weak = std::static_pointer_cast<VLCommentListBoard>(shared_from_this());
    ZWNetworkManager::POST(
        VLAppConfig::sharedInstance().webApiBase() + "Product/ProductReviewList", parameters,
        [weak, page](const Value& reply) {
            if (auto self = weak.lock()) self->takePage(reply, page);
        },
        // Without an answer the reviews stay as they were; the control that asked stops.
        [weak, page](const std::shared_ptr<NSError>&) {
            if (auto self = weak.lock()) self->paging_.pageFailed(page);
        });
}

void VLCommentListBoard::takePage(const Value& reply, std::int64_t page) {
    // Any code other than "200" counts as a failure and leaves the list as it was.
    if (asNSString(reply["Code"]).text() != "200") {
        paging_.pageFailed(page);
        return;
    }
    Value data = reply["Data"];
    // received counts every record, including those modelCommentDic rejects, so the helper sees
    // the raw count: 10 records with one non-dictionary add 9 rows but report 10.
    std::size_t received = data.isArray() ? data.count() : 0;
    if (data.isArray()) {
        // The list is cleared only once a page-1 reply is in hand, so old rows stay on screen
        // during a refresh; a non-array Data leaves them untouched and reports 0.
        if (page == 1) commentArray_.clear();
        for (std::size_t i = 0; i < received; ++i)
            if (auto review = VLCommentModel::modelCommentDic(data[i])) commentArray_.push_back(review);
    }
    paging_.pageArrived(page, received);
}

long VLCommentListBoard::tableViewNumberOfRowsInSection(UITableView&, long) { return long(commentArray_.size()); }

std::optional<CGFloat> VLCommentListBoard::tableViewHeightForRowAtIndexPath(UITableView&, NSIndexPath indexPath) {
    // The model computes the height when it is filled, so no text is measured here.
    return commentArray_[std::size_t(indexPath.row)]->rowHeight();
}

std::shared_ptr<UITableViewCell> VLCommentListBoard::tableViewCellForRowAtIndexPath(UITableView& table,
                                                                                   NSIndexPath indexPath) {
    // Cells are reused under "index_comment"; only a new cell gets its selection style set, but
    // every row, reused or new, is refilled from its review.
    auto cell = std::dynamic_pointer_cast<VLCommentCell>(table.dequeueReusableCellWithIdentifier("index_comment"));
    if (!cell) {
        cell = initWithReuseIdentifier<VLCommentCell>("index_comment");
        cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
    }
    cell->setDataCommentList(commentArray_[std::size_t(indexPath.row)]);
    return cell;
}
