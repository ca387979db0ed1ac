#pragma once
// "评论列表": every review of one goods, ten a page; pull down for the first page again,
// scroll to the end for the next.

#include <memory>
#include <vector>

#include "AppCore/Base/VLListPaging.h"
#include "AppCore/Base/VLTableViewBoard.h"

class VLCommentModel;
class VLShopping;

class VLCommentListBoard : public VLTableViewBoard {
public:
    static constexpr std::size_t kPageSize = 10;

    std::string className() const override { return "VLCommentListBoard"; }

    // Set before the board is shown; only its product_ID is used.
    void setShop(std::shared_ptr<VLShopping> shop) { shop_ = std::move(shop); }
    const std::shared_ptr<VLShopping>& shop() const { return shop_; }
    const std::vector<std::shared_ptr<VLCommentModel>>& commentArray() const { return commentArray_; }

    void viewDidLoad() override;
    // Asks for one page (from 1) and merges it: page 1 replaces the list, later pages add.
    void postCommentList(std::int64_t page);

    long tableViewNumberOfRowsInSection(UITableView& table, long section) override;
    std::optional<CGFloat> tableViewHeightForRowAtIndexPath(UITableView& table, NSIndexPath indexPath) override;
    std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView& table, NSIndexPath indexPath) override;

private:
    void takePage(const Value& reply, std::int64_t page);

    std::shared_ptr<VLShopping> shop_;
    std::vector<std::shared_ptr<VLCommentModel>> commentArray_;
    VLListPaging paging_;
};
