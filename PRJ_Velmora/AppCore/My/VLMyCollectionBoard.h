#pragma once
// "我的收藏": the signed-in customer's favourite goods from the shop, ten a page, with
// pull-to-refresh and load-more. A swipe deletes a favourite: the row goes at once and
// comes back, with the shop's reason, when the shop refuses. A tap opens the goods.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "AppCore/Base/VLListPaging.h"
#include "AppCore/Base/VLTableViewBoard.h"

class VLShopping;

class VLMyCollectionBoard : public VLTableViewBoard {
public:
    static constexpr std::size_t kPageSize = 10;

    std::string className() const override { return "VLMyCollectionBoard"; }
    void viewDidLoad() override;

    // Asks for a page of favourites, from 0; page 0 replaces the list.
    void postDatas(int page);
    // Deletes the favourite on the shop.
    void postDelete(const std::shared_ptr<VLShopping>& goods, long row);

    const std::vector<std::shared_ptr<VLShopping>>& goodsArray() const { return goodsArray_; }
    void setGoodsArray(std::vector<std::shared_ptr<VLShopping>> goods) { goodsArray_ = std::move(goods); }
    // The goods whose deletion was asked last.
    const std::shared_ptr<VLShopping>& goods() const { return goods_; }
    void setGoods(std::shared_ptr<VLShopping> goods) { goods_ = std::move(goods); }

    long tableViewNumberOfRowsInSection(UITableView& table, long section) override;
    std::optional<CGFloat> tableViewHeightForRowAtIndexPath(UITableView& table, NSIndexPath indexPath) override;
    std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView& table, NSIndexPath indexPath) override;
    void tableViewDidSelectRowAtIndexPath(UITableView& table, NSIndexPath indexPath) override;
    bool tableViewCanEditRowAtIndexPath(UITableView& table, NSIndexPath indexPath) override;
    UITableViewCellEditingStyle tableViewEditingStyleForRowAtIndexPath(UITableView& table, NSIndexPath indexPath) override;
    void tableViewCommitEditingStyle(UITableView& table, UITableViewCellEditingStyle style, NSIndexPath indexPath) override;

private:
    // `listReplaced`: a first page has replaced the rows since the delete was asked.
    void restore(const std::shared_ptr<VLShopping>& goods, long row, bool listReplaced);

    std::vector<std::shared_ptr<VLShopping>> goodsArray_;
    std::shared_ptr<VLShopping> goods_;
    // How many first pages have replaced the rows: a delete's answer learns from it whether
    // the rows it removed from are still the ones shown.
    std::uint64_t firstPagesTaken_ = 0;
    VLListPaging paging_;
};
