#pragma once
// A goods list in rows of two tiles, ten goods a page, under a sort bar. Opened with a
// search word (setSearchKey) or a list model (setAlbum): classes (type 30) and brands
// (50) filter Product/ProductList, top and sub classes (10, 20) list every goods, a
// collection (90) asks Product/ProductCollectionList. A tapped tile opens the goods.

#include <memory>
#include <string>
#include <vector>

#include "AppCore/Base/VLListPaging.h"
#include "AppCore/Base/VLTableViewBoard.h"
#include "foundation/Value.h"

class UIButton;
class VLAlbumModel;
class VLShopping;
class VLSortFilterView;

class VLSearchShopBoard : public VLTableViewBoard {
public:
    std::string className() const override { return "VLSearchShopBoard"; }

    // Set before the board is shown.
    void setSearchKey(std::string word) { searchKey_ = std::move(word); }
    const std::string& searchKey() const { return searchKey_; }
    void setAlbum(std::shared_ptr<VLAlbumModel> album) { album_ = std::move(album); }
    const std::shared_ptr<VLAlbumModel>& album() const { return album_; }

    void viewDidLoad() override;

    // One request each: a goods-list page counted from 0, a collection page from 1.
    void getDataWithPageIndex(std::int64_t page);
    void getDataWithPageListIndex(std::int64_t page);

    long tableViewNumberOfRowsInSection(UITableView& table, long section) override;
    std::optional<CGFloat> tableViewHeightForRowAtIndexPath(UITableView& table, NSIndexPath indexPath) override;
    std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView& table, NSIndexPath indexPath) override;

    // What a reply of either list does: the goods records appended (the first page
    // replaces the list), or the shop's message shown when it refuses.
    void takeListReply(const Value& reply, std::int64_t page);

    const std::vector<std::shared_ptr<VLShopping>>& goods() const { return goods_; }
    const std::shared_ptr<VLSortFilterView>& sortBar() const { return sortBar_; }
    const std::shared_ptr<UIButton>& topButton() const { return topButton_; }

private:
    bool isCollection() const;
    void send(const std::string& path, Value parameters, std::int64_t page);

    std::string searchKey_;
    std::shared_ptr<VLAlbumModel> album_;
    std::vector<std::shared_ptr<VLShopping>> goods_;
    std::shared_ptr<VLSortFilterView> sortBar_;
    std::shared_ptr<UIButton> topButton_;
    VLListPaging paging_;
};
